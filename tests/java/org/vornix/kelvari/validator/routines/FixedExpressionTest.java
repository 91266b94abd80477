package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.vornix.kelvari.validator.twin.Reflect;

/**
 * The scheme, path and query expressions, and the domain-name, host-name and
 * IPv4 expressions of the validators' own RegexValidators, are matched
 * natively only while the Pattern in hand is exactly the library's own; a
 * pattern that looks the same but has a flag, or another text, is matched by
 * java.util.regex. Runs in a JVM of its own: it replaces pattern fields.
 */
class FixedExpressionTest {
    private static final String[] SCHEMES = {"http", "h2", "a+b-c.d", "2http", "", "\u00e9x", "x\u00e9", "HTTP",
        "h t", "\u0130"};
    private static final String[] PATHS = {"", "/", "/a/b", "a/b", "/a b", "/a\n", "/\u00e9", "/(x);$~*'%",
        "/a?b", "/a/./b"};
    private static final String[] QUERIES = {"", "a=b", "a b", "a\tb", "a\u0085b", "a\u00a0b", "a\nb", "\n"};

    private static Object swap(String name, Pattern replacement) throws Exception {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        Object original = field.get(null);
        field.set(null, replacement);
        return original;
    }

    private static void restore(String name, Object original) throws Exception {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        field.set(null, original);
    }

    private static Pattern current(String name) throws Exception {
        Field field = UrlValidator.class.getDeclaredField(name);
        field.setAccessible(true);
        return (Pattern) field.get(null);
    }

    /** What each check answers, against what the pattern in the field answers in Java. */
    private static void assertAgreesWithJava(String field, String[] inputs, java.util.function.Predicate<String> check)
            throws Exception {
        Pattern pattern = current(field);
        for (String input : inputs) {
            assertEquals(pattern.matcher(input).matches(), check.test(input),
                    field + " /" + pattern.pattern() + "/ flags " + pattern.flags() + " on " + input);
        }
    }

    @Test
    void theLibrarysOwnPatternsAndLookAlikes() throws Exception {
        UrlValidator anyScheme = new UrlValidator(UrlValidator.SCHEMES_UNCHECKED);
        UrlValidator validator = new UrlValidator();
        assertAgreesWithJava("SCHEME_PATTERN", SCHEMES, anyScheme::isValidScheme);
        assertAgreesWithJava("PATH_PATTERN", PATHS, validator::isValidPath);
        assertAgreesWithJava("QUERY_PATTERN", QUERIES, validator::isValidQuery);

        // LONGER: the library's text with more after it, which any input matches.
        String[][] lookAlikes = {{"SCHEME_PATTERN", "UNICODE"}, {"PATH_PATTERN", "UNICODE"},
            {"QUERY_PATTERN", "UNICODE"}, {"QUERY_PATTERN", "OTHER"}, {"SCHEME_PATTERN", "LONGER"},
            {"PATH_PATTERN", "LONGER"}, {"QUERY_PATTERN", "LONGER"}};
        for (String[] lookAlike : lookAlikes) {
            Pattern own = current(lookAlike[0]);
            Pattern replacement = switch (lookAlike[1]) {
                case "UNICODE" -> Pattern.compile(own.pattern(), Pattern.UNICODE_CHARACTER_CLASS);
                case "LONGER" -> Pattern.compile(own.pattern() + "|(?s:.*)");
                default -> Pattern.compile("^(.*)$");
            };
            Object original = swap(lookAlike[0], replacement);
            try {
                assertAgreesWithJava("SCHEME_PATTERN", SCHEMES, anyScheme::isValidScheme);
                assertAgreesWithJava("PATH_PATTERN", PATHS, validator::isValidPath);
                assertAgreesWithJava("QUERY_PATTERN", QUERIES, validator::isValidQuery);
            } finally {
                restore(lookAlike[0], original);
            }
        }
    }

    private static final String[] NAMES = {"a.com", "a.com.", "a.COM", "A.b", "a..com", ".a.com", "a.com..", "-a.com",
        "a-.com", "a--b.com", "a.c-m", "a.c-", "a.1com", "1.2.3.4", "a.b.c.d.e.org", "a_b.com", "a.b\n", "a.b\r\n",
        "xn--bcher-kva.de", "localhost", "localhost.", "a", "", ".", "..", "a.", "a.b.", "a.b.c",
        "x".repeat(63) + ".com", "x".repeat(64) + ".com", "a." + "y".repeat(63), "a." + "y".repeat(64),
        "a b.com", "a.co\u0000m", "a.\u0441om", "1a.b2", "a.b-c.d"};
    private static final String[] ADDRESSES = {"1.2.3.4", "0.0.0.0", "255.255.255.255", "256.1.1.1", "01.2.3.4",
        "1.2.3", "1.2.3.4.", ".1.2.3.4", "1..2.3", "1234.1.1.1", "1.2.3.4\n", "\u0661.2.3.4", "1.2.3.\uff14",
        "a.b.c.d", "", "1.2.3.4.5", " 1.2.3.4", "001.002.003.004", "9.99.999.9"};

    /**
     * isValid and isValidDomainSyntax as Java computes them from the
     * expressions: group 1 of a domain-name match (through isValidTld), else
     * the host-name expression.
     */
    private static void assertDomainsAgreeWithJava(DomainValidator validator, boolean allowLocal) {
        Pattern domain = Pattern.compile(DomainValidator.DOMAIN_NAME_REGEX);
        Pattern host = Pattern.compile(DomainValidator.HOST_NAME_REGEX);
        for (String name : NAMES) {
            String ascii = DomainValidator.unicodeToASCII(name);
            java.util.regex.Matcher matcher = domain.matcher(ascii);
            boolean dotted = ascii.length() <= 253 && matcher.matches();
            boolean hostName = ascii.length() <= 253 && host.matcher(ascii).matches();
            assertEquals(dotted || hostName, validator.isValidDomainSyntax(name), "syntax of " + name);
            boolean valid = dotted ? validator.isValidTld(matcher.group(1)) : allowLocal && hostName;
            assertEquals(valid, validator.isValid(name), "validity of " + name);
        }
    }

    /** isValidInet4Address as Java computes it from the expression's groups. */
    private static void assertAddressesAgreeWithJava(InetAddressValidator validator) {
        for (String address : ADDRESSES) {
            java.util.regex.Matcher matcher = Pattern.compile(Reflect.<String>getStatic(InetAddressValidator.class,
                    "IPV4_REGEX")).matcher(address);
            boolean valid = matcher.matches();
            for (int group = 1; valid && group <= 4; group++) {
                String segment = matcher.group(group);
                valid = Integer.parseInt(segment) <= 255 && !(segment.length() > 1 && segment.startsWith("0"));
            }
            assertEquals(valid, validator.isValidInet4Address(address), address);
        }
    }

    @Test
    void theValidatorsOwnExpressionsGiveJavasGroups() {
        assertDomainsAgreeWithJava(DomainValidator.getInstance(), false);
        assertDomainsAgreeWithJava(DomainValidator.getInstance(true), true);
        assertAddressesAgreeWithJava(InetAddressValidator.getInstance());
        String[] groups = new RegexValidator(DomainValidator.DOMAIN_NAME_REGEX).match("www.Example.ORG.");
        assertEquals(List.of("ORG"), Arrays.asList(groups), "a plain RegexValidator of the same expression");
    }

    /**
     * A validator whose pattern differs only in a flag (\d reaches beyond
     * ASCII under UNICODE_CHARACTER_CLASS; LITERAL matches the text itself)
     * or in its text gets java.util.regex's answers.
     */
    @Test
    void lookAlikePatternsGoToJavaUtilRegex() throws Exception {
        InetAddressValidator inet = new InetAddressValidator();
        RegexValidator ipv4 = Reflect.get(inet, "ipv4Validator");
        Pattern[] patterns = Reflect.get(ipv4, "patterns");
        patterns[0] = Pattern.compile(patterns[0].pattern(), Pattern.UNICODE_CHARACTER_CLASS);
        assertTrue(inet.isValidInet4Address("\u0661.2.3.4"), "Java reads the Arabic-Indic one as 1");
        assertFalse(InetAddressValidator.getInstance().isValidInet4Address("\u0661.2.3.4"));

        DomainValidator domains = new DomainValidator(false, (List<DomainValidator.Item>) null);
        RegexValidator domainRegex = Reflect.get(domains, "domainRegex");
        Pattern[] domainPatterns = Reflect.get(domainRegex, "patterns");
        domainPatterns[0] = Pattern.compile(domainPatterns[0].pattern(), Pattern.LITERAL);
        assertFalse(domains.isValidDomainSyntax("a.com"), "taken literally, the expression matches only itself");
        assertEquals(0, domainRegex.match(DomainValidator.DOMAIN_NAME_REGEX).length, "it has no groups then");
        assertTrue(DomainValidator.getInstance().isValidDomainSyntax("a.com"));
        domainPatterns[0] = Pattern.compile(DomainValidator.DOMAIN_NAME_REGEX.replace("{0,61}", "{0,1}"));
        assertFalse(domains.isValidDomainSyntax("a.abcd"), "another text: top labels of three at most");
        assertTrue(domains.isValidDomainSyntax("a.abc"));
    }

    private static final String[] AUTHORITIES = {"example.com", "example.com:80", "example.com:", "example.com:8x",
        "user@example.com", "user:pw@example.com:8080", "user:@example.com", ":pw@example.com", "@example.com",
        "a@b@c.com", "[::1]", "[::1]:8080", "[::1]x", "[]", "[::g]", "[1:2:3:4:5:6:7:8]:", "[::1", "::1]",
        "1.2.3.4", "1.2.3.4:65535", "1.2.3.4:65536", "exa mple.com", "example.com\n", "example.com\u2028",
        "ex\rample.com", "", ":", ":80", "example.com:80 ", "example.com: 80", "%41.com", "a_b.com",
        "user%20name@example.com", "u!$&'()*+,;=@h.com", "h.com:80/path", "\u00e9xample.com", "xn--exmple-cua.com",
        "localhost", "localhost:8080", "[::ffff:1.2.3.4]", "h.com:0080", "h.com:-1", "[a:b]:1:2"};

    /**
     * The authority expression, matched natively with its four groups,
     * against the same expression with a flag that changes nothing
     * (UNICODE_CASE without CASE_INSENSITIVE), which java.util.regex matches.
     */
    @Test
    void authoritiesAgreeWithJavaUtilRegex() throws Exception {
        UrlValidator validator = new UrlValidator();
        boolean[] native_ = new boolean[AUTHORITIES.length];
        for (int i = 0; i < AUTHORITIES.length; i++) native_[i] = validator.isValidAuthority(AUTHORITIES[i]);
        Pattern own = current("AUTHORITY_PATTERN");
        Object original = swap("AUTHORITY_PATTERN", Pattern.compile(own.pattern(), Pattern.UNICODE_CASE));
        try {
            for (int i = 0; i < AUTHORITIES.length; i++) {
                assertEquals(validator.isValidAuthority(AUTHORITIES[i]), native_[i], AUTHORITIES[i]);
            }
        } finally {
            restore("AUTHORITY_PATTERN", original);
        }
    }
}
