package org.vornix.kelvari.validator.twin;

import java.util.Arrays;
import java.util.Objects;
import java.util.concurrent.Callable;

/** What a call gave: a value, or a throwable of some class with some message. */
public final class Outcome {
    private final Object value;
    private final Throwable thrown;

    private Outcome(Object value, Throwable thrown) {
        this.value = value;
        this.thrown = thrown;
    }

    public static Outcome of(Callable<?> call) {
        try {
            return new Outcome(call.call(), null);
        } catch (Throwable t) {
            return new Outcome(null, t);
        }
    }

    public Object value() {
        return value;
    }

    public Throwable thrown() {
        return thrown;
    }

    /** Same value (arrays by content), or a throwable of the same class with the same message. */
    public boolean agrees(Outcome other) {
        if (thrown != null || other.thrown != null) {
            return thrown != null && other.thrown != null
                    && thrown.getClass() == other.thrown.getClass()
                    && Objects.equals(thrown.getMessage(), other.thrown.getMessage());
        }
        return Objects.deepEquals(value, other.value);
    }

    @Override
    public String toString() {
        if (thrown != null) {
            return "threw " + thrown.getClass().getName() + ": " + Escape.quote(thrown.getMessage());
        }
        return "returned " + describe(value);
    }

    private static String describe(Object value) {
        if (value instanceof String) {
            return Escape.quote((String) value);
        }
        if (value instanceof Object[]) {
            Object[] array = (Object[]) value;
            StringBuilder text = new StringBuilder("{");
            for (int i = 0; i < array.length; i++) {
                text.append(i > 0 ? ", " : "").append(describe(array[i]));
            }
            return text.append('}').toString();
        }
        if (value != null && value.getClass().isArray()) {
            return Arrays.deepToString(new Object[] {value});
        }
        return String.valueOf(value);
    }
}
