package org.vornix.kelvari.validator.routines;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;

/**
 * From a cold JVM, eight threads make their validators and call every entry
 * point at once, so that class initialisation and every cache fill race; each
 * thread's outcomes must equal those of one thread alone afterwards.
 */
public final class ThreadStress {
    private static final int THREADS = 8;

    public static void main(String[] args) throws Exception {
        CyclicBarrier start = new CyclicBarrier(THREADS);
        List<List<String>> seen = new ArrayList<>();
        List<Thread> threads = new ArrayList<>();
        Throwable[] failure = new Throwable[1];
        for (int t = 0; t < THREADS; t++) {
            List<String> outcomes = new ArrayList<>();
            seen.add(outcomes);
            Thread thread = new Thread(() -> {
                try {
                    start.await();
                    outcomes.addAll(run(Workload.calls()));
                } catch (Throwable e) {
                    synchronized (failure) {
                        failure[0] = e;
                    }
                }
            }, "stress-" + t);
            threads.add(thread);
            thread.start();
        }
        for (Thread thread : threads) {
            thread.join(120_000);
            if (thread.isAlive()) throw new AssertionError(thread.getName() + " hangs");
        }
        if (failure[0] != null) throw new AssertionError("a thread failed", failure[0]);

        List<String> expected = run(Workload.calls());
        int mismatches = 0;
        for (int t = 0; t < THREADS; t++) {
            for (int i = 0; i < expected.size(); i++) {
                if (!expected.get(i).equals(seen.get(t).get(i))) {
                    System.out.println("thread " + t + " differs: " + seen.get(t).get(i) + " / alone: " + expected.get(i));
                    mismatches++;
                }
            }
        }
        if (mismatches > 0) System.exit(1);
        System.out.println("ThreadStress: " + THREADS + " threads x " + expected.size() + " calls agree");
    }

    private static List<String> run(List<Workload.Call> calls) {
        List<String> outcomes = new ArrayList<>();
        for (Workload.Call call : calls) {
            for (String input : Workload.INPUTS) {
                outcomes.add(call.name() + "(" + input + ") = " + call.outcome(input));
            }
        }
        return outcomes;
    }
}
