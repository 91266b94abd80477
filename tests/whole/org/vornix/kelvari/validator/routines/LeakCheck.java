package org.vornix.kelvari.validator.routines;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * Calls every validator many times and checks that the JNI references the
 * process holds (global, weak global, local) do not change and that resident
 * memory stays flat. Argument: the number of calls (default 1,000,000).
 */
public final class LeakCheck {
    private static final long RSS_NOISE_KB = 16 * 1024;

    public static void main(String[] args) throws Exception {
        long total = args.length > 0 ? Long.parseLong(args[0]) : 1_000_000L;
        Snapshot cold = Snapshot.take();  // the census counts from here on
        List<Workload.Call> calls = Workload.calls();
        long made = 0;
        // Warm up: every class initialised, every cache filled, the JIT settled.
        while (made < Math.max(150_000, total / 4)) made += sweep(calls);
        Snapshot before = Snapshot.take();
        while (made < total) made += sweep(calls);
        Snapshot after = Snapshot.take();
        System.out.println("LeakCheck: " + made + " calls");
        System.out.println("  cold:   " + cold);
        System.out.println("  before: " + before);
        System.out.println("  after:  " + after);
        boolean ok = before.globals == after.globals && before.weakGlobals == after.weakGlobals
                && before.locals == after.locals && after.rssKb - before.rssKb <= RSS_NOISE_KB;
        if (!ok) {
            System.out.println("LeakCheck: references or resident memory grew");
            System.exit(1);
        }
    }

    private static long sweep(List<Workload.Call> calls) {
        long made = 0;
        for (Workload.Call call : calls) {
            for (String input : Workload.INPUTS) {
                call.outcome(input);
                made++;
            }
        }
        return made;
    }

    record Snapshot(long globals, long weakGlobals, long locals, long rssKb) {
        static Snapshot take() throws IOException {
            for (int i = 0; i < 3; i++) System.gc();
            return new Snapshot(RefCensus.globalRefs(), RefCensus.weakGlobalRefs(), RefCensus.localRefs(), residentKb());
        }

        private static long residentKb() throws IOException {
            for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
                if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("\\D", ""));
            }
            return -1;
        }
    }
}
