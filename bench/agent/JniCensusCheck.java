package org.vornix.kelvari.bench;

import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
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
        boolean shortcutsOn = !"off".equals(System.getProperty("native_library.shortcuts"));
        checkLiteralCalls(url, shortcutsOn);

        InetAddressValidator inet = new InetAddressValidator();
        for (int i = 0; i < 3; i++) sink += inet.isValidInet4Address(IPV4) ? 1 : 0;
        Counts ipv4 = JniCensus.during(() -> sink += inet.isValidInet4Address(IPV4) ? 1 : 0);
        System.out.println("jni_census: one InetAddressValidator.isValidInet4Address " + ipv4);
        // The literal body has match build a String[] of the four groups, makes
        // a String of each and reads them back: more than a shortcut that
        // reads the address once and makes nothing.
        if (shortcutsOn != ipv4.jniCalls() < LITERAL_IPV4_LEAST_CALLS) {
            throw new AssertionError("isValidInet4Address with shortcuts " + (shortcutsOn ? "on" : "off")
                    + ": expected " + (shortcutsOn ? "fewer than " : "at least ") + LITERAL_IPV4_LEAST_CALLS
                    + " JNI calls, got " + ipv4);
        }
    }

    private static final String ROUTINES = "org.vornix.kelvari.validator.routines.";

    /**
     * The Java calls the literal bodies make for one UrlValidator.isValid(URL),
     * in order, as {@code "caller -> callee"}: what the Java of each body
     * calls on this URL (authority "www.example.com", path "/a/b", query
     * "c=d", no fragment), the library's own methods among them.
     */
    static List<String> literalCalls() {
        List<String> calls = new ArrayList<>();
        calls(calls, "UrlValidator.isValid", "java.net.URI.<init>", "java.net.URI.getScheme",
                "UrlValidator.isValidScheme");
        calls(calls, "UrlValidator.isValidScheme", "java.util.regex.Pattern.matcher",
                "java.util.regex.Matcher.matches", "UrlValidator.isOff", "java.lang.String.toLowerCase",
                "java.util.Collections$UnmodifiableCollection.contains");
        calls(calls, "UrlValidator.isValid", "java.net.URI.getRawAuthority", "java.lang.String.equals",
                "java.lang.String.equals", "UrlValidator.isValidAuthority");
        unicodeToAscii(calls, "UrlValidator.isValidAuthority", "www.example.com");
        calls(calls, "UrlValidator.isValidAuthority", "java.util.regex.Pattern.matcher",
                "java.util.regex.Matcher.matches", "java.util.regex.Matcher.group", "java.util.regex.Matcher.group",
                "DomainValidator.isValid");
        unicodeToAscii(calls, "DomainValidator.isValid", "www.example.com");
        calls(calls, "DomainValidator.isValid", "java.lang.String.length", "RegexValidator.match");
        calls(calls, "RegexValidator.match", "java.util.regex.Pattern.matcher", "java.util.regex.Matcher.matches",
                "java.util.regex.Matcher.groupCount", "java.util.regex.Matcher.group");
        calls(calls, "DomainValidator.isValid", "DomainValidator.isValidTld");
        for (String category : new String[] {"Infrastructure", "Generic"}) {
            String check = "DomainValidator.isValid" + category + "Tld";
            calls(calls, "DomainValidator.isValidTld", check);
            unicodeToAscii(calls, check, "com");
            calls(calls, check, "java.lang.String.toLowerCase", "DomainValidator.chompLeadingDot");
            calls(calls, "DomainValidator.chompLeadingDot", "java.lang.String.startsWith");
            // The generic check: (arrayContains(GENERIC) || ...) && !arrayContains(mygenericTLDsMinus).
            for (int i = 0; i < (category.equals("Generic") ? 2 : 1); i++) {
                calls(calls, check, "DomainValidator.arrayContains");
                calls(calls, "DomainValidator.arrayContains", "java.util.Arrays.binarySearch");
            }
        }
        calls(calls, "UrlValidator.isValidAuthority", "java.util.regex.Matcher.group",
                "java.util.regex.Matcher.group", "java.lang.String.trim", "java.lang.String.length");
        calls(calls, "UrlValidator.isValid", "java.net.URI.getRawPath", "UrlValidator.isValidPath");
        calls(calls, "UrlValidator.isValidPath", "java.util.regex.Pattern.matcher", "java.util.regex.Matcher.matches",
                "java.net.URI.<init>", "java.net.URI.normalize", "java.net.URI.getPath", "java.lang.String.startsWith",
                "java.lang.String.equals", "UrlValidator.countToken");
        calls(calls, "UrlValidator.countToken", "java.lang.String.equals", "java.lang.String.indexOf");
        calls(calls, "UrlValidator.isValidPath", "UrlValidator.isOff");
        calls(calls, "UrlValidator.isValid", "java.net.URI.getRawQuery", "UrlValidator.isValidQuery");
        calls(calls, "UrlValidator.isValidQuery", "java.util.regex.Pattern.matcher", "java.util.regex.Matcher.matches");
        calls(calls, "UrlValidator.isValid", "java.net.URI.getRawFragment", "UrlValidator.isValidFragment");
        return calls;
    }

    private static void calls(List<String> calls, String caller, String... callees) {
        for (String callee : callees) {
            calls.add(qualified(caller) + " -> " + qualified(callee));
        }
    }

    private static String qualified(String method) {
        return method.startsWith("java.") ? method : ROUTINES + method;
    }

    // unicodeToASCII of an ASCII text: isOnlyASCII's loop, length() before each charAt(i) and once more.
    private static void unicodeToAscii(List<String> calls, String caller, String text) {
        calls(calls, caller, "DomainValidator.unicodeToASCII");
        calls(calls, "DomainValidator.unicodeToASCII", "DomainValidator.isOnlyASCII");
        for (int i = 0; i < text.length(); i++) {
            calls(calls, "DomainValidator.isOnlyASCII", "java.lang.String.length", "java.lang.String.charAt");
        }
        calls(calls, "DomainValidator.isOnlyASCII", "java.lang.String.length");
    }

    /**
     * With every fast path off, one isValid makes exactly the literal bodies'
     * calls into Java; with them on, fewer, and none the literal bodies do not make.
     */
    static void checkLiteralCalls(UrlValidator url, boolean fastPathsOn) {
        List<String> made = JniCensus.callsFromNatives(() -> sink += url.isValid(URL) ? 1 : 0);
        List<String> literal = literalCalls();
        System.out.println("jni_census: one UrlValidator.isValid calls Java " + made.size() + " times, its literal"
                + " bodies " + literal.size());
        if (!fastPathsOn) {
            if (!made.equals(literal)) {
                throw new AssertionError("with every fast path off, UrlValidator.isValid(" + URL + ") calls\n  "
                        + String.join("\n  ", made) + "\nwhere its literal bodies call\n  "
                        + String.join("\n  ", literal));
            }
            return;
        }
        List<String> callees = literal.stream().map(call -> call.substring(call.indexOf(" -> "))).toList();
        for (String call : made) {
            if (!callees.contains(call.substring(call.indexOf(" -> ")))) {
                throw new AssertionError("UrlValidator.isValid makes a call its literal bodies do not: " + call);
            }
        }
        if (made.size() * 4 > literal.size()) {
            throw new AssertionError("with the fast paths on, UrlValidator.isValid still makes " + made.size()
                    + " of its literal bodies' " + literal.size() + " calls into Java: " + made);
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
