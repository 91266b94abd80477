package org.vornix.kelvari.bench;

import java.nio.file.Path;
import java.util.regex.Pattern;

/**
 * Floors measured natively: for a workload, only the JNI work that any native
 * body doing it must do (bench/floor/floors.cpp). Needs the system property
 * {@code bench.floors}, the path of that library.
 */
public final class Floors {
    static {
        System.load(Path.of(System.getProperty("bench.floors")).toAbsolutePath().toString());
        prepare();
    }

    private Floors() {}

    /** A String in, its characters read, the same String out. */
    public static native String readString(String text);

    /** RegexValidator.match's calls into Java, on the patterns given. */
    public static native String[] match(Pattern[] patterns, String value);

    /**
     * DomainValidator.isValidTld's reads: the validator's class, allowLocal,
     * the label, each table field checked and its array's identity, the
     * override arrays; after {@link #prepareTld} with the validator's class.
     */
    public static native boolean isValidTld(Object validator, String label);

    /** Takes the class's four tables (searched on copies) and its fields. */
    public static native void prepareTld(Class<?> validator);

    private static native void prepare();
}
