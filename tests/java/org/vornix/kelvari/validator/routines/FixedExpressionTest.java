package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.lang.reflect.Field;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * The scheme, path and query expressions are matched natively only while the
 * Pattern in hand is exactly the library's own; a pattern that looks the same
 * but has a flag, or another text, is matched by java.util.regex. Runs in a
 * JVM of its own: it replaces the pattern fields.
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

        String[][] lookAlikes = {{"SCHEME_PATTERN", "UNICODE"}, {"PATH_PATTERN", "UNICODE"},
            {"QUERY_PATTERN", "UNICODE"}, {"QUERY_PATTERN", "OTHER"}};
        for (String[] lookAlike : lookAlikes) {
            Pattern own = current(lookAlike[0]);
            Pattern replacement = lookAlike[1].equals("UNICODE")
                    ? Pattern.compile(own.pattern(), Pattern.UNICODE_CHARACTER_CLASS)
                    : Pattern.compile("^(.*)$");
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
}
