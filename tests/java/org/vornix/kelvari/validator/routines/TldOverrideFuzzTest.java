package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;
import org.vornix.kelvari.validator.twin.Differ;
import org.vornix.kelvari.validator.twin.Escape;
import org.vornix.kelvari.validator.twin.FuzzSettings;
import org.vornix.kelvari.validator.twin.FuzzSetup;
import org.vornix.kelvari.validator.twin.Inputs;
import org.vornix.kelvari.validator.twin.Outcome;
import org.vornix.kelvari.validator.twin.Reflect;
import org.vornix.kelvari.validator.twin.TwinDomain;

/**
 * The class-level TLD overrides against the twin's: random sequences of
 * updateTLDOverride and getTLDEntries while no getInstance has run, validators
 * built over the changed arrays, then the first getInstance and the refusals
 * after it. A JVM of its own, since nothing may call getInstance before.
 */
@ExtendWith(FuzzSetup.class)
class TldOverrideFuzzTest {
    private static final long SEED = FuzzSettings.seed();
    private static final int COUNT = FuzzSettings.count(1500);

    private static String[] labels(Inputs inputs) {
        if (inputs.chance(2)) {
            return null;
        }
        String[] labels = new String[inputs.between(0, 5)];
        for (int i = 0; i < labels.length; i++) {
            switch (inputs.between(0, 9)) {
                case 0: labels[i] = inputs.chance(20) ? null : "I"; break;
                case 1: labels[i] = i > 0 ? labels[i - 1] : "com"; break;
                case 2: labels[i] = inputs.pick(new String[] {"\u0130", "STRASSE", "\u212a", "Xn--P1AI", "LOCAL", "Com"}); break;
                default: labels[i] = inputs.tld();
            }
        }
        return labels;
    }

    private static String describe(ArrayType type, String[] labels) {
        StringBuilder text = new StringBuilder(String.valueOf(type)).append(", ");
        if (labels == null) {
            return text.append("null").toString();
        }
        text.append('{');
        for (int i = 0; i < labels.length; i++) {
            text.append(i > 0 ? ", " : "").append(Escape.quote(labels[i]));
        }
        return text.append('}').toString();
    }

    /** What a new validator shows of itself: allowLocal and its six override arrays. */
    private static Object[] shape(DomainValidator v) {
        List<Object> parts = new ArrayList<>();
        parts.add(v.getClass());
        parts.add(v.isAllowLocal());
        for (ArrayType type : TwinDomain.values()) {
            parts.add(Outcome.of(() -> v.getOverrides(type)).value());
        }
        return parts.toArray();
    }

    @Test
    void overridesUntilFirstGetInstance() {
        assertFalse(Reflect.<Boolean>getStatic(DomainValidator.class, "inUse"), "no getInstance may have run yet");
        Differ differ = new Differ(SEED);
        Inputs inputs = new Inputs(SEED * 31 + 29, FuzzSettings.corpus());
        inputs.addTlds(TwinDomain.genericTlds());
        ArrayType[] types = TwinDomain.values();
        for (int i = 0; i < COUNT; i++) {
            ArrayType type = inputs.chance(3) ? null : inputs.pick(types);
            if (inputs.chance(60)) {
                String[] labels = labels(inputs);
                String[] before = labels == null ? null : labels.clone();
                differ.check("DomainValidator.updateTLDOverride", describe(type, labels),
                        Outcome.of(() -> { DomainValidator.updateTLDOverride(type, labels); return null; }),
                        Outcome.of(() -> { TwinDomain.updateTLDOverride(type, before); return null; }));
                differ.check("DomainValidator.updateTLDOverride leaves its argument", describe(type, labels),
                        Outcome.of(() -> labels), Outcome.of(() -> before));
            }
            differ.check("DomainValidator.getTLDEntries", String.valueOf(type),
                    () -> DomainValidator.getTLDEntries(type), () -> TwinDomain.getTLDEntries(type));
            if (i % 10 == 0) {
                // a validator built now starts from the class-level arrays
                DomainValidator v = new DomainValidator(inputs.chance(50), (List<Item>) null);
                for (int j = 0; j < 10; j++) {
                    String tld = inputs.chance(50) ? inputs.tld() : firstOf(inputs, DomainValidator.getTLDEntries(inputs.pick(types)));
                    differ.check("DomainValidator.isValidTld [allowLocal " + v.isAllowLocal() + "]", tld,
                            () -> v.isValidTld(tld), () -> TwinDomain.isValidTld(v, tld));
                    String name = "example." + tld;
                    differ.check("DomainValidator.isValid [allowLocal " + v.isAllowLocal() + "]", name,
                            () -> v.isValid(name), () -> TwinDomain.isValid(v, name));
                }
            }
        }

        List<Item> items = List.of(new Item(ArrayType.GENERIC_PLUS, "Zz"), new Item(ArrayType.LOCAL_MINUS, "localhost"));
        differ.check("DomainValidator.getInstance(true, items)", "", () -> shape(DomainValidator.getInstance(true, items)),
                () -> { TwinDomain.markInUse(); return shape(new DomainValidator(true, items)); });
        assertTrue(Reflect.<Boolean>getStatic(DomainValidator.class, "inUse"));
        differ.check("DomainValidator.getInstance()", "", () -> DomainValidator.getInstance(), () -> TwinDomain.getInstance(false));
        for (ArrayType type : types) {
            differ.check("DomainValidator.updateTLDOverride, in use", type.name(),
                    () -> { DomainValidator.updateTLDOverride(type, new String[] {"x"}); return null; },
                    () -> { TwinDomain.updateTLDOverride(type, new String[] {"x"}); return null; });
            differ.check("DomainValidator.getTLDEntries, in use", type.name(),
                    () -> DomainValidator.getTLDEntries(type), () -> TwinDomain.getTLDEntries(type));
        }
        differ.printTally();
        assertTrue(differ.disagreements().isEmpty(), differ::summary);
        // The least shares (true, false, null, value, thrown; in percent), about
        // a quarter of what the default seed gives.
        differ.assertSpread(Differ.leastShares(
                new Object[] {"DomainValidator.getTLDEntries", 0, 0, 0, 24, 0.7},
                new Object[] {"DomainValidator.isValid", 12, 12, 0, 0, 0},
                new Object[] {"DomainValidator.isValidTld", 12, 12, 0, 0, 0.4},
                new Object[] {"DomainValidator.updateTLDOverride", 0, 0, 6, 12, 6}));
        inputs.assertEveryCaseDrawn();
    }

    private static String firstOf(Inputs inputs, String[] labels) {
        return labels.length == 0 ? "" : inputs.pick(labels);
    }
}
