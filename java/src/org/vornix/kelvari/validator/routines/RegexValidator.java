package org.vornix.kelvari.validator.routines;

import java.util.regex.Pattern;

/**
 * Validates a value against an ordered list of regular expressions. A value is
 * valid when one of them matches it whole; the first that does supplies the
 * groups returned by {@link #match} and {@link #validate}.
 */
public class RegexValidator {
    static {
        native0.Loader.registerNativesForClass(7, RegexValidator.class);
        native0_special_clinit8();
    }

    private final Pattern[] patterns;

    /**
     * Makes a case-sensitive validator for one expression.
     *
     * @param regex the expression
     * @throws IllegalArgumentException if {@code regex} is null or empty
     * @throws java.util.regex.PatternSyntaxException if it is not a valid expression
     */
    public RegexValidator(String regex) {
        this(regex, true);
    }

    /**
     * Makes a validator for one expression.
     *
     * @param regex the expression
     * @param caseSensitive false to match regardless of case
     * @throws IllegalArgumentException if {@code regex} is null or empty
     * @throws java.util.regex.PatternSyntaxException if it is not a valid expression
     */
    public RegexValidator(String regex, boolean caseSensitive) {
        this(new String[] {regex}, caseSensitive);
    }

    /**
     * Makes a case-sensitive validator for several expressions, tried in order.
     *
     * @param regexs the expressions
     * @throws IllegalArgumentException if there is none, or one is null or empty
     * @throws java.util.regex.PatternSyntaxException if one is not a valid expression
     */
    public RegexValidator(String... regexs) {
        this(regexs, true);
    }

    /**
     * Makes a validator for several expressions, tried in order.
     *
     * @param regexs the expressions
     * @param caseSensitive false to match regardless of case
     * @throws IllegalArgumentException if there is none, or one is null or empty
     * @throws java.util.regex.PatternSyntaxException if one is not a valid expression
     */
    public RegexValidator(String[] regexs, boolean caseSensitive) {
        if (regexs == null || regexs.length == 0) {
            throw new IllegalArgumentException("Regular expressions are missing");
        }
        int flags = caseSensitive ? 0 : Pattern.CASE_INSENSITIVE;
        patterns = new Pattern[regexs.length];
        for (int i = 0; i < regexs.length; i++) {
            if (regexs[i] == null || regexs[i].isEmpty()) {
                throw new IllegalArgumentException("Regular expression[" + i + "] is missing");
            }
            patterns[i] = Pattern.compile(regexs[i], flags);
        }
    }

    /**
     * Decides whether one of the expressions matches the whole value.
     *
     * @param value the text to check; null is not valid
     * @return true if an expression matches all of {@code value}
     */
    public native boolean isValid(String value);

    /**
     * Returns the groups captured by the first expression that matches the
     * whole value.
     *
     * @param value the text to match; may be null
     * @return one element per group of that expression, null for a group that
     *     took no part; null if {@code value} is null or no expression matches
     */
    public native String[] match(String value);

    /**
     * Returns the groups of the first expression that matches the whole value,
     * joined into one string.
     *
     * @param value the text to match; may be null
     * @return the one group of an expression with one group, else the groups
     *     that took part, joined without separator; null if {@code value} is
     *     null or no expression matches
     */
    public native String validate(String value);

    /**
     * Describes the validator by its expressions.
     *
     * @return {@code RegexValidator{} and the expressions, separated by commas, then {@code }}
     */
    @Override
    public native String toString();

    private static native void native0_special_clinit8();
}
