package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The component checks, the option-bit tests and the class-level state, one at a time. */
class UrlValidatorPartsTest {
    private static final UrlValidator PLAIN = new UrlValidator();
    private static final UrlValidator NO_FRAGMENTS = new UrlValidator(UrlValidator.FRAGMENTS_FORBIDDEN);

    // ---- authority ---------------------------------------------------------

    @ParameterizedTest(name = "[{index}] ''{0}'' -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            ''                        | false
            example.com               | true
            example.com:80            | true
            example.com:0             | true
            example.com:65535         | true
            example.com:              | true
            example.com:65536         | false
            example.com:99999999999   | false
            u:p@example.com:80        | true
            u@example.com             | true
            example.com:80a           | false
            exa_mple.com              | false
            'example.com '            | true
            ' example.com'            | false
            localhost:8080            | false
            example                   | false
            192.168.0.1               | true
            192.168.0.1:8080          | true
            192.168.0.256             | false
            [::1]                     | true
            [::1]:80                  | true
            [::1]:                    | true
            [::1]:65535               | true
            [::1]:65536               | false
            [::1]:99999               | false
            [::1]:99999999999         | false
            [::FFFF:1.2.3.4]          | true
            [::ffff:1.2.3.4]          | true
            [64:ff9b::1.2.3.4]        | true
            [FE80::A:b:C:d]           | true
            [::FFFF:1.2.3.4]:x        | false
            [::1.2.3]                 | false
            [1::2::3]                 | false
            [zz]                      | false
            []                        | false
            b\u00fccher.de            | true
            \u4f8b\u3048.jp           | true
            """)
    void authority(String authority, boolean valid) {
        assertEquals(valid, PLAIN.isValidAuthority(authority));
    }

    @ParameterizedTest
    @ValueSource(strings = {"example.com\n", "example.com\n:80", "\nexample.com"})
    void lineTerminatorDefeatsTheExpression(String authority) {
        assertFalse(PLAIN.isValidAuthority(authority));
    }

    @Test
    void nullAuthorityIsRefused() {
        assertFalse(PLAIN.isValidAuthority(null));
    }

    @Test
    void authorityValidatorSeesTheUnconvertedText() {
        UrlValidator validator = new UrlValidator(new RegexValidator("my_host:1", "b\u00fccher"), 0L);
        assertTrue(validator.isValidAuthority("my_host:1"));
        assertTrue(validator.isValidAuthority("b\u00fccher"));
        // Refused by it, the usual steps decide: "_" ends the host, so the rest is not blank.
        assertFalse(validator.isValidAuthority("my_host:2"));
        assertTrue(validator.isValidAuthority("example.com:2"));
    }

    // ---- path, query, fragment -------------------------------------------------

    @ParameterizedTest(name = "[{index}] ''{0}'' -> {1}, {2}")
    @CsvSource(delimiter = '|', textBlock = """
            ''             | true  | true
            /              | true  | true
            /a/b;c=1       | true  | true
            /a/%20b~*()$   | true  | true
            a/b            | false | false
            /a b           | false | false
            /a/b#c         | false | false
            /a//b          | false | true
            //             | false | true
            /../a          | false | false
            /a/../..       | false | false
            /..            | false | false
            /a/..          | true  | true
            /a/../b        | true  | true
            /..a           | true  | true
            /a/b/../../../ | false | false
            """)
    void path(String path, boolean plain, boolean doubleSlashes) {
        assertEquals(plain, PLAIN.isValidPath(path));
        assertEquals(doubleSlashes, new UrlValidator(UrlValidator.DOUBLE_SLASHES_ALLOWED).isValidPath(path));
    }

    @Test
    void nullPathIsRefused() {
        assertFalse(PLAIN.isValidPath(null));
    }

    @ParameterizedTest(name = "[{index}] ''{0}'' -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            ''          | true
            q=1&r=%20   | true
            'a b'       | false
            a\tb        | false
            a\u00a0b    | true
            """)
    void query(String query, boolean valid) {
        assertEquals(valid, PLAIN.isValidQuery(query));
    }

    @Test
    void nullQueryIsAccepted() {
        assertTrue(PLAIN.isValidQuery(null));
    }

    @Test
    void fragmentIsJudgedOnlyByTheOption() {
        assertTrue(PLAIN.isValidFragment(null));
        assertTrue(PLAIN.isValidFragment(""));
        assertTrue(PLAIN.isValidFragment("any thing"));
        assertTrue(NO_FRAGMENTS.isValidFragment(null));
        assertFalse(NO_FRAGMENTS.isValidFragment(""));
        assertFalse(NO_FRAGMENTS.isValidFragment("top"));
    }

    // ---- countToken --------------------------------------------------------

    @ParameterizedTest(name = "[{index}] ''{0}'' in ''{1}'' -> {2}")
    @CsvSource({"//, '', 0", "//, /a//b, 1", "//, ///, 2", "//, ////, 3", "//, /a/b, 0", "a, banana, 3",
            "ana, banana, 2", "banana, ban, 0"})
    void countToken(String token, String target, int count) {
        assertEquals(count, PLAIN.countToken(token, target));
    }

    @Test
    void countTokenOverALongTarget() {
        // Every pass of the loop makes a call; -Xcheck:jni watches the local references.
        assertEquals(199_999, PLAIN.countToken("//", "/".repeat(200_000)));
    }

    @Test
    void emptyTokenIsRefused() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> PLAIN.countToken("", "/a"));
        assertEquals("token must not be empty", e.getMessage());
    }

    @Test
    void nullTargetFailsAtTheSearch() {
        NullPointerException e = assertThrows(NullPointerException.class, () -> PLAIN.countToken("//", null));
        assertEquals("\"INVOKEVIRTUAL Int npe\" on 506", e.getMessage());
    }

    @Test
    void nullTokenIsLeftToTheSearch() {
        assertThrows(NullPointerException.class, () -> PLAIN.countToken(null, "/a"));
    }

    // ---- isOn and isOff ----------------------------------------------------

    @ParameterizedTest(name = "[{index}] isOn({0}, {1}) = {2}")
    @CsvSource({"1, 3, true", "4, 3, false", "0, 3, false", "0, -1, false", "2, 2, true",
            "-9223372036854775808, -9223372036854775808, false", "-9223372036854775807, 1, true"})
    void staticIsOn(long flag, long options, boolean on) throws Exception {
        Method isOn = UrlValidator.class.getDeclaredMethod("isOn", long.class, long.class);
        isOn.setAccessible(true);
        assertEquals(on, isOn.invoke(null, flag, options));
        assertEquals(on, isOn.invoke(null, options, flag));
    }

    @ParameterizedTest(name = "[{index}] options {0}, flag {1}: on {2}, off {3}")
    @CsvSource({"3, 1, true, false", "3, 4, false, true", "0, 1, false, true", "7, 0, false, true",
            "-1, 0, false, true", "-9223372036854775808, -9223372036854775808, false, false",
            "-9223372036854775808, 4611686018427387904, false, true",
            "4611686018427387904, 4611686018427387904, true, false", "-1, 5, true, false"})
    void instanceIsOnAndIsOff(long options, long flag, boolean on, boolean off) throws Exception {
        UrlValidator validator = new UrlValidator(null, null, options);
        Method isOn = UrlValidator.class.getDeclaredMethod("isOn", long.class);
        Method isOff = UrlValidator.class.getDeclaredMethod("isOff", long.class);
        isOn.setAccessible(true);
        isOff.setAccessible(true);
        assertEquals(on, isOn.invoke(validator, flag));
        assertEquals(off, isOff.invoke(validator, flag));
    }

    @Test
    void everyBitBelowTheSignIsOnOrOff() throws Exception {
        UrlValidator validator = new UrlValidator(null, null, 0x5555_5555_5555_5555L);
        Method isOn = UrlValidator.class.getDeclaredMethod("isOn", long.class);
        Method isOff = UrlValidator.class.getDeclaredMethod("isOff", long.class);
        isOn.setAccessible(true);
        isOff.setAccessible(true);
        for (int bit = 0; bit < 63; bit++) {
            long flag = 1L << bit;
            boolean set = (bit & 1) == 0;
            assertEquals(set, isOn.invoke(validator, flag), "bit " + bit);
            assertEquals(!set, isOff.invoke(validator, flag), "bit " + bit);
        }
    }

    // ---- class-level state -------------------------------------------------

    @Test
    void getInstanceReturnsTheDefaultValidator() throws Exception {
        Object field = readStatic("DEFAULT_URL_VALIDATOR");
        assertSame(field, UrlValidator.getInstance());
        assertSame(field, UrlValidator.getInstance());
    }

    @Test
    void defaultSchemes() throws Exception {
        assertArrayEquals(new String[] {"http", "https", "ftp"}, (String[]) readStatic("DEFAULT_SCHEMES"));
    }

    @Test
    void patternsAreCompiledFromTheirExpressions() throws Exception {
        assertEquals("^\\p{Alpha}[\\p{Alnum}\\+\\-\\.]*", pattern("SCHEME_PATTERN").pattern());
        assertEquals("(?:\\[([0-9a-fA-F:.]+)\\]|(?:(?:[a-zA-Z0-9%-._~!$&'()*+,;=]+(?::[a-zA-Z0-9%-._~!$&'()*+,;=]*)?@)?"
                + "([\\p{Alnum}\\-\\.]*)))(?::(\\d*))?(.*)?", pattern("AUTHORITY_PATTERN").pattern());
        assertEquals("^(/[-\\w:@&?=+,.!/~*'%$_;\\(\\)]*)?$", pattern("PATH_PATTERN").pattern());
        assertEquals("^(\\S*)$", pattern("QUERY_PATTERN").pattern());
        for (String name : new String[] {"SCHEME_PATTERN", "AUTHORITY_PATTERN", "PATH_PATTERN", "QUERY_PATTERN"}) {
            assertEquals(0, pattern(name).flags(), name);
        }
    }

    @ParameterizedTest(name = "[{index}] ''{0}'' -> {1}")
    @CsvSource({"h, true", "svn+ssh, true", "a.b-c, true", "1http, false", "+a, false", "'', false",
            "http:, false"})
    void schemePattern(String scheme, boolean matches) throws Exception {
        assertEquals(matches, pattern("SCHEME_PATTERN").matcher(scheme).matches());
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @CsvSource(delimiter = '|', nullValues = "null", textBlock = """
            u:p@a.b:8080/x   | null         | a.b  | 8080 | /x
            [::1]:80         | ::1          | null | 80   | ''
            a_b.c            | null         | a    | null | _b.c
            [::ffff:1.2.3.4] | ::ffff:1.2.3.4 | null | null | ''
            [zz]             | null         | ''   | null | [zz]
            """)
    void authorityGroups(String authority, String address, String host, String port, String rest) throws Exception {
        Matcher matcher = pattern("AUTHORITY_PATTERN").matcher(authority);
        assertTrue(matcher.matches());
        assertEquals(address, matcher.group(1));
        assertEquals(host, matcher.group(2));
        assertEquals(port, matcher.group(3));
        assertEquals(rest, matcher.group(4));
    }

    @Test
    void constantsOfTheOptionBits() {
        assertEquals(1L, UrlValidator.SCHEMES_UNCHECKED);
        assertEquals(2L, UrlValidator.DOUBLE_SLASHES_ALLOWED);
        assertEquals(4L, UrlValidator.FRAGMENTS_FORBIDDEN);
    }

    @Test
    void schemeCheckDirectly() throws Exception {
        assertFalse(PLAIN.isValidScheme(null));
        assertTrue(PLAIN.isValidScheme("HTTPS"));
        assertFalse(PLAIN.isValidScheme("gopher"));
        assertFalse(PLAIN.isValidScheme("1http"));
        UrlValidator unchecked = new UrlValidator(UrlValidator.SCHEMES_UNCHECKED);
        assertTrue(unchecked.isValidScheme("gopher"));
        assertFalse(unchecked.isValidScheme("1http"));
    }

    private static Object readStatic(String name) throws ReflectiveOperationException {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        return field.get(null);
    }

    private static Pattern pattern(String name) throws ReflectiveOperationException {
        return (Pattern) readStatic(name);
    }
}
