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

    public static int count(int otherwise) {
        String value = setting("FUZZ_COUNT", "fuzz.count");
        return value == null ? otherwise : Integer.parseInt(value);
    }

    public static long seed() {
        String value = setting("FUZZ_SEED", "fuzz.seed");
        return value == null ? DEFAULT_SEED : Long.parseLong(value);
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
