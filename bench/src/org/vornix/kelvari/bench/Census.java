package org.vornix.kelvari.bench;

import java.util.Locale;
import org.vornix.kelvari.validator.routines.Workloads;

/**
 * What each workload's native call asks of the JVM, counted over its corpus
 * in a JVM started with the jni_census agent: JNI calls, calls into Java and
 * native entries per call, one tab-separated line per workload. Counts, not
 * times: the same on any machine. The twin makes none of them.
 */
public final class Census {
    private static volatile int sink;

    private Census() {}

    public static void main(String[] args) {
        for (Workloads.NativeSide side : new Workloads().nativeSides()) {
            Runnable pass = () -> {
                int hash = 0;
                for (String input : side.inputs()) {
                    Object result = side.call().apply(input);
                    hash += result == null ? 1 : result.hashCode();
                }
                sink += hash;
            };
            // The first calls resolve and cache classes and members; after
            // that every pass counts the same.
            pass.run();
            pass.run();
            JniCensus.Counts counts = JniCensus.during(pass);
            double calls = side.inputs().length;
            System.out.printf(Locale.ROOT, "%s\t%.2f\t%.2f\t%.2f%n", side.workload(), counts.jniCalls() / calls,
                    counts.callsIntoJava() / calls, counts.nativeEntries() / calls);
        }
    }
}
