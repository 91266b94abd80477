package org.vornix.kelvari.validator.routines;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/** Reaches DomainValidator's private chompLeadingDot, throwing what it throws. */
final class DomainValidatorAccess {
    private static final Method CHOMP;

    static {
        try {
            CHOMP = DomainValidator.class.getDeclaredMethod("chompLeadingDot", String.class);
            CHOMP.setAccessible(true);
        } catch (NoSuchMethodException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    private DomainValidatorAccess() {}

    static String chompLeadingDot(DomainValidator validator, String str) {
        try {
            return (String) CHOMP.invoke(validator, str);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof RuntimeException runtime) throw runtime;
            if (e.getCause() instanceof Error error) throw error;
            throw new AssertionError(e.getCause());
        } catch (IllegalAccessException e) {
            throw new AssertionError(e);
        }
    }
}
