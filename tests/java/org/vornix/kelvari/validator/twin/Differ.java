package org.vornix.kelvari.validator.twin;

import java.util.ArrayList;
import java.util.List;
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
    private int cases;

    public Differ(long seed) {
        this.seed = seed;
    }

    public void check(String method, String input, Callable<?> nativeCall, Callable<?> twinCall) {
        check(method, Escape.quote(input), Outcome.of(nativeCall), Outcome.of(twinCall));
    }

    public void check(String method, String input, Outcome nativeOutcome, Outcome twinOutcome) {
        cases++;
        if (!nativeOutcome.agrees(twinOutcome)) {
            String line = "seed " + seed + ": " + method + "(" + input + ")\n    native " + nativeOutcome
                    + "\n    twin   " + twinOutcome;
            if (disagreements.size() < SHOWN) {
                System.out.println(line);
            }
            disagreements.add(line);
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
