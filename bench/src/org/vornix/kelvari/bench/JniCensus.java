package org.vornix.kelvari.bench;

import java.util.List;

/**
 * What native_library asks of the JVM while some work runs on this thread:
 * the JNI functions it calls, those of them that call into Java, and the
 * JVM's entries into its native methods. Needs the JVM started with
 * {@code -agentpath:} the jni_census library (bench/agent/jni_census.cpp),
 * which also carries these natives.
 *
 * <p>Kept out of the library's package: the agent counts the natives of that
 * package as the library's.
 */
public final class JniCensus {
    private JniCensus() {}

    /** The counts of one stretch of work. */
    public record Counts(long jniCalls, long callsIntoJava, long nativeEntries) {}

    /** Counts what the library asks of the JVM while {@code work} runs. */
    public static Counts during(Runnable work) {
        start();
        try {
            work.run();
        } finally {
            stop();
        }
        return new Counts(jniCalls(), callsIntoJava(), nativeEntries());
    }

    /**
     * Every Java method that one of the library's natives calls while {@code
     * work} runs on this thread, in order, as {@code "caller -> callee"} with
     * binary class names ({@code "org.vornix...UrlValidator.isValid -> java.net.URI.getScheme"}).
     */
    public static List<String> callsFromNatives(Runnable work) {
        trace(true);
        try {
            during(work);
        } finally {
            trace(false);
        }
        return List.of(traced());
    }

    private static native void trace(boolean on);

    private static native String[] traced();

    /** Zeroes the counters and counts from now on, entries on this thread only. */
    private static native void start();

    private static native void stop();

    private static native long jniCalls();

    private static native long callsIntoJava();

    private static native long nativeEntries();
}
