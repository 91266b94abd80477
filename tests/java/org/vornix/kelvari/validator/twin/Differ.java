package org.vornix.kelvari.validator.twin;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.Callable;
import java.util.stream.IntStream;

/**
 * Runs each input through the native method and its twin and keeps every
 * disagreement, printed so that it can be replayed: the method, the input
 * (escaped), both outcomes and the seed of the run.
 */
public final class Differ {
    private static final int SHOWN = 60;
    // A method tried fewer times is a fixture's call, not a fuzzed one.
    private static final int FUZZED = 100;
    // A least share is held where the run should give at least this many of
    // that outcome: fewer, and a sound generator could miss it by chance.
    private static final double HELD_FROM = 3;
    private static final String[] OUTCOMES = {"true", "false", "null", "value", "threw"};

    private final long seed;
    private final List<String> disagreements = new ArrayList<>();
    // per method: how many calls returned true, false, null or another value, or threw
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
        int[] counts = tally.computeIfAbsent(method.replaceAll(" .*", ""), m -> new int[OUTCOMES.length]);
        Object value = nativeOutcome.value();
        counts[nativeOutcome.thrown() != null ? 4 : Boolean.TRUE.equals(value) ? 0 : Boolean.FALSE.equals(value) ? 1
                : value == null ? 2 : 3]++;
    }

    private void disagree(String report) {
        if (disagreements.size() < SHOWN) {
            System.out.println(report);
        }
        disagreements.add(report);
    }

    /** What the native methods gave, beside the seed, so a run shows whether the inputs reach every verdict. */
    public void printTally() {
        tally.forEach((method, c) -> {
            StringBuilder line = new StringBuilder(String.format(Locale.ROOT, "spread, seed %d: %-42s %6d calls",
                    seed, method, IntStream.of(c).sum()));
            for (int i = 0; i < OUTCOMES.length; i++) {
                line.append(String.format(Locale.ROOT, "  %s %5.1f%%", OUTCOMES[i], share(c, i)));
            }
            System.out.println(line);
        });
    }

    private static double share(int[] counts, int outcome) {
        int calls = IntStream.of(counts).sum();
        return calls == 0 ? 0 : 100.0 * counts[outcome] / calls;
    }

    /**
     * The least shares, in percent, of a fuzzed method's calls that must
     * return true, false, null, another value, or throw: a generator that
     * drifted (to inputs that are all refused, say) falls short of them.
     */
    public record Least(double isTrue, double isFalse, double isNull, double value, double thrown) {
        double[] shares() {
            return new double[] {isTrue, isFalse, isNull, value, thrown};
        }
    }

    /**
     * A table of least shares, one row per method: its name as tallied, then
     * the least percent of true, false, null, another value and thrown.
     */
    public static Map<String, Least> leastShares(Object[]... rows) {
        Map<String, Least> table = new TreeMap<>();
        for (Object[] row : rows) {
            double[] p = new double[5];
            for (int i = 0; i < p.length; i++) {
                p[i] = ((Number) row[i + 1]).doubleValue();
            }
            if (table.put((String) row[0], new Least(p[0], p[1], p[2], p[3], p[4])) != null) {
                throw new IllegalArgumentException("two rows for " + row[0]);
            }
        }
        return table;
    }

    /**
     * Fails unless every method tried as often as a fuzzed one has its least
     * shares stated in `least`, and each outcome reaches its share where the
     * run is long enough to hold it (see HELD_FROM).
     */
    public void assertSpread(Map<String, Least> least) {
        List<String> shortfalls = new ArrayList<>();
        tally.forEach((method, counts) -> {
            int calls = IntStream.of(counts).sum();
            if (calls < FUZZED) {
                return;
            }
            Least stated = least.get(method);
            if (stated == null) {
                shortfalls.add(method + " (" + calls + " calls) states no least shares");
                return;
            }
            double[] shares = stated.shares();
            for (int i = 0; i < OUTCOMES.length; i++) {
                double wanted = calls * shares[i] / 100;
                if (wanted >= HELD_FROM && counts[i] < Math.floor(wanted)) {
                    shortfalls.add(String.format(Locale.ROOT, "%s: %s %.1f%% of %d calls, fewer than the least %.1f%%", method,
                            OUTCOMES[i], share(counts, i), calls, shares[i]));
                }
            }
        });
        for (String method : least.keySet()) {
            if (!tally.containsKey(method)) {
                shortfalls.add(method + " was never tried");
            }
        }
        if (!shortfalls.isEmpty()) {
            throw new AssertionError("seed " + seed + ": the inputs fall short of their spread:\n  "
                    + String.join("\n  ", shortfalls));
        }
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
