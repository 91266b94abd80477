package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.vornix.kelvari.validator.twin.Differ;
import org.vornix.kelvari.validator.twin.FuzzSettings;
import org.vornix.kelvari.validator.twin.Inputs;
import org.vornix.kelvari.validator.twin.Reflect;
import org.vornix.kelvari.validator.twin.TwinRegex;

/**
 * Every native method against its plain-Java twin on generated inputs: the
 * result, or the exception's class and message, must be the same.
 * FUZZ_COUNT sets the inputs per method, FUZZ_SEED the seed.
 */
class DifferentialFuzzTest {
    private static final long SEED = FuzzSettings.seed();
    private static final int COUNT = FuzzSettings.count(1500);

    private static Inputs inputs(long salt) {
        return new Inputs(SEED * 31 + salt, FuzzSettings.corpus());
    }

    private static void assertAgreement(Differ differ) {
        assertTrue(differ.disagreements().isEmpty(), differ::summary);
    }

    // ---- RegexValidator ---------------------------------------------------------

    private static List<RegexValidator> regexValidators() {
        List<RegexValidator> validators = new ArrayList<>();
        validators.add(new RegexValidator("^(\\d+)-(\\d+)$", "^x(y)?$", "^([a-z]+)$"));
        validators.add(new RegexValidator(new String[] {"^(\\d+)-(\\d+)$", "^X(Y)?$", "^([A-Z]+)$"}, false));
        validators.add(new RegexValidator("^abc$", "(\\w*)-(\\w*)"));
        validators.add(new RegexValidator("(a)?(b)?(c)?", "((\\w+)@)?([^:@]+)(?::(\\d*))?", ".*(\\.)"));
        validators.add(new RegexValidator("[\\p{L}.]+(\\p{L}+)", "(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})"));
        // States no constructor makes, but a subclass or reflection can.
        RegexValidator empty = new RegexValidator("x");
        Reflect.set(empty, "patterns", new Pattern[0]);
        validators.add(empty);
        RegexValidator nullArray = new RegexValidator("x");
        Reflect.set(nullArray, "patterns", null);
        validators.add(nullArray);
        RegexValidator nullElement = new RegexValidator("^a(b)$", "c");
        Reflect.<Pattern[]>get(nullElement, "patterns")[1] = null;
        validators.add(nullElement);
        return validators;
    }

    private static String describe(RegexValidator v) {
        Pattern[] patterns = Reflect.get(v, "patterns");
        return patterns == null ? "[patterns null]" : Arrays.toString(patterns);
    }

    @Test
    void regexValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(7);
        List<RegexValidator> validators = regexValidators();
        for (RegexValidator v : validators) {
            differ.check("RegexValidator.toString", describe(v), v::toString, () -> TwinRegex.toString(v));
        }
        String[] shapes = {"12-34", "x", "xy", "abc", "ABC", "12-ab", "", "abc@host:80", "1.2.3.4", "\u00e9t\u00e9.fr", "-", "a-", "-b"};
        for (int i = 0; i < COUNT; i++) {
            String value = inputs.chance(30) ? inputs.vary(inputs.pick(shapes)) : inputs.any();
            RegexValidator v = inputs.pick(validators);
            String which = describe(v);
            differ.check("RegexValidator.isValid " + which, value, () -> v.isValid(value), () -> TwinRegex.isValid(v, value));
            differ.check("RegexValidator.match " + which, value, () -> v.match(value), () -> TwinRegex.match(v, value));
            differ.check("RegexValidator.validate " + which, value, () -> v.validate(value), () -> TwinRegex.validate(v, value));
        }
        assertAgreement(differ);
    }
}
