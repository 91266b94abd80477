package org.vornix.kelvari.validator.routines;

/** The JNI references the process holds (see ref_census.cpp). */
public final class RefCensus {
    private RefCensus() {}

    static {
        System.load(System.getProperty("ref.census.library"));
    }

    /** JNI global references, as heap roots. */
    public static native long globalRefs();

    /** JNI local references of all threads, as heap roots. */
    public static native long localRefs();

    /** Weak global references created and not deleted since the census loaded. */
    public static native long weakGlobalRefs();

    public static native long weakGlobalRefsCreated();
}
