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

    /** A case-sensitive validator for one expression. */
    public RegexValidator(String regex) {
        this(regex, true);
    }

    /** A validator for one expression. */
    public RegexValidator(String regex, boolean caseSensitive) {
        this(new String[] {regex}, caseSensitive);
    }

    /** A case-sensitive validator for several expressions, tried in order. */
    public RegexValidator(String... regexs) {
        this(regexs, true);
    }

    /** A validator for several expressions, tried in order. */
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

    /** Whether one of the expressions matches the whole value; false for null. */
    public native boolean isValid(String value);

    /**
     * The groups captured by the first expression that matches the whole value,
     * one element per group (null for a group that took no part); null when the
     * value is null or nothing matches.
     */
    public native String[] match(String value);

    /**
     * The single group, or the non-null groups joined, of the first expression
     * that matches the whole value; null when the value is null or nothing matches.
     */
    public native String validate(String value);

    @Override
    public native String toString();

    private static native void native0_special_clinit8();
}
