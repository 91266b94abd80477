package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.Function;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

class RegexValidatorTest {
    // Two groups, one optional group, one group: the first match decides.
    private static final RegexValidator THREE =
            new RegexValidator("^(\\d+)-(\\d+)$", "^x(y)?$", "^([a-z]+)$");

    static Stream<Arguments> threePatternCases() {
        return Stream.of(
                Arguments.of(null, false, null, null),
                Arguments.of("12-34", true, new String[] {"12", "34"}, "1234"),
                Arguments.of("abc", true, new String[] {"abc"}, "abc"),
                Arguments.of("x", true, new String[] {null}, null),
                Arguments.of("xy", true, new String[] {"y"}, "y"),
                Arguments.of("12-ab", false, null, null),
                Arguments.of("abc1", false, null, null),
                Arguments.of("", false, null, null));
    }

    @ParameterizedTest
    @MethodSource("threePatternCases")
    void firstWholeMatchDecides(String value, boolean valid, String[] groups, String joined) {
        assertEquals(valid, THREE.isValid(value));
        assertArrayEquals(groups, THREE.match(value));
        assertEquals(joined, THREE.validate(value));
    }

    @Test
    void patternWithoutGroupsGivesEmptyResults() {
        RegexValidator validator = new RegexValidator("^abc$");
        assertTrue(validator.isValid("abc"));
        assertArrayEquals(new String[0], validator.match("abc"));
        assertEquals("", validator.validate("abc"));
        assertNull(validator.match("abd"));
        assertNull(validator.validate("abd"));
    }

    @Test
    void severalGroupsSkipThoseThatTookNoPart() {
        RegexValidator validator = new RegexValidator("^(a)?(b)?(c)$");
        assertArrayEquals(new String[] {null, "b", "c"}, validator.match("bc"));
        assertEquals("bc", validator.validate("bc"));
    }

    @ParameterizedTest
    @CsvSource({"true, ABC, false", "false, ABC, true", "false, abc, true", "true, abc, true"})
    void caseSensitivityFlag(boolean caseSensitive, String value, boolean valid) {
        RegexValidator single = new RegexValidator("^([a-z]+)$", caseSensitive);
        RegexValidator list = new RegexValidator(new String[] {"^\\d+$", "^([a-z]+)$"}, caseSensitive);
        assertEquals(valid, single.isValid(value));
        assertEquals(valid, list.isValid(value));
        assertEquals(valid ? value : null, list.validate(value));
    }

    @Test
    void toStringJoinsSourcesWithoutSpaces() {
        assertEquals("RegexValidator{^(\\d+)-(\\d+)$,^x(y)?$,^([a-z]+)$}", THREE.toString());
        assertEquals("RegexValidator{^abc$}", new RegexValidator("^abc$").toString());
    }

    @Test
    void emptyPatternArrayMatchesNothing() throws Exception {
        RegexValidator validator = withPatterns(new RegexValidator("x"), new Pattern[0]);
        assertEquals("RegexValidator{}", validator.toString());
        for (String value : new String[] {"", "x", "anything"}) {
            assertFalse(validator.isValid(value));
            assertNull(validator.match(value));
            assertNull(validator.validate(value));
        }
    }

    @Test
    void patternsAreReadAtEachCall() throws Exception {
        RegexValidator validator = new RegexValidator("^(a)$");
        assertTrue(validator.isValid("a"));
        withPatterns(validator, new Pattern[] {Pattern.compile("^(b)$")});
        assertFalse(validator.isValid("a"));
        assertArrayEquals(new String[] {"b"}, validator.match("b"));
        assertEquals("RegexValidator{^(b)$}", validator.toString());
    }

    static Stream<Arguments> refusedExpressions() {
        return Stream.of(
                Arguments.of((Object) null, "Regular expressions are missing"),
                Arguments.of(new String[0], "Regular expressions are missing"),
                Arguments.of(new String[] {"a", null}, "Regular expression[1] is missing"),
                Arguments.of(new String[] {""}, "Regular expression[0] is missing"));
    }

    @ParameterizedTest
    @MethodSource("refusedExpressions")
    void missingExpressionsAreRefused(String[] regexs, String message) {
        for (boolean caseSensitive : new boolean[] {true, false}) {
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                    () -> new RegexValidator(regexs, caseSensitive));
            assertEquals(message, e.getMessage());
        }
    }

    @Test
    void missingSingleExpressionIsRefused() {
        assertEquals("Regular expression[0] is missing",
                assertThrows(IllegalArgumentException.class, () -> new RegexValidator((String) null)).getMessage());
        assertEquals("Regular expression[0] is missing",
                assertThrows(IllegalArgumentException.class, () -> new RegexValidator("", false)).getMessage());
    }

    static Stream<Arguments> failureSites() {
        Function<RegexValidator, Object> isValid = v -> v.isValid("a");
        Function<RegexValidator, Object> match = v -> v.match("a");
        Function<RegexValidator, Object> validate = v -> v.validate("a");
        Function<RegexValidator, Object> toString = RegexValidator::toString;
        Pattern[] nullElement = {Pattern.compile("^b$"), null};
        return Stream.of(
                Arguments.of(null, isValid, "\"ARRAYLENGTH npe\" on 145"),
                Arguments.of(null, match, "\"ARRAYLENGTH npe\" on 165"),
                Arguments.of(null, validate, "\"ARRAYLENGTH npe\" on 192"),
                Arguments.of(null, toString, "\"ARRAYLENGTH npe\" on 220"),
                Arguments.of(nullElement, isValid, "\"INVOKEVIRTUAL Object npe\" on 146"),
                Arguments.of(nullElement, match, "\"INVOKEVIRTUAL Object npe\" on 166"),
                Arguments.of(nullElement, validate, "\"INVOKEVIRTUAL Object npe\" on 193"),
                Arguments.of(nullElement, toString, "\"INVOKEVIRTUAL Object npe\" on 224"));
    }

    @ParameterizedTest
    @MethodSource("failureSites")
    void brokenPatternArrayRaisesAtItsSite(Pattern[] patterns, Function<RegexValidator, Object> call, String message)
            throws Exception {
        RegexValidator validator = withPatterns(new RegexValidator("x"), patterns);
        NullPointerException e = assertThrows(NullPointerException.class, () -> call.apply(validator));
        assertEquals(message, e.getMessage());
    }

    @Test
    void nullValueIsNotMatchedEvenWithBrokenPatterns() throws Exception {
        RegexValidator validator = withPatterns(new RegexValidator("x"), null);
        assertFalse(validator.isValid(null));
        assertNull(validator.match(null));
        assertNull(validator.validate(null));
    }

    @Test
    void subclassReceiverRunsTheNatives() {
        RegexValidator validator = new RegexValidator("^(\\d+)$") {
            @Override
            public String[] match(String value) {
                String[] groups = super.match(value);
                return groups == null ? new String[] {"none"} : groups;
            }
        };
        assertArrayEquals(new String[] {"42"}, validator.match("42"));
        assertArrayEquals(new String[] {"none"}, validator.match("4a"));
        assertEquals("42", validator.validate("42"));
        assertEquals("RegexValidator{^(\\d+)$}", validator.toString());
    }

    // Every loop pass makes local references; under -Xcheck:jni a pass that
    // kept them would exceed the reserved capacity long before the end.
    @Test
    void longLoopsKeepLocalReferencesBounded() {
        int count = 30_000;
        String[] regexs = new String[count];
        for (int i = 0; i < count; i++) regexs[i] = "^(v)(" + i + ")$";
        RegexValidator validator = new RegexValidator(regexs);
        String last = "v" + (count - 1);
        assertTrue(validator.isValid(last));
        assertArrayEquals(new String[] {"v", String.valueOf(count - 1)}, validator.match(last));
        assertEquals(last, validator.validate(last));
        assertNull(validator.match("w"));
        String description = validator.toString();
        assertTrue(description.startsWith("RegexValidator{^(v)(0)$,^(v)(1)$,"));
        assertTrue(description.endsWith(",^(v)(" + (count - 1) + ")$}"));
        assertEquals(count - 1, description.chars().filter(c -> c == ',').count());
    }

    @Test
    void manyGroupsKeepLocalReferencesBounded() {
        int groups = 5_000;
        RegexValidator validator = new RegexValidator("^" + "(.)".repeat(groups) + "$");
        String value = "ab".repeat(groups / 2);
        String[] matched = validator.match(value);
        assertEquals(groups, matched.length);
        assertEquals("a", matched[0]);
        assertEquals("b", matched[groups - 1]);
        assertEquals(value, validator.validate(value));
    }

    @Test
    void threadsShareOneValidator() throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Boolean>> results = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                final int seed = t;
                results.add(pool.submit(() -> {
                    for (int i = 0; i < 2_000; i++) {
                        String value = (seed + i) + "-" + i;
                        String[] groups = THREE.match(value);
                        if (groups == null || !groups[0].equals(String.valueOf(seed + i))
                                || !THREE.validate(value).equals((seed + i) + "" + i) || THREE.isValid(value + "!")) {
                            return false;
                        }
                    }
                    return true;
                }));
            }
            for (Future<Boolean> result : results) assertTrue(result.get());
        } finally {
            pool.shutdown();
        }
    }

    private static RegexValidator withPatterns(RegexValidator validator, Pattern[] patterns) throws Exception {
        Field field = RegexValidator.class.getDeclaredField("patterns");
        field.setAccessible(true);
        field.set(validator, patterns);
        return validator;
    }
}
