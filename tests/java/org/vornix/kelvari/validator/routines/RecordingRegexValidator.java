package org.vornix.kelvari.validator.routines;

import java.util.regex.Pattern;
import org.vornix.kelvari.validator.twin.Reflect;

/** Logs each call of its overridable methods, then does what RegexValidator does. */
class RecordingRegexValidator extends RegexValidator {
    private final CallLog log;
    private final String role;

    RecordingRegexValidator(CallLog log, String role, String... regexs) {
        super(regexs);
        this.log = log;
        this.role = role;
    }

    /** One with the very patterns of another (those of a validator's own fields, or an odd array). */
    static RecordingRegexValidator copyOf(CallLog log, String role, RegexValidator original) {
        RecordingRegexValidator copy = new RecordingRegexValidator(log, role, "placeholder");
        Reflect.set(copy, "patterns", Reflect.<Pattern[]>get(original, "patterns"));
        return copy;
    }

    @Override
    public boolean isValid(String value) {
        log.add(role, "isValid", value);
        return super.isValid(value);
    }

    @Override
    public String[] match(String value) {
        log.add(role, "match", value);
        return super.match(value);
    }

    @Override
    public String validate(String value) {
        log.add(role, "validate", value);
        return super.validate(value);
    }

    @Override
    public String toString() {
        log.add(role, "toString");
        return super.toString();
    }
}
