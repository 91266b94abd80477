package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.vornix.kelvari.validator.twin.FuzzSettings;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinUrl;

/** The whole road of a URL through isValid, one validator per option set. */
class UrlValidatorTest {
    @BeforeAll
    static void loadTheTwinsTables() {
        TwinDomain.load(FuzzSettings.sourceRoot());
    }

    private static final UrlValidator PLAIN = new UrlValidator();
    private static final UrlValidator DOUBLE_SLASHES = new UrlValidator(UrlValidator.DOUBLE_SLASHES_ALLOWED);
    private static final UrlValidator NO_FRAGMENTS = new UrlValidator(UrlValidator.FRAGMENTS_FORBIDDEN);
    private static final UrlValidator ANY_SCHEME = new UrlValidator(UrlValidator.SCHEMES_UNCHECKED);
    private static final UrlValidator WITH_FILE = new UrlValidator(new String[] {"http", "file"});

    @ParameterizedTest(name = "[{index}] {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            ''                                   | false
            example.com/a                        | false
            http://example.com                   | true
            HTTP://example.com                   | true
            https://example.com/a/b;c=1          | true
            ftp://example.com/pub                | true
            gopher://example.com                 | false
            mailto:a                             | false
            http:/a                              | false
            http://example.com/a//b              | false
            http://example.com/../a              | false
            http://example.com/a/../..           | false
            http://example.com/a/..              | true
            http://example.com/a/./b             | true
            http://example.com/?q=1              | true
            http://example.com/#top              | true
            http://example.com/#                 | true
            'http://exa mple.com/'               | false
            http://example.com:80/a              | true
            http://example.com:0                 | true
            http://example.com:65535             | true
            http://example.com:65536             | false
            http://example.com:99999999999       | false
            http://example.com:                  | true
            http://example.com:80a               | false
            http://u:p@example.com:80/           | true
            http://exa_mple.com/                 | false
            http://localhost:8080/               | false
            http://example.invalidtld/           | false
            http://192.168.0.1/                  | true
            http://192.168.0.1:8080/x            | true
            http://256.168.0.1/                  | false
            http://[::1]/                        | true
            http://[::FFFF:1.2.3.4]/             | true
            http://[::1]:80/                     | true
            http://[::1]:/                       | true
            http://[::1]:99999/                  | false
            http://[::1:/                        | false
            http://b\u00fccher.de/               | true
            """)
    void plainValidator(String url, boolean valid) {
        assertEquals(valid, PLAIN.isValid(url));
    }

    // The port is read as Integer.parseInt reads it, wherever the library
    // reads the digits itself: ten or more digits must not wrap into range
    // ("4294967296" is 2^32, "4294967376" 2^32 + 80), leading zeros count for
    // nothing, and the authority's \d takes ASCII digits alone (fullwidth
    // digits are ASCII once unicodeToASCII has read them).
    @ParameterizedTest(name = "[{index}] port {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            65535                  | true
            000000080              | true
            123456789              | false
            0000000080             | true
            0000065535             | true
            0000065536             | false
            4294967296             | false
            4294967376             | false
            2147483647             | false
            2147483648             | false
            4294967295             | false
            00000000080            | true
            12345678901            | false
            18446744073709551696   | false
            \u0668\u0660           | false
            \uff18\uff10           | true
            \uff14294967376         | false
            """)
    void portsAtTheEdgesOfInt(String port, boolean valid) {
        assertEquals(valid, PLAIN.isValid("http://example.com:" + port + "/a"), port);
        assertEquals(valid, TwinUrl.isValid(PLAIN, "http://example.com:" + port + "/a"), "twin, " + port);
        assertEquals(valid, PLAIN.isValidAuthority("example.com:" + port), "authority, " + port);
        String afterAddress = "http://[::1]:" + port + "/";
        assertEquals(TwinUrl.isValid(PLAIN, afterAddress), PLAIN.isValid(afterAddress), "after an address, " + port);
    }

    @Test
    void nullIsNoUrl() {
        assertFalse(PLAIN.isValid(null));
    }

    @ParameterizedTest(name = "[{index}] {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            http://[::ffff:1.2.3.4]/             | true
            http://[64:ff9b::1.2.3.4]/           | true
            http://[::1.2.3.4294967296]/         | false
            http://[1::2::3]/                    | false
            """)
    void bracketedAddressesOfEveryForm(String url, boolean valid) {
        assertEquals(valid, PLAIN.isValid(url));
    }

    @Test
    void parserNumberFailureIsARefusalNotAnException() {
        // Java 17's java.net.URI throws NumberFormatException here; from 21 on it is
        // a URISyntaxException. Either way the validator refuses, and throws nothing.
        Class<? extends Exception> thrown = Runtime.version().feature() < 21
                ? NumberFormatException.class : java.net.URISyntaxException.class;
        assertThrows(thrown, () -> new java.net.URI("http://[::1.2.3.4294967296]/"));
        assertFalse(PLAIN.isValid("http://[::1.2.3.4294967296]/"));
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @CsvSource(delimiter = '|', textBlock = """
            http://example.com/a//b     | false | true  | false | false
            http://example.com///       | false | true  | false | false
            http://example.com//a       | false | true  | false | false
            http://example.com/../a     | false | false | false | false
            http://example.com/#top     | true  | true  | false | true
            http://example.com/#        | true  | true  | false | true
            http://example.com/?q       | true  | true  | true  | true
            mailto:a                    | false | false | false | false
            svn+ssh://example.com/r     | false | false | false | true
            a.b-c://example.com         | false | false | false | true
            """)
    void optionBits(String url, boolean plain, boolean doubleSlashes, boolean noFragments, boolean anyScheme) {
        assertEquals(plain, PLAIN.isValid(url), "no option");
        assertEquals(doubleSlashes, DOUBLE_SLASHES.isValid(url), "DOUBLE_SLASHES_ALLOWED");
        assertEquals(noFragments, NO_FRAGMENTS.isValid(url), "FRAGMENTS_FORBIDDEN");
        assertEquals(anyScheme, ANY_SCHEME.isValid(url), "SCHEMES_UNCHECKED");
    }

    @ParameterizedTest(name = "[{index}] {0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            file:///etc/hosts            | true
            file:/etc/hosts              | true
            file:///a//b/../../..        | true
            file://example.com/x         | true
            file://example.com/a//b      | false
            file://h:1/x                 | false
            file://example.com:1/x       | false
            FILE:///x                    | false
            http://example.com           | true
            https://example.com          | false
            """)
    void fileScheme(String url, boolean valid) {
        assertEquals(valid, WITH_FILE.isValid(url));
    }

    @Test
    void schemesAreMatchedWithoutRegardToCase() {
        UrlValidator upper = new UrlValidator(new String[] {"HTTP", "Svn+SSH"});
        assertTrue(upper.isValid("http://example.com"));
        assertTrue(upper.isValid("SVN+ssh://example.com"));
        assertFalse(upper.isValid("https://example.com"));
    }

    @Test
    void nullSchemeListMeansTheDefaults() {
        UrlValidator defaults = new UrlValidator((String[]) null, 0L);
        assertTrue(defaults.isValid("ftp://example.com"));
        assertFalse(defaults.isValid("file:///x"));
    }

    @Test
    void nullOrEmptySchemeIsRefused() {
        IllegalArgumentException empty = assertThrows(IllegalArgumentException.class,
                () -> new UrlValidator(new String[] {"http", ""}));
        assertEquals("Scheme 1 must not be null or empty", empty.getMessage());
        IllegalArgumentException none = assertThrows(IllegalArgumentException.class,
                () -> new UrlValidator(new String[] {null}, UrlValidator.DOUBLE_SLASHES_ALLOWED));
        assertEquals("Scheme 0 must not be null or empty", none.getMessage());
    }

    @Test
    void nullDomainValidatorIsRefused() {
        assertThrows(IllegalArgumentException.class, () -> new UrlValidator(null, null, 0L, null));
    }

    @Test
    void everyConstructorWithoutDomainValidatorSharesTheDefault() throws Exception {
        DomainValidator shared = DomainValidator.getInstance();
        List<UrlValidator> validators = List.of(new UrlValidator(), new UrlValidator(new String[] {"http"}),
                new UrlValidator(0L), new UrlValidator(new String[] {"http"}, 0L),
                new UrlValidator((RegexValidator) null, 0L), new UrlValidator(null, null, 0L));
        for (UrlValidator validator : validators) {
            assertSame(shared, read(validator, "domainValidator"));
        }
    }

    @Test
    void givenDomainValidatorJudgesHosts() {
        UrlValidator local = new UrlValidator(null, null, 0L, DomainValidator.getInstance(true));
        assertTrue(local.isValid("http://localhost:8080/"));
        assertFalse(PLAIN.isValid("http://localhost:8080/"));
    }

    @Test
    void authorityValidatorAcceptsWhatTheChecksWouldRefuse() {
        UrlValidator validator = new UrlValidator(new RegexValidator("my_host:1"), 0L);
        assertTrue(validator.isValid("http://my_host:1/"));
        assertFalse(validator.isValid("http://my_host:2/"));
        // Its refusal is no verdict: the usual checks still run.
        assertTrue(validator.isValid("http://example.com:2/"));
    }

    @Test
    void componentChecksRunInOrderAndStopAtTheFirstRefusal() {
        List<String> calls = new ArrayList<>();
        UrlValidator recording = new UrlValidator(UrlValidator.FRAGMENTS_FORBIDDEN) {
            private boolean seen(String call, boolean verdict) {
                calls.add(call);
                return verdict;
            }

            @Override
            protected boolean isValidScheme(String s) { return seen("scheme " + s, super.isValidScheme(s)); }

            @Override
            protected boolean isValidAuthority(String a) { return seen("authority " + a, super.isValidAuthority(a)); }

            @Override
            protected boolean isValidPath(String p) { return seen("path " + p, super.isValidPath(p)); }

            @Override
            protected boolean isValidQuery(String q) { return seen("query " + q, super.isValidQuery(q)); }

            @Override
            protected boolean isValidFragment(String f) { return seen("fragment " + f, super.isValidFragment(f)); }
        };
        assertFalse(recording.isValid("http://example.com/a%20b?q=%20#f"));
        assertEquals(List.of("scheme http", "authority example.com", "path /a%20b", "query q=%20", "fragment f"),
                calls);
        calls.clear();
        assertFalse(recording.isValid("gopher://example.com/"));
        assertEquals(List.of("scheme gopher"), calls);
        calls.clear();
        assertFalse(recording.isValid("http://example.com/a//b?q"));
        assertEquals(List.of("scheme http", "authority example.com", "path /a//b"), calls);
    }

    @Test
    void overriddenQueryCheckTakesEffect() {
        UrlValidator strict = new UrlValidator() {
            @Override
            protected boolean isValidQuery(String query) {
                return query == null || !query.contains("secret");
            }
        };
        assertTrue(strict.isValid("http://example.com/?ok=1"));
        assertFalse(strict.isValid("http://example.com/?secret=1"));
        assertTrue(PLAIN.isValid("http://example.com/?secret=1"));
    }

    @Test
    void overriddenCountTokenReachesThePathCheck() {
        UrlValidator blind = new UrlValidator() {
            @Override
            protected int countToken(String token, String target) {
                return 0;
            }
        };
        assertTrue(blind.isValid("http://example.com/a//b"));
    }

    @Test
    void exceptionOfAnOverrideReachesTheCaller() {
        UrlValidator throwing = new UrlValidator() {
            @Override
            protected boolean isValidPath(String path) {
                throw new IllegalStateException("path " + path);
            }
        };
        IllegalStateException e =
                assertThrows(IllegalStateException.class, () -> throwing.isValid("http://example.com/p"));
        assertEquals("path /p", e.getMessage());
    }

    @Test
    void nullAllowedSchemesFailsAtTheSetLookup() throws Exception {
        UrlValidator broken = new UrlValidator();
        write(broken, "allowedSchemes", null);
        NullPointerException e = assertThrows(NullPointerException.class, () -> broken.isValid("http://example.com"));
        assertEquals("\"INVOKEINTERFACE Boolean npe\" on 362", e.getMessage());
        // With the bit on the set is never read.
        UrlValidator unchecked = new UrlValidator(UrlValidator.SCHEMES_UNCHECKED);
        write(unchecked, "allowedSchemes", null);
        assertTrue(unchecked.isValid("http://example.com"));
    }

    @Test
    void nullDomainValidatorFailsAtTheHostCheck() throws Exception {
        UrlValidator broken = new UrlValidator();
        write(broken, "domainValidator", null);
        NullPointerException e = assertThrows(NullPointerException.class, () -> broken.isValid("http://example.com"));
        assertEquals("\"INVOKEVIRTUAL Boolean npe\" on 407", e.getMessage());
        // A bracketed address never reaches it.
        assertTrue(broken.isValid("http://[::1]/"));
    }

    @Test
    void sharedInstanceFromManyThreads() throws Exception {
        String[] urls = {"http://example.com/a", "http://example.com/a//b", "http://[::1]:80/", "ftp://192.168.0.1/",
                "http://localhost/"};
        boolean[] expected = {true, false, true, true, false};
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Boolean>> results = new ArrayList<>();
            for (int i = 0; i < 2000; i++) {
                int k = i % urls.length;
                results.add(pool.submit(() -> UrlValidator.getInstance().isValid(urls[k]) == expected[k]));
            }
            for (Future<Boolean> result : results) {
                assertTrue(result.get());
            }
        } finally {
            pool.shutdownNow();
        }
    }

    @Test
    void defaultInstanceIsShared() {
        assertSame(UrlValidator.getInstance(), UrlValidator.getInstance());
        assertTrue(UrlValidator.getInstance().isValid("https://example.com"));
    }

    static Object read(UrlValidator validator, String name) throws ReflectiveOperationException {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        return field.get(validator);
    }

    static void write(UrlValidator validator, String name, Object value) throws ReflectiveOperationException {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        field.set(validator, value);
    }
}
