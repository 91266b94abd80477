package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.Function;
import org.junit.jupiter.api.Test;
import org.vornix.kelvari.validator.twin.Dispatch;
import org.vornix.kelvari.validator.twin.Reflect;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

class InetAddressValidatorTest {
    private static final InetAddressValidator VALIDATOR = InetAddressValidator.getInstance();

    @Test
    void getInstanceGivesTheInstanceTheStaticInitialiserStored() throws Exception {
        assertNotNull(VALIDATOR);
        assertSame(VALIDATOR, InetAddressValidator.getInstance());
        Field field = InetAddressValidator.class.getDeclaredField("VALIDATOR");
        field.setAccessible(true);
        assertSame(field.get(null), VALIDATOR);
    }

    @ParameterizedTest
    @CsvSource({
        "192.168.0.1, true", "0.0.0.0, true", "255.255.255.255, true", "1.2.3.0, true",
        "256.1.1.1, false", "1.2.3.256, false", "999.1.1.1, false",
        "01.2.3.4, false", "1.2.3.00, false", "1.2.3.010, false",
        "1.2.3, false", "1.2.3.4.5, false", "1234.1.1.1, false", "1..2.3, false", "a.b.c.d, false",
        "'', false", "' 1.2.3.4', false", "1.2.3.4/8, false", "\u0661.2.3.4, false"})
    void ipv4(String address, boolean valid) {
        assertEquals(valid, VALIDATOR.isValidInet4Address(address));
        assertEquals(valid, VALIDATOR.isValid(address));
    }

    @ParameterizedTest
    @CsvSource({
        // compression, group counts
        "::, true", "::1, true", "1::, true", "1:2:3:4:5:6:7:8, true", "1::3:4:5:6:7:8, true",
        "1:2:3:4:5:6:7::, true", "::2:3:4:5:6:7:8, true", "2001:DB8::cafe, true",
        "1:2:3:4:5:6:7:8:9, false", "1:2:3:4:5:6:7, false", "1::2::3, false", "1:::2, false", ":::, false",
        ":1:2:3:4:5:6:7, false", "1:2:3:4:5:6:7:, false", "1:2:3:4::5:6:7:8, false", "'', false", ":, false",
        // group digits and values
        "ffff::, true", "FFFF::, true", "0000::, true", "12345::, false", "g::, false", "-1::, false",
        // five digits fail on their count even when the value is small
        "00000::, false", "::0ffff, false", "1::00001, false", "::0fff, true",
        // embedded IPv4 tail
        "::ffff:1.2.3.4, true", "1:2:3:4:5:6:1.2.3.4, true", "::1.2.3.4, true",
        "1:2:3:4:5:6:7:1.2.3.4, false", "1.2.3.4::, false", "::ffff:256.1.1.1, false",
        "::ffff:01.2.3.4, false", "::ffff:1.2.3, false",
        // prefix length
        "::1/128, true", "::1/0, true", "::1/064, true", "::1/129, false", "::1/, false", "::1/1/2, false",
        "::1/0128, false", "::1/-1, false", "::1/a, false",
        // zone
        "fe80::1%eth0, true", "fe80::1%eth0/64, true", "fe80::1%, false", "fe80::1%a%b, false",
        "'fe80::1%a b', false", "fe80::1%a\tb, false", "fe80::1/64%eth0, false"})
    void ipv6(String address, boolean valid) {
        assertEquals(valid, VALIDATOR.isValidInet6Address(address));
        assertEquals(valid, VALIDATOR.isValid(address));
    }

    @Test
    void aBareIpv4TailIsTooFewGroups() {
        assertFalse(VALIDATOR.isValidInet6Address("1.2.3.4"));
        assertTrue(VALIDATOR.isValid("1.2.3.4"));
    }

    // Integer.parseInt(group, 16) takes a sign and any Unicode digit or letter;
    // a group holds ASCII hexadecimal digits only.
    @ParameterizedTest
    @ValueSource(strings = {
        "+1::", "-0::", "+ff::", "\u0661::", "\uff46\uff46\uff46\uff46::", "::\uff21", "1:2:3:4:5:6:7:+8",
        "::\u0661\u0662"})
    void groupsOfOtherThanAsciiHexDigitsAreRefused(String address) {
        assertFalse(VALIDATOR.isValidInet6Address(address));
        assertFalse(VALIDATOR.isValid(address));
    }

    @Test
    void nullArgument() {
        assertFalse(VALIDATOR.isValidInet4Address(null));
        for (Function<String, Boolean> check : List.<Function<String, Boolean>>of(
                VALIDATOR::isValidInet6Address, VALIDATOR::isValid)) {
            NullPointerException e = assertThrows(NullPointerException.class, () -> check.apply(null));
            assertEquals("\"INVOKEVIRTUAL Object npe\" on 131", e.getMessage());
        }
    }

    /** Records the calls that reach the two address checks. */
    static class Recording extends InetAddressValidator {
        final List<String> calls = new ArrayList<>();
        boolean acceptIpv4 = true;

        @Override
        public boolean isValidInet4Address(String address) {
            calls.add("4:" + address);
            return acceptIpv4 && super.isValidInet4Address(address);
        }

        @Override
        public boolean isValidInet6Address(String address) {
            calls.add("6:" + address);
            return super.isValidInet6Address(address);
        }
    }

    @Test
    void callsReachSubclassOverrides() {
        Recording recording = new Recording();
        assertTrue(recording.isValid("1.2.3.4"));
        assertEquals(List.of("4:1.2.3.4"), recording.calls);

        recording.calls.clear();
        assertTrue(recording.isValid("::ffff:1.2.3.4"));
        assertEquals(List.of("4:::ffff:1.2.3.4", "6:::ffff:1.2.3.4", "4:1.2.3.4"), recording.calls);

        recording.acceptIpv4 = false;
        assertFalse(recording.isValidInet6Address("::ffff:1.2.3.4"));
        assertTrue(recording.isValidInet6Address("::ffff:1:2"));
    }

    /** A splitter that yields fixed groups, or fails, whatever the text. */
    static RegexValidator splitter(Function<String, String[]> groups) {
        return new RegexValidator("x") {
            @Override
            public String[] match(String value) {
                return groups.apply(value);
            }
        };
    }

    static InetAddressValidator withSplitter(RegexValidator ipv4Validator) throws Exception {
        InetAddressValidator validator = new InetAddressValidator();
        Field field = InetAddressValidator.class.getDeclaredField("ipv4Validator");
        field.setAccessible(true);
        field.set(validator, ipv4Validator);
        return validator;
    }

    @Test
    void ipv4JudgesWhatTheSplitterYields() throws Exception {
        String[][] refused = {null, {"1", null}, {"1", ""}, {"x"}, {"99999999999"}, {"256"}, {"007"}};
        for (String[] groups : refused) {
            assertFalse(withSplitter(splitter(v -> groups)).isValidInet4Address("1.2.3.4"), Arrays.toString(groups));
        }
        assertTrue(withSplitter(splitter(v -> new String[0])).isValidInet4Address("anything"));
        assertTrue(withSplitter(splitter(v -> new String[] {"0", "10", "255"})).isValidInet4Address("anything"));
    }

    // Where the library reads digits itself in place of Integer.parseInt, a
    // number of ten or more digits must not wrap into range: "4294967297" is
    // 2^32 + 1, "4294967551" 2^32 + 255. Leading zeros count for nothing, and
    // parseInt takes any Unicode decimal digit (Arabic-Indic, fullwidth; an
    // Arabic-Indic zero is no "0" to startsWith).
    @ParameterizedTest(name = "[{index}] segment {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            255                 | true
            256                 | false
            123456789           | false
            000000255           | false
            1234567890          | false
            4294967297          | false
            4294967551          | false
            2147483647          | false
            2147483648          | false
            4294967295          | false
            12345678901         | false
            \u0662\u0665\u0665 | true
            \uff11\uff12        | true
            \u0660\u0661        | true
            \u0662\u0665\u0666 | false
            +1                  | true
            -0                  | true
            """)
    void ipv4SegmentsAtTheEdgesOfInt(String segment, boolean valid) throws Exception {
        String[] groups = {segment};
        InetAddressValidator validator = withSplitter(splitter(v -> groups));
        assertEquals(valid, validator.isValidInet4Address("x"), segment);
        assertEquals(valid, Dispatch.toInstances(() -> TwinInet.isValidInet4Address(validator, "x")),
                "twin, " + segment);
        assertEquals(valid, validator.isValidInet6Address("::" + segment + ".1"), "as an IPv6 tail, " + segment);
    }

    // The same edges in the address itself: IPv4 numbers, IPv6 groups in
    // radix 16 (eight hexadecimal digits fill an int, nine wrap) and prefix
    // lengths ("4294967424" is 2^32 + 128).
    @ParameterizedTest(name = "[{index}] {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            123456789.1.1.1          | false
            4294967297.1.1.1         | false
            00000000001.1.1.1        | false
            1.1.1.\u0661             | false
            ffffffff::               | false
            100000000::              | false
            100000001::1             | false
            0000000001::             | false
            00000000001::            | false
            ::fffffffff              | false
            ::1:10000                | false
            ::\uff11                 | false
            ::1/128                  | true
            ::1/000000128            | false
            ::1/4294967424           | false
            ::1/4294967296           | false
            ::1/00000000064          | false
            ::1/\u0666\u0664        | false
            ::1/\uff16\uff14        | false
            ::ffff:4294967297.1.1.1  | false
            """)
    void addressNumbersAtTheEdgesOfInt(String address, boolean valid) {
        assertEquals(valid, VALIDATOR.isValid(address), address);
        assertEquals(valid, TwinInet.isValid(VALIDATOR, address), "twin, " + address);
    }

    @Test
    void splitterFailuresPassThrough() throws Exception {
        IllegalStateException thrown = new IllegalStateException("splitter broken");
        InetAddressValidator validator = withSplitter(splitter(v -> {
            throw thrown;
        }));
        assertSame(thrown, assertThrows(IllegalStateException.class, () -> validator.isValidInet4Address("1.2.3.4")));
        assertSame(thrown, assertThrows(IllegalStateException.class, () -> validator.isValidInet6Address("::1.2.3.4")));

        NullPointerException e = assertThrows(NullPointerException.class,
                () -> withSplitter(null).isValidInet4Address("1.2.3.4"));
        assertEquals("\"INVOKEVIRTUAL Object npe\" on 88", e.getMessage());
    }

    // Each group makes local references; under -Xcheck:jni a loop that kept
    // them would exceed the reserved capacity long before the end.
    @Test
    void longGroupLoopKeepsLocalReferencesBounded() throws Exception {
        String[] many = new String[50_000];
        Arrays.fill(many, "7");
        assertTrue(withSplitter(splitter(v -> many)).isValidInet4Address("x"));
        String[] lastBad = many.clone();
        lastBad[lastBad.length - 1] = "07";
        assertFalse(withSplitter(splitter(v -> lastBad)).isValidInet4Address("x"));
        String[] lastNotNumber = many.clone();
        lastNotNumber[lastNotNumber.length - 1] = "z";
        assertFalse(withSplitter(splitter(v -> lastNotNumber)).isValidInet4Address("x"));
    }

    @Test
    void threadsShareTheInstance() throws Exception {
        String[] valid = {"10.0.0.1", "::1", "fe80::1%eth0/64", "::ffff:1.2.3.4"};
        String[] invalid = {"10.0.0.256", "1::2::3", "+1::", "::1/129"};
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Boolean>> results = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                results.add(pool.submit(() -> {
                    for (int i = 0; i < 1_000; i++) {
                        InetAddressValidator v = InetAddressValidator.getInstance();
                        if (!v.isValid(valid[i % valid.length]) || v.isValid(invalid[i % invalid.length])) return false;
                    }
                    return true;
                }));
            }
            for (Future<Boolean> result : results) assertTrue(result.get());
        } finally {
            pool.shutdown();
        }
    }

    /**
     * IPv6 addresses are judged from their characters, with the IPv4 tail's
     * check still made through the instance: a subclass sees exactly the
     * calls, with the same arguments, that the plain Java method makes.
     */
    @Test
    void ipv6AddressesAnswerAsTheJavaMethod() throws Exception {
        String[] addresses = {"::", ":::", "1::", "::1", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8:9", "1::2::3",
            ":1:2:3:4:5:6:7", "1:2:3:4:5:6:7:", "::ffff:1.2.3.4", "1.2.3.4", "::1.2.3.4", "1:2:3:4:5:6:1.2.3.4",
            "1:2:3:4:5:6:7:1.2.3.4", "12345::", "g::", "::0ffff", "1::00001", "", ":", "1:2:3:4:5:6:7::",
            "::2:3:4:5:6:7:8", "::2:3:4:5:6:7:8:9", "1::1.2.3", "1.2.3.4::", "::1.2.3.4:5", "\uff11::",
            "a:b:c:d:e:f:a:b", "A:B:C:D:E:F:A:B", "::\u0661", "0:0:0:0:0:0:0:0", "1:2:3:4::5:6:7",
            "1:2:3:4:5::6:7:8",
            // prefix lengths: one to three ASCII digits, at most 128
            "::1/128", "::1/129", "::1/1x", "::1/00", "::1/000", "::1/0000", "::1/\u0661", "::1/", "/64", "::1//64",
            "::ffff:1.2.3.4/96", "1.2.3.4/8", "::1.2.3.4/", "1:2:3:4:5:6:7:8/64%z",
            // zones: white space is only space, tab, line and form feed, vertical tab, carriage return
            "fe80::1%eth0", "fe80::1%", "%", "fe80::1%a%b", "fe80::1%a b", "fe80::1%a\u000bb", "fe80::1%a\rb",
            "fe80::1%eth0\r1234", "fe80::1%eth0\f1234", "fe80::1%eth0\u000b1234", "fe80::1%eth0 1234",
            "fe80::1%a\u0085b", "fe80::1%\u00a0", "fe80::1%\u001c", "fe80::1%\ud800", "fe80::1%\ud83d\ude00",
            "fe80::1%eth0/64", "fe80::1/64%eth0", "::1.2.3.4%eth0", "1.2.3.4%z", "::256.1.1.1%z/1"};
        List<String> seen = new ArrayList<>();
        InetAddressValidator watching = new InetAddressValidator() {
            @Override
            public boolean isValidInet4Address(String inet4Address) {
                seen.add(inet4Address);
                return super.isValidInet4Address(inet4Address);
            }
        };
        InetAddressValidator validator = InetAddressValidator.getInstance();
        for (String address : addresses) {
            seen.clear();
            boolean expected = org.vornix.kelvari.validator.twin.Dispatch.toInstances(
                    () -> org.vornix.kelvari.validator.twin.TwinInet.isValidInet6Address(watching, address));
            List<String> javaCalls = new ArrayList<>(seen);
            assertEquals(expected, validator.isValidInet6Address(address), address);
            seen.clear();
            assertEquals(expected, watching.isValidInet6Address(address), address);
            assertEquals(javaCalls, seen, address);
            for (String tail : seen) {
                boolean wholeAddress = !address.contains("/") && !address.contains("%") && !address.contains(":");
                assertEquals(wholeAddress, tail == address,
                        address + ": split hands over the address itself only where nothing is split off");
            }
        }
        seen.clear();
        String whole = new String("1.2.3.4");
        watching.isValidInet6Address(whole);
        assertEquals(1, seen.size());
        assertSame(whole, seen.get(0), "a tail that is the whole address is the address itself, as split gives it");
    }

    /**
     * IPv4 addresses are judged from their characters only while ipv4Validator
     * is exactly a RegexValidator of the one IPv4 pattern: another pattern
     * after it, or a subclass (whose match must be called), takes the calls.
     */
    @Test
    void ipv4ChecksTakeTheCallsForAnyOtherValidator() throws Exception {
        String ipv4 = Reflect.getStatic(InetAddressValidator.class, "IPV4_REGEX");
        InetAddressValidator twoPatterns = new InetAddressValidator();
        Reflect.set(twoPatterns, "ipv4Validator", new RegexValidator(ipv4, "^(\\d+)$"));
        assertTrue(twoPatterns.isValidInet4Address("7"), "the second pattern's one group");
        assertFalse(twoPatterns.isValidInet4Address("256"));
        assertTrue(twoPatterns.isValidInet4Address("1.2.3.4"));

        List<String> matched = new ArrayList<>();
        InetAddressValidator watched = new InetAddressValidator();
        Reflect.set(watched, "ipv4Validator", new RegexValidator(ipv4) {
            @Override
            public String[] match(String value) {
                matched.add(value);
                return super.match(value);
            }
        });
        assertTrue(watched.isValidInet4Address("10.0.0.1"));
        assertFalse(watched.isValidInet4Address("10.0.0.256"));
        assertEquals(List.of("10.0.0.1", "10.0.0.256"), matched);
        for (String address : new String[] {"0.0.0.0", "00.0.0.0", "255.255.255.255", "1.2.3.04", "1.2.3", ""}) {
            assertEquals(org.vornix.kelvari.validator.twin.TwinInet.isValidInet4Address(InetAddressValidator.getInstance(), address),
                    InetAddressValidator.getInstance().isValidInet4Address(address), address);
        }
    }
}
