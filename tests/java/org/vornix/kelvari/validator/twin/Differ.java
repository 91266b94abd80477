package org.vornix.kelvari.validator.twin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.Callable;

/**
 * Runs each input through the native method and its twin and keeps every
 * disagreement, printed so that it can be replayed: the method, the input
 * (escaped), both outcomes and the seed of the run.
 */
public final class Differ {
    private static final int SHOWN = 60;

    private final long seed;
    private final List<String> disagreements = new ArrayList<>();
    // per method: how many calls returned true, false or something else, or threw
    private final Map<String, int[]> tally = new TreeMap<>();
    private int cases;

    public Differ(long seed) {
        this.seed = seed;
    }

    public void check(String method, String input, Callable<?> nativeCall, Callable<?> twinCall) {
        check(method, Escape.quote(input), Outcome.of(nativeCall), Outcome.of(twinCall));
    }

    public void check(String method, String input, Outcome nativeOutcome, Outcome twinOutcome) {
        count(method, nativeOutcome);
        if (!nativeOutcome.agrees(twinOutcome)) {
            disagree("seed " + seed + ": " + method + "(" + input + ")\n    native " + nativeOutcome
                    + "\n    twin   " + twinOutcome);
        }
    }

    /**
     * As {@link #check}, and both sides must have made the same calls to
     * overridable methods, in the same order: {@code call} is the call under
     * test, each list what the recording validators of one side logged.
     */
    public void checkCalls(String method, String call, Outcome nativeOutcome, List<String> nativeCalls,
            Outcome twinOutcome, List<String> twinCalls) {
        count(method, nativeOutcome);
        if (!nativeOutcome.agrees(twinOutcome) || !nativeCalls.equals(twinCalls)) {
            int first = 0;
            while (first < nativeCalls.size() && first < twinCalls.size()
                    && nativeCalls.get(first).equals(twinCalls.get(first))) {
                first++;
            }
            disagree("seed " + seed + ": " + method + ": " + call + "\n    native " + nativeOutcome
                    + "\n    twin   " + twinOutcome + "\n    calls differ from #" + first
                    + "\n    native calls" + numbered(nativeCalls) + "\n    twin calls" + numbered(twinCalls));
        }
    }

    private static String numbered(List<String> calls) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < calls.size(); i++) {
            text.append("\n      #").append(i).append(' ').append(calls.get(i));
        }
        return text.toString();
    }

    private void count(String method, Outcome nativeOutcome) {
        cases++;
        int[] counts = tally.computeIfAbsent(method.replaceAll(" .*", ""), m -> new int[4]);
        Object value = nativeOutcome.value();
        counts[nativeOutcome.thrown() != null ? 3 : Boolean.TRUE.equals(value) ? 0 : Boolean.FALSE.equals(value) ? 1 : 2]++;
    }

    private void disagree(String report) {
        if (disagreements.size() < SHOWN) {
            System.out.println(report);
        }
        disagreements.add(report);
    }

    /** What the native methods gave, so a run shows whether the inputs reach both verdicts. */
    public void printTally() {
        tally.forEach((method, c) -> System.out.printf("%-45s true %6d  false %6d  other %6d  threw %6d%n",
                method, c[0], c[1], c[2], c[3]));
    }

    public int cases() {
        return cases;
    }

    public List<String> disagreements() {
        return disagreements;
    }

    /** A one-line summary for the failure message. */
    public String summary() {
        return disagreements.size() + " of " + cases + " cases disagree (seed " + seed
                + "; replay with FUZZ_SEED=" + seed + ")";
    }
}
