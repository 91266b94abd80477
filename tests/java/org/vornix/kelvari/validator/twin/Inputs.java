package org.vornix.kelvari.validator.twin;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.net.IDN;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Random;
import java.util.TreeMap;

/**
 * A seeded generator of inputs for the validators: URLs and their parts,
 * domain names and labels, IPv4 and IPv6 literals, strings from the corpus,
 * and random mutations of all of them. The same seed gives the same inputs.
 */
public final class Inputs {
    // Characters that matter to one check or another, for insertions and replacements.
    private static final String[] NOISE = {
        "\u0000", "\u0001", "\u001f", "\u007f", "\t", "\n", "\r", "\u000b", "\u000c", "\u0085", "\u2028",
        " ", "\u00a0", "\u3000", "%", "%2", "%20", "%zz", "@", "[", "]", ":", "::", "/", "//", ".", "..", "-",
        "_", "?", "#", "\\", "+", "~", "'", "(", "\"", "<", "0", "00", "9", "f", "F", "g",
        "\u00e9", "\u00df", "\u00fc", "\u0416", "\u0436", "\u4e2d", "\u6587", "\uff41", "\uff21", "\u0131",
        "\u0130", "\u212a", "\ufb03", "\u0661", "\uff11", "\u00b2",
        "\ud800", "\udbff", "\udc00", "\udfff", "\ud83d\ude00",
        "\u3002", "\uff0e", "\uff61", "\u200d", "\u00ad",
    };
    private static final String[] FULL_STOPS = {".", "\u3002", "\uff0e", "\uff61"};
    private static final String[] SCHEMES = {
        "http", "https", "ftp", "HTTP", "Https", "file", "FILE", "mailto", "svn+ssh", "h", "a.b-c", "1http",
        "+a", "", "news", "urn", "ht tp",
    };
    private static final String[] FIXED_TLDS = {
        "com", "org", "net", "de", "uk", "arpa", "localhost", "localdomain", "local", "xn--p1ai",
        "xn--90ae", "museum", "travelersinsurance", "zz", "c0m",
    };
    private static final String[] PATH_SEGMENTS = {
        "", "a", "b", "..", ".", "...", "%2e%2e", "%20", "~u", "b;c=1", "x:y", "@", "&", "=", "!",
        "*", "'", "(", ")", "$", ",", "index.html", "a-b_c",
    };
    private static final String[] ODD_PATH_SEGMENTS = {"a b", "\u00e9", "\\", "a%", "[x]", "<>", "\t", "a|b"};

    // Inputs at the edges of the checks, tried in every run.
    private static final String[] EDGES = {
        "", ".", "..", "...", "a.", ".com", "..com", "COM", "localhost", "localhost.", "local", "arpa", "xn--90ae",
        "xn--p1ai", "\u0440\u0444", "a\u3002", "a\uff0e", "a\uff61", "\u3002", "example.com\u3002", "::",
        "::1", "1::", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8:9", "1::2::3", "1:::2", ":1:2:3:4:5:6:7",
        "1:2:3:4:5:6:7:", "1:2:3:4:5:6:7", "1::3:4:5:6:7:8", "12345::", "ffff::", "g::", "-1::", "+1::", "-0::",
        "\u0661::", "\uff46\uff46\uff46\uff46::", "::ffff:1.2.3.4", "1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:7:1.2.3.4",
        "1.2.3.4::", "::ffff:256.1.1.1", "::1/128", "::1/0", "::1/129", "::1/", "::1/1/2", "::1/0128",
        "fe80::1%eth0", "fe80::1%", "fe80::1%a%b", "fe80::1% x", "0.0.0.0", "255.255.255.255", "256.1.1.1",
        "01.2.3.4", "1.2.3.00", "1.2.3.0", "1.2.3", "1.2.3.4.5", "http://[::1.2.3.4294967296]/", "http://[::1]:99999",
        "[::1]:99999", "[::1]:80", "[::1]:", "[::ffff:1.2.3.4]", "[64:ff9b::1.2.3.4]", "[::FFFF:1.2.3.4]:x", "[zz]",
        "u:p@a.com:8080/x", "a_b.c", "a.com:65535", "a.com:65536", "a.com:99999999999", "a.com:0", "a.com:",
        " a.com", "a.com ", "a.com\n", "http://a.com/a//b", "http://a.com/../a", "http://a.com/a/../..",
        "http://a.com/a/..", "http://a.com/?q=1", "http://a.com/#top", "file:///etc/hosts", "file://h:1/x",
        "FILE:///x", "mailto:a", "http://a.com", "HTTP://A.COM", "http://a b.com", "///", "////", "/a//b",
    };

    private final Random random;
    // percent of generated parts that get mutated; lower while building the
    // parts of a bigger input, so that whole URLs are often valid
    private int mutationRate = 35;
    private final List<String> urls;
    private final List<String> addresses;
    private final List<String> names;
    private final List<String> unicodeLabels = new ArrayList<>();
    private final List<String> tlds = new ArrayList<>(List.of(FIXED_TLDS));
    // Per generator case ("label#2", "url: corpus"): how often it could have
    // been drawn, in expectation, and how often it was.
    private final Map<String, double[]> cases = new TreeMap<>();

    public Inputs(long seed, Path corpus) {
        random = new Random(seed);
        urls = read(corpus.resolve("url-wpt-urltestdata-inputs.txt"));
        addresses = read(corpus.resolve("ip-ipaddress-test-strings.txt"));
        names = read(corpus.resolve("domain-unicode-idnatest-names.txt"));
        for (String name : names) {
            for (String label : name.split("[.\u3002\uff0e\uff61]")) {
                if (!label.isEmpty() && label.chars().anyMatch(c -> c > 127)) {
                    unicodeLabels.add(label);
                }
            }
        }
    }

    private static List<String> read(Path file) {
        try {
            List<String> lines = new ArrayList<>();
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                lines.add(Escape.unescape(line));
            }
            return lines;
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** Top-level labels to build names with, besides a few fixed ones. */
    public void addTlds(String[] labels) {
        tlds.addAll(List.of(labels));
    }

    public Random random() {
        return random;
    }

    public int between(int low, int high) {
        return low + random.nextInt(high - low + 1);
    }

    public boolean chance(int percent) {
        return random.nextInt(100) < percent;
    }

    /** chance(percent), counted as a case of its own. */
    private boolean chance(String name, int percent) {
        boolean taken = chance(percent);
        count(name, percent / 100.0, taken);
        return taken;
    }

    /**
     * random.nextInt(bound) for a switch of `cases` cases: 0, 1, ... each of
     * its own, the last one (default) the rest. Each is counted as a case, so
     * that one the bound no longer reaches shows.
     */
    private int draw(String generator, int bound, int cases) {
        int value = random.nextInt(bound);
        int last = cases - 1;
        for (int k = 0; k < cases; k++) {
            double p = Math.max(0, k < last ? (k < bound ? 1.0 : 0.0) / bound : (bound - last) / (double) bound);
            count(generator + "#" + (k < last ? String.valueOf(k) : "default"), p, Math.min(value, last) == k);
        }
        return value;
    }

    private void count(String name, double p, boolean taken) {
        double[] c = cases.computeIfAbsent(name, n -> new double[3]);
        c[0] += p;
        c[2]++;
        if (taken) {
            c[1]++;
        }
    }

    /**
     * Fails when a generator's case gave no input though the run drew on it
     * often enough that it should have (twenty times over, in expectation),
     * or could not give any however often it was drawn on: a case that is
     * never drawn tests nothing.
     */
    public void assertEveryCaseDrawn() {
        List<String> never = new ArrayList<>();
        cases.forEach((name, c) -> {
            if (c[1] == 0 && (c[0] >= 20 || c[0] == 0 && c[2] >= 20)) {
                never.add(name + " (expected " + Math.round(c[0]) + " times of " + Math.round(c[2]) + ")");
            }
        });
        if (!never.isEmpty()) {
            throw new AssertionError("generator cases that gave no input: " + never);
        }
    }

    public <T> T pick(T[] items) {
        return items[random.nextInt(items.length)];
    }

    public <T> T pick(List<T> items) {
        return items.get(random.nextInt(items.size()));
    }

    // ---- mutations ----------------------------------------------------------

    /** One to three insertions, deletions or replacements. */
    public String mutate(String text) {
        StringBuilder out = new StringBuilder(text);
        for (int edits = between(1, 3); edits > 0; edits--) {
            int at = out.length() == 0 ? 0 : random.nextInt(out.length() + 1);
            switch (draw("mutate", 4, 4)) {
                case 0:
                    out.insert(at, pick(NOISE));
                    break;
                case 1:
                    if (at < out.length()) {
                        out.deleteCharAt(at);
                    }
                    break;
                case 2:
                    if (at < out.length()) {
                        out.replace(at, at + 1, pick(NOISE));
                    } else {
                        out.append(pick(NOISE));
                    }
                    break;
                default:
                    // a case change, which IDNA and the tables treat differently
                    if (at < out.length()) {
                        char c = out.charAt(at);
                        out.setCharAt(at, Character.isUpperCase(c) ? Character.toLowerCase(c) : Character.toUpperCase(c));
                    }
            }
        }
        return out.toString();
    }

    /** Null or an edge case now and then, a mutation often, the text itself otherwise. */
    public String vary(String text) {
        if (chance("vary: null", mutationRate / 15)) {
            return null;
        }
        if (chance("vary: an edge", mutationRate / 10)) {
            return pick(EDGES);
        }
        return chance("vary: mutated", mutationRate) ? mutate(text) : text;
    }

    private String randomCase(String text) {
        switch (draw("randomCase", 6, 3)) {
            case 0: return text.toUpperCase(Locale.ROOT);
            case 1:
                StringBuilder out = new StringBuilder(text);
                for (int i = 0; i < out.length(); i++) {
                    if (random.nextBoolean()) {
                        out.setCharAt(i, Character.toUpperCase(out.charAt(i)));
                    }
                }
                return out.toString();
            default: return text;
        }
    }

    // ---- domain names -------------------------------------------------------

    public String ldhLabel(int length) {
        String letters = "abcdefghijklmnopqrstuvwxyz0123456789-";
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < length; i++) {
            char c = letters.charAt(random.nextInt(letters.length()));
            // mostly valid labels: no hyphen at either end
            if (c == '-' && (i == 0 || i == length - 1) && chance(90)) {
                c = 'x';
            }
            out.append(c);
        }
        return out.toString();
    }

    public String label() {
        switch (draw("label", 10, 5)) {
            case 0: return pick(unicodeLabels);
            case 1: return ldhLabel(between(60, 64));
            case 2: return "xn--" + ldhLabel(between(2, 10));
            case 3: return pick(tlds);
            default: return ldhLabel(between(1, 12));
        }
    }

    /** A top-level label as the category checks receive it. */
    public String tld() {
        String tld;
        switch (draw("tld", 8, 4)) {
            case 0: tld = pick(unicodeLabels); break;
            case 1: tld = ldhLabel(between(2, 4)); break;
            case 2: tld = pick(FIXED_TLDS); break;
            default: tld = pick(tlds);
        }
        tld = randomCase(tld);
        if (chance(15)) {
            tld = pick(FULL_STOPS) + tld;
        }
        if (chance(5)) {
            tld = ".." + tld;
        }
        if (chance(8)) {
            tld = tld + pick(FULL_STOPS);
        }
        return vary(tld);
    }

    public String domain() {
        String name;
        int shape = draw("domain", 12, 4);
        if (shape == 0) {
            name = pick(names);
        } else if (shape == 1) {
            name = nameOfLength(between(251, 256), pick(tlds));
        } else if (shape == 2) {
            name = unicodeNameNearLimit();
        } else {
            StringBuilder out = new StringBuilder();
            for (int labels = between(0, 3); labels > 0; labels--) {
                out.append(label()).append(chance(90) ? "." : pick(FULL_STOPS));
            }
            out.append(chance(90) ? pick(tlds) : label());
            name = out.toString();
        }
        name = randomCase(name);
        if (chance(15)) {
            name = name + pick(FULL_STOPS);
        }
        if (chance(5)) {
            name = pick(FULL_STOPS) + name;
        }
        return vary(name);
    }

    /** A name in Unicode whose ASCII form comes near 253 characters, or passes it. */
    public String unicodeNameNearLimit() {
        String name = pick(tlds);
        int target = between(240, 260);
        for (int tries = 0; tries < 1000; tries++) {
            String longer = pick(unicodeLabels) + "." + name;
            int length;
            try {
                length = IDN.toASCII(longer).length();
            } catch (IllegalArgumentException e) {
                continue; // a label IDNA refuses; take another
            }
            if (length > target) {
                return name;
            }
            name = longer;
        }
        return name;
    }

    /** A name of exactly the given length (around the 253-character limit). */
    public String nameOfLength(int length, String tld) {
        StringBuilder out = new StringBuilder();
        while (out.length() + tld.length() < length) {
            int room = length - tld.length() - out.length() - 1;
            int size = Math.max(1, Math.min(63, room));
            out.append(ldhLabel(size)).append('.');
        }
        out.append(tld);
        return out.length() > length ? out.substring(out.length() - length) : out.toString();
    }

    // ---- addresses ----------------------------------------------------------

    public String ipv4() {
        if (chance("ipv4: corpus", 10)) {
            return vary(pick(addresses));
        }
        int groups = chance(90) ? 4 : between(1, 6);
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < groups; i++) {
            if (i > 0) {
                out.append('.');
            }
            out.append(ipv4Group());
        }
        return vary(out.toString());
    }

    private String ipv4Group() {
        switch (draw("ipv4Group", 30, 5)) {
            case 0: return "0" + between(0, 99);
            case 1: return String.valueOf(between(256, 1000));
            case 2: return "";
            case 3: return pick(new String[] {"-1", "+1", "00", "000", "0255", "4294967296", "\u0661", "1 "});
            default: return String.valueOf(between(0, 255));
        }
    }

    public String ipv6() {
        if (chance("ipv6: corpus", 12)) {
            return vary(pick(addresses));
        }
        int count = chance(85) ? 8 : between(1, 10);
        List<String> groups = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            groups.add(hexGroup());
        }
        boolean tail = chance(20);
        if (tail && groups.size() >= 2) {
            groups.remove(groups.size() - 1);
            groups.set(groups.size() - 1, chance(85) ? ipv4Plain() : ipv4());
        }
        String address;
        if (chance(50)) {
            // compress a run of groups
            int from = random.nextInt(groups.size() + 1);
            int to = Math.min(groups.size(), from + between(0, 8));
            if (tail && to == groups.size() && from < to) {
                to--;
            }
            address = String.join(":", groups.subList(0, from)) + "::" + String.join(":", groups.subList(to, groups.size()));
        } else {
            address = String.join(":", groups);
        }
        if (chance(10)) {
            address = pick(new String[] {":", ":::", "", "1::2::"}) + address;
        }
        if (chance(15)) {
            address += "%" + pick(new String[] {"eth0", "1", "", " x", "a%b", "en/0", "\u00e9"});
        }
        if (chance(20)) {
            address += "/" + pick(new String[] {"0", "64", "128", "129", "0128", "", "1/2", "-1", "\u0661", "999"});
        }
        return vary(address);
    }

    private String ipv4Plain() {
        return between(0, 255) + "." + between(0, 255) + "." + between(0, 255) + "." + between(0, 255);
    }

    private String hexGroup() {
        switch (draw("hexGroup", 14, 6)) {
            case 0: return "0";
            case 1: return "00000";
            case 2: return Integer.toHexString(between(0x10000, 0xfffff));
            case 3: return pick(new String[] {"g", "+1", "-0", "-1", "\u0661", "\uff46\uff46", "ffff", "FFFF", "0x1"});
            case 4: return "";
            default:
                String hex = Integer.toHexString(random.nextInt(0x10000));
                if (chance(20)) {
                    hex = "0000".substring(hex.length()) + hex;
                }
                return chance(30) ? hex.toUpperCase(Locale.ROOT) : hex;
        }
    }

    // ---- URLs and their parts ------------------------------------------------

    public String host() {
        if (chance("host: a plain name", 40)) {
            return randomCase(ldhLabel(between(1, 10)) + "." + pick(tlds));
        }
        switch (draw("host", 10, 4)) {
            case 0: return ipv4();
            case 1: return "[" + ipv6() + "]";
            case 2: return pick(new String[] {"localhost", "", "a_b.com", "my_host", "-a.com", "a-.com", "1.2.3",
                "[::1.2.3.4294967296]", "[::1.2.3.99999999999]", "[::256.1.1.1]", "[1.2.3.4]", "[::ffff:1.2.3.4]",
                "[64:ff9b::1.2.3.4]", "[::FFFF:1.2.3.4]", "[v1.x]", "[::1", "::1]", "[]"});
            default: return domain();
        }
    }

    public String authority() {
        int rate = mutationRate;
        mutationRate = rate / 4;
        StringBuilder out = new StringBuilder();
        if (chance(15)) {
            out.append(pick(new String[] {"u:p@", "user@", "@", "u:@", ":p@", "a b@", "u%20:p@", "u@v@"}));
        }
        out.append(String.valueOf(host()));
        if (chance(30)) {
            out.append(':').append(pick(new String[] {
                "80", "", "0", "65535", "65536", "99999", "99999999999", "-1", "8o", "080", "\u0661", " 80"}));
        }
        if (chance(5)) {
            out.append(pick(new String[] {" ", "  ", "x", "_b", "\t"}));
        }
        mutationRate = rate;
        return vary(out.toString());
    }

    public String scheme() {
        return vary(randomCase(chance(80) ? pick(SCHEMES) : ldhLabel(between(1, 6))));
    }

    public String path() {
        StringBuilder out = new StringBuilder();
        for (int segments = between(0, 5); segments > 0; segments--) {
            out.append('/').append(chance(96) ? pick(PATH_SEGMENTS) : pick(ODD_PATH_SEGMENTS));
        }
        if (chance(10)) {
            out.append(pick(new String[] {"/", "//", "///", "/../", "/.."}));
        }
        String path = out.toString();
        if (chance(5)) {
            path = path.isEmpty() ? "a" : path.substring(1);
        }
        return vary(path);
    }

    public String query() {
        return vary(chance(70) ? pick(new String[] {"", "q=1", "a=b&c=d", "x=%20", "?"})
                : pick(new String[] {"a b", "\t", "a=\u00e9", "#", "%", "a\nb"}));
    }

    public String fragment() {
        return vary(chance(70) ? pick(new String[] {"", "top", "x?y", "/a"})
                : pick(new String[] {"a b", "#", "%", "\u00e9"}));
    }

    public String url() {
        if (chance("url: corpus", 15)) {
            return vary(pick(urls));
        }
        int rate = mutationRate;
        mutationRate = rate / 8;
        StringBuilder out = new StringBuilder();
        out.append(randomCase(chance(60) ? pick(new String[] {"http", "https"}) : pick(SCHEMES)));
        out.append(chance(90) ? "://" : pick(new String[] {":", ":/", ":///", "//", ""}));
        if (chance(95)) {
            out.append(String.valueOf(authority()));
        }
        out.append(String.valueOf(path()));
        if (chance(25)) {
            out.append('?').append(String.valueOf(query()));
        }
        if (chance(15)) {
            out.append('#').append(String.valueOf(fragment()));
        }
        mutationRate = rate;
        return vary(out.toString());
    }

    /** Long inputs, for the loops that visit every character, group or occurrence. */
    public String huge() {
        int times = between(1000, 20000);
        String unit = pick(new String[] {"a", "a.", "1:", "//", "/a", "\u00e9", "0.", "-", ":"});
        StringBuilder out = new StringBuilder(unit.length() * times + 8);
        for (int i = 0; i < times; i++) {
            out.append(unit);
        }
        switch (draw("huge", 4, 3)) {
            case 0: return "http://a.com" + out;
            case 1: return out + "\u00e9";
            default: return out.toString();
        }
    }

    /** Any of the above, or a string from any corpus file. */
    public String any() {
        if (chance("any: huge", 1)) {
            return huge();
        }
        switch (draw("any", 8, 8)) {
            case 0: return url();
            case 1: return authority();
            case 2: return domain();
            case 3: return ipv4();
            case 4: return ipv6();
            case 5: return path();
            case 6: return vary(pick(random.nextBoolean() ? names : addresses));
            default: return tld();
        }
    }
}
