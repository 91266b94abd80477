package org.vornix.kelvari.validator.twin;

import java.util.concurrent.Callable;

/**
 * Where a twin sends the calls its Java method makes to overridable methods
 * (isValidTld inside DomainValidator.isValid, domainValidator.isValid inside
 * UrlValidator.isValidAuthority, ...): to the twin's own methods, so that a
 * twin is plain Java through and through; or, inside {@link #toInstances}, to
 * the instance, as Java's virtual call does, so that a subclass sees the very
 * calls the Java method makes. Only the call-order fuzzer switches it, from
 * one thread; the benchmark's threads merely read it.
 */
public final class Dispatch {
    private static boolean toInstances;

    private Dispatch() {}

    /** Runs a twin method whose calls to overridable methods go to the instances. */
    public static <T> T toInstances(Callable<T> twinCall) throws Exception {
        toInstances = true;
        try {
            return twinCall.call();
        } finally {
            toInstances = false;
        }
    }

    static boolean toInstances() {
        return toInstances;
    }
}
