package org.vornix.kelvari.validator.twin;

import static org.vornix.kelvari.validator.twin.Sites.element;
import static org.vornix.kelvari.validator.twin.Sites.length;
import static org.vornix.kelvari.validator.twin.Sites.nonNull;

import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.vornix.kelvari.validator.routines.RegexValidator;

/** RegexValidator's methods in plain Java, over the {@code patterns} of a given instance. */
public final class TwinRegex {
    private TwinRegex() {}

    // Read afresh at every step, as the methods do.
    private static Pattern[] patterns(RegexValidator self) {
        return Reflect.get(self, "patterns");
    }

    private static Matcher matcher(RegexValidator self, int i, String value, int line) {
        Pattern pattern = element(patterns(self), i, line);
        return nonNull(pattern, "INVOKEVIRTUAL Object npe", line).matcher(value);
    }

    public static boolean isValid(RegexValidator self, String value) {
        if (value == null) {
            return false;
        }
        for (int i = 0; i < length(patterns(self), 145); i++) {
            if (matcher(self, i, value, 146).matches()) {
                return true;
            }
        }
        return false;
    }

    public static String[] match(RegexValidator self, String value) {
        if (value == null) {
            return null;
        }
        for (int i = 0; i < length(patterns(self), 165); i++) {
            Matcher matcher = matcher(self, i, value, 166);
            if (matcher.matches()) {
                int count = matcher.groupCount();
                String[] groups = new String[count];
                for (int j = 0; j < count; j++) {
                    groups[j] = matcher.group(j + 1);
                }
                return groups;
            }
        }
        return null;
    }

    public static String validate(RegexValidator self, String value) {
        if (value == null) {
            return null;
        }
        for (int i = 0; i < length(patterns(self), 192); i++) {
            Matcher matcher = matcher(self, i, value, 193);
            if (matcher.matches()) {
                int count = matcher.groupCount();
                if (count == 1) {
                    return matcher.group(1);
                }
                StringBuilder joined = new StringBuilder();
                for (int j = 0; j < count; j++) {
                    String group = matcher.group(j + 1);
                    if (group != null) {
                        joined.append(group);
                    }
                }
                return joined.toString();
            }
        }
        return null;
    }

    public static String toString(RegexValidator self) {
        StringBuilder text = new StringBuilder();
        text.append("RegexValidator{");
        for (int i = 0; i < length(patterns(self), 220); i++) {
            if (i > 0) {
                text.append(",");
            }
            Pattern pattern = element(patterns(self), i, 224);
            text.append(nonNull(pattern, "INVOKEVIRTUAL Object npe", 224).pattern());
        }
        text.append("}");
        return text.toString();
    }

    // ---- the calls other classes make virtually ---------------------------------
    // To the twin's own method, or, under Dispatch.toInstances, to the instance's.

    static boolean callIsValid(RegexValidator self, String value) {
        return Dispatch.toInstances() ? self.isValid(value) : isValid(self, value);
    }

    static String[] callMatch(RegexValidator self, String value) {
        return Dispatch.toInstances() ? self.match(value) : match(self, value);
    }
}
