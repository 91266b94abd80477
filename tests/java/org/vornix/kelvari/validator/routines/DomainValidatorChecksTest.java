package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.net.IDN;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Names and labels judged by the two shared validators and by fixtures built on them. */
class DomainValidatorChecksTest {
    private static final DomainValidator STRICT = DomainValidator.getInstance();
    private static final DomainValidator LOCAL = DomainValidator.getInstance(true);

    /** A validator of its own (not a shared one), so that fixtures may change its fields. */
    private static DomainValidator fresh(boolean allowLocal) {
        return new DomainValidator(allowLocal, (List<DomainValidator.Item>) null);
    }

    private static void set(Object target, String field, Object value) throws ReflectiveOperationException {
        Field f = DomainValidator.class.getDeclaredField(field);
        f.setAccessible(true);
        f.set(target, value);
    }

    private static void assertNpe(String message, int line, Runnable call) {
        NullPointerException e = assertThrows(NullPointerException.class, call::run);
        assertEquals("\"" + message + "\" on " + line, e.getMessage());
    }

    @ParameterizedTest
    @CsvSource({
        "www.example.com, true, true",
        "example.com., true, true",
        "WWW.Example.COM, true, true",
        "a.b-c.d9.museum, true, true",
        "sub.example.xn--p1ai, true, true",
        "münchen.de, true, true",
        "пример.рф, true, true",
        "example.arpa, true, true",
        "example.invalid, false, false",
        "example.local, false, false",
        "example.localhost, false, true",
        "localhost, false, true",
        "localhost., false, true",
        "machine, false, true",
        "1.2.3.4, false, false",
        "-example.com, false, false",
        "example-.com, false, false",
        "exa_mple.com, false, false",
        "example..com, false, false",
        ".example.com, false, false",
        "example.c0m, false, false",
        "'', false, false",
        "' ', false, false"})
    void isValid(String name, boolean strict, boolean withLocal) {
        assertEquals(strict, STRICT.isValid(name), "without local names");
        assertEquals(withLocal, LOCAL.isValid(name), "with local names");
    }

    @Test
    void nullIsNeitherValidNorSyntacticallyValid() {
        assertFalse(STRICT.isValid(null));
        assertFalse(LOCAL.isValid(null));
        assertFalse(STRICT.isValidDomainSyntax(null));
    }

    @Test
    void lengthLimitAppliesToTheAsciiForm() {
        String label63 = "a".repeat(63);
        String prefix = label63 + "." + label63 + "." + label63 + ".";
        String at253 = prefix + "a".repeat(57) + ".com";
        String at254 = prefix + "a".repeat(58) + ".com";
        assertEquals(253, at253.length());
        assertTrue(STRICT.isValid(at253));
        assertTrue(STRICT.isValidDomainSyntax(at253));
        assertFalse(STRICT.isValid(at254));
        assertFalse(STRICT.isValidDomainSyntax(at254));

        // Ten characters in Unicode, 35 in ASCII form.
        String label = "日本語ドメイン名例示.";
        assertTrue(STRICT.isValid(label.repeat(6) + "de"));
        String unicode = label.repeat(8) + "de";
        assertTrue(unicode.length() <= 253);
        assertTrue(IDN.toASCII(unicode).length() > 253);
        assertFalse(STRICT.isValid(unicode));
        assertFalse(STRICT.isValidDomainSyntax(unicode));
    }

    @Test
    void refusedTopLevelLabelIsFinalEvenWithLocalNames() throws ReflectiveOperationException {
        DomainValidator validator = fresh(true);
        set(validator, "hostnameRegex", new RegexValidator(".*"));
        assertFalse(validator.isValid("example.invalid"));
        assertTrue(validator.isValid("any_thing"));
    }

    @Test
    void hostNamesAreReadOnlyWithLocalNames() throws ReflectiveOperationException {
        DomainValidator strict = fresh(false);
        set(strict, "hostnameRegex", null);
        assertFalse(strict.isValid("localhost"));
        DomainValidator local = fresh(true);
        set(local, "hostnameRegex", null);
        assertTrue(local.isValid("example.com"));
        assertNpe("INVOKEVIRTUAL Boolean npe", 288, () -> local.isValid("localhost"));
        assertNpe("INVOKEVIRTUAL Boolean npe", 306, () -> local.isValidDomainSyntax("localhost"));
    }

    @Test
    void missingDomainPatternFailsAtItsSite() throws ReflectiveOperationException {
        DomainValidator validator = fresh(false);
        set(validator, "domainRegex", null);
        assertNpe("INVOKEVIRTUAL Object npe", 284, () -> validator.isValid("example.com"));
        assertNpe("INVOKEVIRTUAL Object npe", 305, () -> validator.isValidDomainSyntax("example.com"));
    }

    @ParameterizedTest
    @CsvSource({
        "example.invalid, true", "localhost, true", "localhost., true", "münchen, true",
        "a.b.c.d.e, true", "-a, false", "a..b, false", "1.2.3.4, false", "'', false", "a b, false"})
    void isValidDomainSyntaxConsultsNoTable(String name, boolean valid) {
        assertEquals(valid, STRICT.isValidDomainSyntax(name));
        assertEquals(valid, LOCAL.isValidDomainSyntax(name));
    }

    @ParameterizedTest
    @CsvSource({
        "com, true, true", "COM, true, true", ".com, true, true", ".COM, true, true", "..com, false, false",
        "arpa, true, true", "xn--90ae, true, true", "uk, true, true", "рф, true, true", "XN--P1AI, true, true",
        "localhost, false, true", "localdomain, false, true", ".localhost, false, true", "local, false, false",
        "invalid, false, false", "'', false, false", "., false, false"})
    void isValidTld(String label, boolean strict, boolean withLocal) {
        assertEquals(strict, STRICT.isValidTld(label));
        assertEquals(withLocal, LOCAL.isValidTld(label));
    }

    @ParameterizedTest
    @CsvSource({
        // label, infrastructure, generic, country code, local
        "arpa, true, false, false, false",
        "com, false, true, false, false",
        "xn--90ae, false, true, false, false",
        "de, false, false, true, false",
        "рф, false, false, true, false",
        ".xn--p1ai, false, false, true, false",
        "localhost, false, false, false, true",
        "LocalDomain, false, false, false, true",
        "local, false, false, false, false"})
    void categoryChecks(String label, boolean infrastructure, boolean generic, boolean countryCode, boolean local) {
        assertEquals(infrastructure, STRICT.isValidInfrastructureTld(label));
        assertEquals(generic, STRICT.isValidGenericTld(label));
        assertEquals(countryCode, STRICT.isValidCountryCodeTld(label));
        // The local category does not depend on allowLocal; only isValidTld asks.
        assertEquals(local, STRICT.isValidLocalTld(label));
        assertEquals(local, LOCAL.isValidLocalTld(label));
    }

    @Test
    void nullLabelFailsInTheFirstCheckThatRuns() {
        assertNpe("INVOKEVIRTUAL Object npe", 338, () -> STRICT.isValidTld(null));
        assertNpe("INVOKEVIRTUAL Object npe", 376, () -> LOCAL.isValidTld(null));
        assertNpe("INVOKEVIRTUAL Object npe", 350, () -> STRICT.isValidGenericTld(null));
        assertNpe("INVOKEVIRTUAL Object npe", 363, () -> STRICT.isValidCountryCodeTld(null));
    }

    @Test
    void overridesInSubclassesAreCalled() {
        DomainValidator onlyTest = new DomainValidator(false, (List<DomainValidator.Item>) null) {
            @Override
            public boolean isValidTld(String tld) {
                return tld.equals("test");
            }
        };
        assertTrue(onlyTest.isValid("example.test"));
        assertFalse(onlyTest.isValid("example.com"));

        List<String> asked = new ArrayList<>();
        DomainValidator recording = new DomainValidator(true, (List<DomainValidator.Item>) null) {
            @Override
            public boolean isValidLocalTld(String tld) {
                return asked.add("local") && super.isValidLocalTld(tld);
            }

            @Override
            public boolean isValidInfrastructureTld(String tld) {
                return asked.add("infrastructure") && super.isValidInfrastructureTld(tld);
            }

            @Override
            public boolean isValidGenericTld(String tld) {
                return asked.add("generic") && super.isValidGenericTld(tld);
            }

            @Override
            public boolean isValidCountryCodeTld(String tld) {
                return asked.add("country code") && super.isValidCountryCodeTld(tld);
            }
        };
        assertTrue(recording.isValidTld("de"));
        assertEquals(List.of("local", "infrastructure", "generic", "country code"), asked);
        asked.clear();
        assertTrue(recording.isValidTld("com"));
        assertEquals(List.of("local", "infrastructure", "generic"), asked);
    }

    /** A fresh validator whose domain expression is replaced, as reflection can. */
    private static DomainValidator withDomainRegex(boolean allowLocal, String regex) throws Exception {
        DomainValidator validator = new DomainValidator(allowLocal, (List<DomainValidator.Item>) null);
        Field field = DomainValidator.class.getDeclaredField("domainRegex");
        field.setAccessible(true);
        field.set(validator, new RegexValidator(regex));
        return validator;
    }

    @Test
    void aDomainExpressionWithoutGroupsFallsToTheHostNameCheck() throws Exception {
        // match gives an empty array, never an element to read
        DomainValidator strict = withDomainRegex(false, "^[a-z.]+$");
        assertFalse(strict.isValid("example.com"));
        assertFalse(strict.isValidDomainSyntax("example.com"), "the host-name check takes one label");
        assertTrue(strict.isValidDomainSyntax("intranet"));
        DomainValidator local = withDomainRegex(true, "^[a-z.]+$");
        assertTrue(local.isValid("intranet"));
        assertFalse(local.isValid("bad_host"));
        // one group: its value is the candidate top-level domain
        DomainValidator oneGroup = withDomainRegex(false, "^.*\\.([a-z]+)$");
        assertTrue(oneGroup.isValid("anything.com"));
        assertFalse(oneGroup.isValid("anything.notatld"));
    }

    @Test
    void chompLeadingDotIsPrivateSoNoSubclassCanOverrideIt() throws Exception {
        int modifiers = DomainValidator.class.getDeclaredMethod("chompLeadingDot", String.class).getModifiers();
        assertTrue(java.lang.reflect.Modifier.isPrivate(modifiers));
    }

    @ParameterizedTest
    @CsvSource({".com, com", "..com, .com", "., ''", "a., a.", "com, com", "'', ''"})
    void chompLeadingDot(String input, String expected) {
        assertEquals(expected, DomainValidatorAccess.chompLeadingDot(STRICT, input));
    }

    @Test
    void chompLeadingDotKeepsAStringWithoutDotAndRefusesNull() {
        String name = new String("example");
        assertSame(name, DomainValidatorAccess.chompLeadingDot(STRICT, name));
        assertNpe("INVOKEVIRTUAL Boolean npe", 392, () -> DomainValidatorAccess.chompLeadingDot(STRICT, null));
    }

    @Test
    void unicodeToAsciiReturnsAsciiInputItself() {
        String ascii = new String("www.example.com");
        assertSame(ascii, DomainValidator.unicodeToASCII(ascii));
        assertEquals("", DomainValidator.unicodeToASCII(""));
        assertNull(DomainValidator.unicodeToASCII(null));
    }

    @ParameterizedTest
    @CsvSource({
        "münchen.de, xn--mnchen-3ya.de",
        "пример.рф, xn--e1afmkfd.xn--p1ai",
        "例え.テスト, xn--r8jz45g.xn--zckzah",
        "MÜNCHEN.DE, xn--mnchen-3ya.DE"})
    void unicodeToAsciiConverts(String input, String expected) {
        assertEquals(expected, DomainValidator.unicodeToASCII(input));
    }

    @ParameterizedTest
    @ValueSource(strings = {".", "\u3002", "\uFF0E", "\uFF61"})
    void unicodeToAsciiKeepsATrailingFullStop(String stop) {
        assertEquals("xn--mnchen-3ya.de.", DomainValidator.unicodeToASCII("münchen.de" + stop));
    }

    @Test
    void unicodeToAsciiAddsTheTrailingDotWhenThePlatformDropsIt() throws Exception {
        Class<?> holder = Class.forName(DomainValidator.class.getName() + "$IDNBUGHOLDER");
        Field flag = holder.getDeclaredField("IDN_TOASCII_PRESERVES_TRAILING_DOTS");
        flag.setAccessible(true);
        boolean platform = flag.getBoolean(null);
        try {
            flag.setBoolean(null, false);
            for (String stop : new String[] {".", "\u3002", "\uFF0E", "\uFF61"}) {
                String input = "münchen" + stop;
                assertEquals(IDN.toASCII(input) + ".", DomainValidator.unicodeToASCII(input));
            }
            assertEquals("xn--mnchen-3ya", DomainValidator.unicodeToASCII("münchen"));
        } finally {
            flag.setBoolean(null, platform);
        }
    }

    @Test
    void unicodeToAsciiHandsBackWhatIdnRefuses() {
        String tooLong = "ü" + "a".repeat(70);
        assertThrows(IllegalArgumentException.class, () -> IDN.toASCII(tooLong));
        assertSame(tooLong, DomainValidator.unicodeToASCII(tooLong));
        assertFalse(STRICT.isValid(tooLong + ".de"));
    }

    @ParameterizedTest
    @CsvSource({"'', true", "abc, true", "\u007F, true", "\u0080, false", "aü, false", "\uFFFF, false"})
    void isOnlyAscii(String input, boolean ascii) {
        assertEquals(ascii, DomainValidator.isOnlyASCII(input));
    }

    @Test
    void isOnlyAsciiOfNullAndSurrogatesAndLongInput() {
        assertTrue(DomainValidator.isOnlyASCII(null));
        assertFalse(DomainValidator.isOnlyASCII("a\uD83D\uDE00"));
        // Long enough that references kept across passes would overflow the local frame.
        assertTrue(DomainValidator.isOnlyASCII("a".repeat(20_000)));
        assertFalse(DomainValidator.isOnlyASCII("a".repeat(20_000) + "é"));
    }

    @Test
    void arrayContainsIsAnExactBinarySearch() {
        assertFalse(DomainValidator.arrayContains(new String[0], "com"));
        assertTrue(DomainValidator.arrayContains(new String[] {"aa", "com", "net"}, "com"));
        assertFalse(DomainValidator.arrayContains(new String[] {"aa", "com", "net"}, "COM"));
        assertThrows(NullPointerException.class, () -> DomainValidator.arrayContains(null, "com"));
    }

    @Test
    void sharedValidatorsAnswerAlikeFromManyThreads() throws Exception {
        String[] names = {"www.example.com", "example.invalid", "münchen.de", "localhost", "a.b.c.xn--p1ai"};
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Integer>> results = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                results.add(pool.submit(() -> {
                    int valid = 0;
                    for (int i = 0; i < 400; i++) {
                        if (STRICT.isValid(names[i % names.length])) valid++;
                        if (LOCAL.isValid(names[i % names.length])) valid++;
                    }
                    return valid;
                }));
            }
            // Per 5 names: 3 valid without local names, 4 with.
            for (Future<Integer> result : results) assertEquals(400 / 5 * 7, result.get());
        } finally {
            pool.shutdown();
        }
    }
}
