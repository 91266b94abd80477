package org.vornix.kelvari.validator.twin;

/**
 * The checks the library makes before an operation on a reference: a null
 * receiver, object or array becomes a NullPointerException whose message names
 * the operation and its source line.
 */
final class Sites {
    private Sites() {}

    static NullPointerException npe(String operation, int line) {
        return new NullPointerException("\"" + operation + "\" on " + line);
    }

    static <T> T nonNull(T value, String operation, int line) {
        if (value == null) {
            throw npe(operation, line);
        }
        return value;
    }

    static int length(Object[] array, int line) {
        return nonNull(array, "ARRAYLENGTH npe", line).length;
    }

    static <T> T element(T[] array, int index, int line) {
        return nonNull(array, "AALOAD npe", line)[index];
    }
}
