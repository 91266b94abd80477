package org.vornix.kelvari.engines;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.ConcurrentHashMap;
import org.vornix.kelvari.validator.twin.Escape;

/**
 * The rows an engine job validates, made in the task from the corpus rather
 * than read from a file a million lines long: row i is a pure function of i,
 * so every partition makes its own slice and two runs see the same rows.
 * Kinds alternate: a corpus URL, a corpus host name, a corpus IP literal, and
 * a URL built around a corpus host or address, which is the kind most often
 * valid.
 */
public final class Rows {
    private static final ConcurrentHashMap<Path, Rows> PARSED = new ConcurrentHashMap<>();

    private final String[] urls;
    private final String[] hosts;
    private final String[] addresses;

    private Rows(Path corpus) {
        urls = read(corpus.resolve("url-wpt-urltestdata-inputs.txt"));
        hosts = read(corpus.resolve("domain-unicode-idnatest-names.txt"));
        addresses = read(corpus.resolve("ip-ipaddress-test-strings.txt"));
    }

    /** The corpus's lines, parsed once per class loader however many tasks ask. */
    public static Rows of(String corpus) {
        return PARSED.computeIfAbsent(Path.of(corpus), Rows::new);
    }

    private static String[] read(Path file) {
        try {
            List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
            return lines.stream().map(Escape::unescape).toArray(String[]::new);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** Row {@code index}. */
    public String row(long index) {
        long mixed = mix(index);
        int pick = (int) ((mixed >>> 8) & Integer.MAX_VALUE);
        switch ((int) (index & 3)) {
            case 0:
                return urls[pick % urls.length];
            case 1:
                return hosts[pick % hosts.length];
            case 2:
                return addresses[pick % addresses.length];
            default:
                String host = (mixed & 1) == 0 ? hosts[pick % hosts.length]
                        : bracketed(addresses[pick % addresses.length]);
                return ((mixed & 2) == 0 ? "http://" : "https://") + host + "/p/" + index + "?q=" + (mixed & 0xff);
        }
    }

    private static String bracketed(String address) {
        return address.indexOf(':') >= 0 ? "[" + address + "]" : address;
    }

    /** Rows [from, to) as an array. */
    public String[] slice(long from, long to) {
        String[] rows = new String[Math.toIntExact(to - from)];
        for (int i = 0; i < rows.length; i++) rows[i] = row(from + i);
        return rows;
    }

    /** A 64-bit finaliser (splitmix64's): spreads the row number over every bit. */
    static long mix(long value) {
        long z = value + 0x9E3779B97F4A7C15L;
        z = (z ^ (z >>> 30)) * 0xBF58476D1CE4E5B9L;
        z = (z ^ (z >>> 27)) * 0x94D049BB133111EBL;
        return z ^ (z >>> 31);
    }
}
