package org.vornix.kelvari.validator.routines;

import java.lang.reflect.Method;
import org.vornix.kelvari.validator.twin.Reflect;

/** Reaches DomainValidator's private chompLeadingDot, throwing what it throws. */
final class DomainValidatorAccess {
    private static final Method CHOMP = Reflect.method(DomainValidator.class, "chompLeadingDot", String.class);

    private DomainValidatorAccess() {}

    static String chompLeadingDot(DomainValidator validator, String str) {
        return Reflect.invoke(CHOMP, validator, str);
    }
}
