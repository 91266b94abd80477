package org.vornix.kelvari.bench;

import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.regex.Pattern;
import org.vornix.kelvari.bench.JniCensus.Counts;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.UrlValidator;

/** Checks that the census counts the library's work and nothing else (run with -agentpath:jni_census). */
public final class JniCensusCheck {
    private static final String URL = "https://www.example.com/a/b?c=d";
    private static final String IPV4 = "192.168.1.1";
    // The JNI calls below which an IPv4 check cannot have built match's groups.
    private static final long LITERAL_IPV4_LEAST_CALLS = 16;
    private static volatile int sink;

    private JniCensusCheck() {}

    public static void main(String[] args) throws IOException {
        UrlValidator url = new UrlValidator();
        DomainValidator domain = DomainValidator.getInstance();
        // Warm: first calls resolve and cache classes and members.
        for (int i = 0; i < 3; i++) {
            sink += url.isValid(URL) ? 1 : 0;
            sink += domain.isValid("www.example.org") ? 1 : 0;
        }
        Path file = Files.createTempFile("census", ".txt");
        try {
            Files.writeString(file, "x".repeat(10_000));
            // The JDK's own natives call JNI too (file reads, reflection): none of it is the library's.
            check("plain Java", JniCensus.during(() -> plainJava(file)), new Counts(0, 0, 0));
        } finally {
            Files.delete(file);
        }

        Counts one = JniCensus.during(() -> sink += url.isValid(URL) ? 1 : 0);
        if (one.nativeEntries() < 1 || one.callsIntoJava() < 1 || one.jniCalls() <= one.callsIntoJava()) {
            throw new AssertionError("one UrlValidator.isValid: entered at least once, calls into Java at least once,"
                    + " other JNI calls besides; got " + one);
        }
        Counts five = JniCensus.during(() -> {
            for (int i = 0; i < 5; i++) sink += url.isValid(URL) ? 1 : 0;
        });
        check("five UrlValidator.isValid, five times one", five,
                new Counts(5 * one.jniCalls(), 5 * one.callsIntoJava(), 5 * one.nativeEntries()));

        Counts afterwards = JniCensus.during(() -> {});
        sink += domain.isValid("www.example.net") ? 1 : 0;  // after the census stopped
        check("nothing while stopped", afterwards, new Counts(0, 0, 0));

        System.out.println("jni_census: one UrlValidator.isValid " + one);

        InetAddressValidator inet = new InetAddressValidator();
        for (int i = 0; i < 3; i++) sink += inet.isValidInet4Address(IPV4) ? 1 : 0;
        Counts ipv4 = JniCensus.during(() -> sink += inet.isValidInet4Address(IPV4) ? 1 : 0);
        System.out.println("jni_census: one InetAddressValidator.isValidInet4Address " + ipv4);
        // The literal body has match build a String[] of the four groups, makes
        // a String of each and reads them back: more than a shortcut that
        // reads the address once and makes nothing.
        boolean shortcutsOn = !"off".equals(System.getProperty("native_library.shortcuts"));
        if (shortcutsOn != ipv4.jniCalls() < LITERAL_IPV4_LEAST_CALLS) {
            throw new AssertionError("isValidInet4Address with shortcuts " + (shortcutsOn ? "on" : "off")
                    + ": expected " + (shortcutsOn ? "fewer than " : "at least ") + LITERAL_IPV4_LEAST_CALLS
                    + " JNI calls, got " + ipv4);
        }
    }

    static void plainJava(Path file) {
        try (InputStream in = Files.newInputStream(file)) {
            sink += in.readAllBytes().length;
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        sink += Pattern.compile("^([a-z]+)\\.([a-z.]+)$").matcher("www.example.com").matches() ? 1 : 0;
        try {
            sink += Class.forName("java.util.concurrent.ConcurrentSkipListMap").getDeclaredMethods().length;
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
        sink += System.identityHashCode(file);
    }

    static void check(String what, Counts got, Counts expected) {
        if (!got.equals(expected)) throw new AssertionError(what + ": expected " + expected + ", got " + got);
    }
}
