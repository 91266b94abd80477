package org.vornix.kelvari.engines;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;

/**
 * What the engine JVM holds of native_library: the unpacked copies mapped
 * into the process, and the extraction folders left in a directory.
 */
public final class Copies {
    private Copies() {}

    /** The distinct files named libnative_library* that the process maps. */
    public static TreeSet<String> mapped() {
        TreeSet<String> copies = new TreeSet<>();
        try {
            for (String line : Files.readAllLines(Path.of("/proc/self/maps"))) {
                int path = line.indexOf('/');
                if (path >= 0 && line.contains("libnative_library")) copies.add(line.substring(path));
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return copies;
    }

    /**
     * Collects garbage until at most {@code most} copies stay mapped, or the
     * time is up; returns what stays mapped.
     */
    public static TreeSet<String> collectUntilAtMost(int most, long seconds) throws InterruptedException {
        long deadline = System.nanoTime() + seconds * 1_000_000_000L;
        TreeSet<String> copies = mapped();
        while (copies.size() > most && System.nanoTime() < deadline) {
            System.gc();
            Thread.sleep(200);
            copies = mapped();
        }
        return copies;
    }

    /** The native_library-* entries in a directory. */
    public static List<Path> extractionFolders(Path directory) {
        List<Path> found = new ArrayList<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory, "native_library-*")) {
            entries.forEach(found::add);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return found;
    }
}
