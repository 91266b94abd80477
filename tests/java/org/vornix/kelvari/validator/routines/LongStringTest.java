package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import org.vornix.kelvari.validator.twin.FuzzSetup;
import org.vornix.kelvari.validator.twin.Outcome;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Strings above the reader's long-string threshold (1024 characters), which
 * the runtime keeps apart from short ones and may read in parts, through the
 * public methods: each input's deciding part lies away from its start (a
 * suffix, the middle, the last character), and every answer must be plain
 * Java's. (The parts themselves are compared at each offset, against the
 * real String methods, in fast_path_test.cpp.)
 */
@ExtendWith(FuzzSetup.class)
class LongStringTest {
    private static final int LONG = 1500;
    private static final String A = "a".repeat(LONG);
    private static final String ZEROS = "0".repeat(LONG);
    private static final String SEGMENTS = "a/".repeat(LONG / 2);

    record Case(String what, boolean expected, Callable<Object> natively, Callable<Object> twin) {}

    private static final List<Case> CASES = new ArrayList<>();

    private static void add(String what, boolean expected, Callable<Object> natively, Callable<Object> twin) {
        CASES.add(new Case(what, expected, natively, twin));
    }

    private static String shown(String input) {
        return input.length() <= 40 ? input
                : input.substring(0, 16) + "...(" + input.length() + ")..." + input.substring(input.length() - 16);
    }

    static {
        UrlValidator urls = new UrlValidator();
        UrlValidator slashes = new UrlValidator(UrlValidator.DOUBLE_SLASHES_ALLOWED);
        for (Object[] row : new Object[][] {
            {"http://example.com/" + SEGMENTS + "b", true},
            {"http://example.com/" + SEGMENTS + "/b", false},                    // "//" near the end
            {"http://example.com/" + A + "//" + A, false},                      // "//" in the middle
            {"http://example.com/" + A + "?q=" + A, true},
            {"http://example.com/" + A + "?q=" + A + "#" + A, true},
            {"http://example.com/" + SEGMENTS + "../".repeat(LONG / 2 + 1), false},  // climbs out at the end
            {"http://example.com:" + ZEROS + "80/" + A, true},                  // port: leading zeros
            {"http://example.com:" + ZEROS + "4294967376/", false},             // port: wraps to 80
            {"http://" + "a.".repeat(LONG / 2) + "com/", false},                // host too long
        }) {
            String url = (String) row[0];
            add("isValid " + shown(url), (Boolean) row[1], () -> urls.isValid(url), () -> TwinUrl.isValid(urls, url));
        }
        for (Object[] row : new Object[][] {
            {"/" + SEGMENTS + "b", true}, {"/" + SEGMENTS + "/", false}, {"/" + A + "//" + A, false},
            {"/" + A + " ", false}, {"/" + SEGMENTS + "../".repeat(LONG / 2 + 1), false},
            {"/" + SEGMENTS + "..", true}}) {
            String path = (String) row[0];
            add("isValidPath " + shown(path), (Boolean) row[1], () -> urls.isValidPath(path),
                    () -> TwinUrl.isValidPath(urls, path));
        }
        String lastSlashes = "/" + A + "//";
        add("isValidPath with // allowed", true, () -> slashes.isValidPath(lastSlashes),
                () -> TwinUrl.isValidPath(slashes, lastSlashes));
        for (String[] row : new String[][] {{"//", "/" + A + "//" + A + "//"}, {"aab", A + "b" + A + "ab"},
            {"a", A}, {"Z", A + "Z"}, {"Z", "Z" + A}, {"ab", A}}) {
            add("countToken " + row[0] + " in " + shown(row[1]), true,
                    () -> urls.countToken(row[0], row[1]) >= 0,
                    () -> TwinUrl.countToken(urls, row[0], row[1]) >= 0);
            add("countToken's count of " + row[0] + " in " + shown(row[1]), true,
                    () -> urls.countToken(row[0], row[1]) == TwinUrl.countToken(urls, row[0], row[1]), () -> true);
        }
        for (Object[] row : new Object[][] {{A + "=" + A, true}, {A + "\t", false}, {A + " " + A, false}}) {
            String query = (String) row[0];
            add("isValidQuery " + shown(query), (Boolean) row[1], () -> urls.isValidQuery(query),
                    () -> TwinUrl.isValidQuery(urls, query));
        }
        for (Object[] row : new Object[][] {{"example.com:" + ZEROS + "80", true},
            {"example.com:" + ZEROS + "4294967296", false}, {"example.com:80" + " ".repeat(LONG), true},
            {"example.com:80" + " ".repeat(LONG) + "x", false}, {"[::1]:" + ZEROS + "8080", true}}) {
            String authority = (String) row[0];
            add("isValidAuthority " + shown(authority), (Boolean) row[1], () -> urls.isValidAuthority(authority),
                    () -> TwinUrl.isValidAuthority(urls, authority));
        }

        InetAddressValidator inet = InetAddressValidator.getInstance();
        String zone = "e".repeat(LONG);
        for (Object[] row : new Object[][] {
            {"fe80::1%" + zone, true}, {"fe80::1%" + zone + " ", false}, {"fe80::1%" + zone + "/64", true},
            {"fe80::1%" + zone + "/" + ZEROS, false}, {"fe80::1%" + zone + "%" + zone, false},
            {"fe80::1%" + zone + ":", true}, {"fe80::1:%" + zone, false}, {"::1/" + ZEROS + "1", false},
            {"::ffff:1.2.3." + ZEROS, false}, {"1:" + "0:".repeat(LONG) + ":", false},
            {"::" + "1:".repeat(LONG), false}, {ZEROS + "::", false}}) {
            String address = (String) row[0];
            add("isValidInet6Address " + shown(address), (Boolean) row[1], () -> inet.isValidInet6Address(address),
                    () -> TwinInet.isValidInet6Address(inet, address));
            add("isValid " + shown(address), (Boolean) row[1], () -> inet.isValid(address),
                    () -> TwinInet.isValid(inet, address));
        }
        String longIpv4 = "1.2.3." + ZEROS + "4";
        add("isValidInet4Address " + shown(longIpv4), false, () -> inet.isValidInet4Address(longIpv4),
                () -> TwinInet.isValidInet4Address(inet, longIpv4));

        DomainValidator domains = DomainValidator.getInstance(true);
        String dotted = "a.".repeat(LONG / 2);
        for (Object[] row : new Object[][] {{dotted + "com", false}, {"." + A, false}, {"." + "c".repeat(LONG), false},
            {dotted + "com\u3002", false}, {A + "\u3002", false}}) {
            String name = (String) row[0];
            add("isValid " + shown(name), (Boolean) row[1], () -> domains.isValid(name),
                    () -> TwinDomain.isValid(domains, name));
            add("isValidTld " + shown(name), (Boolean) row[1], () -> domains.isValidTld(name),
                    () -> TwinDomain.isValidTld(domains, name));
            add("isValidDomainSyntax " + shown(name), (Boolean) row[1], () -> domains.isValidDomainSyntax(name),
                    () -> TwinDomain.isValidDomainSyntax(domains, name));
        }
        // The last character decides whether a dot is put back after IDN.
        for (String input : new String[] {dotted + "com\u3002", dotted + "c\u00f6m\u3002", dotted + "c\u00f6m",
            dotted + "c\u00f6m\uff61", dotted + "com."}) {
            add("unicodeToASCII of " + shown(input), true,
                    () -> DomainValidator.unicodeToASCII(input).equals(TwinDomain.unicodeToASCII(input)), () -> true);
        }

        RegexValidator regex = new RegexValidator(new String[] {"a+(b)", "(a+)c"});
        for (Object[] row : new Object[][] {{A + "b", true}, {A + "c", true}, {A + "d", false}, {A + "b" + A, false}}) {
            String value = (String) row[0];
            add("RegexValidator.isValid " + shown(value), (Boolean) row[1], () -> regex.isValid(value),
                    () -> TwinRegex.isValid(regex, value));
            add("RegexValidator.match " + shown(value), true,
                    () -> java.util.Arrays.equals(regex.match(value), TwinRegex.match(regex, value)), () -> true);
            add("RegexValidator.validate " + shown(value), true,
                    () -> java.util.Objects.equals(regex.validate(value), TwinRegex.validate(regex, value)),
                    () -> true);
        }
    }

    @Test
    void everyAnswerOnALongStringIsJavas() {
        List<String> failures = new ArrayList<>();
        int refusals = 0;
        for (Case c : CASES) {
            Outcome natively = Outcome.of(c.natively());
            Outcome twin = Outcome.of(c.twin());
            if (!natively.agrees(twin)) {
                failures.add(c.what() + ": " + natively + ", Java " + twin);
            } else if (!Boolean.valueOf(c.expected()).equals(natively.value())) {
                failures.add(c.what() + ": " + natively + ", expected " + c.expected());
            }
            if (!c.expected()) refusals++;
        }
        assertTrue(failures.isEmpty(), failures.size() + " of " + CASES.size() + " cases:\n"
                + String.join("\n", failures));
        assertTrue(refusals > 10 && refusals < CASES.size() - 10, "the cases hold both answers");
    }
}
