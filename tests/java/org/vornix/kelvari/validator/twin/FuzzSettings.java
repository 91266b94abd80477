package org.vornix.kelvari.validator.twin;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * How much to fuzz: FUZZ_COUNT inputs per method and FUZZ_SEED, from the
 * environment or the system properties fuzz.count and fuzz.seed; the corpus
 * directory from FUZZ_CORPUS (set by the build) or fuzz.corpus.
 */
public final class FuzzSettings {
    private static final long DEFAULT_SEED = 20261214L;

    private FuzzSettings() {}

    private static String setting(String variable, String property) {
        String value = System.getenv(variable);
        return value != null && !value.isBlank() ? value.trim() : System.getProperty(property);
    }

    /** The inputs per method; printed, so that a run says how much it tried. */
    public static int count(int otherwise) {
        String value = setting("FUZZ_COUNT", "fuzz.count");
        int count = value == null ? otherwise : parseCount(value);
        System.out.println("fuzz: FUZZ_COUNT=" + count + " inputs per method" + (value == null ? " (default)" : ""));
        return count;
    }

    /** The seed; printed, so that a failing run can be replayed. */
    public static long seed() {
        String value = setting("FUZZ_SEED", "fuzz.seed");
        long seed = value == null ? DEFAULT_SEED : parseSeed(value);
        System.out.println("fuzz: FUZZ_SEED=" + seed + (value == null ? " (default)" : ""));
        return seed;
    }

    static int parseCount(String value) {
        try {
            int count = Integer.parseInt(value);
            if (count > 0) {
                return count;
            }
        } catch (NumberFormatException e) {
            // reported below, with what was expected
        }
        throw new IllegalArgumentException(
                "FUZZ_COUNT (or fuzz.count) must be a whole number of inputs per method, 1 or more; got '" + value + "'");
    }

    static long parseSeed(String value) {
        try {
            return Long.parseLong(value);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException(
                    "FUZZ_SEED (or fuzz.seed) must be a whole number (a 64-bit integer); got '" + value + "'");
        }
    }

    public static Path corpus() {
        String value = setting("FUZZ_CORPUS", "fuzz.corpus");
        Path dir = Paths.get(value != null ? value : "tests/corpus");
        if (!Files.isDirectory(dir)) {
            throw new IllegalStateException("no corpus directory at " + dir.toAbsolutePath()
                    + "; set FUZZ_CORPUS to the repository's tests/corpus");
        }
        return dir;
    }

    /** The repository the corpus belongs to (tests/corpus lies two levels down). */
    public static Path sourceRoot() {
        return corpus().toAbsolutePath().normalize().getParent().getParent();
    }
}
