package native0;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.BufferedReader;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Where the library is extracted, and that nothing extracted outlives its use. */
class ExtractionTest {
    /** The JNI complaints tests/scripts/checked_run.sh fails on. */
    private static final Pattern JNI_WARNING = Pattern.compile(
            "^(WARNING in native method|WARNING: JNI|FATAL ERROR in native method)|JNI (local refs|call made)",
            Pattern.MULTILINE);
    /** The JDK's own notices (say, that java.io.tmpdir does not exist), which these tests do not judge. */
    private static final Pattern JDK_NOTICE = Pattern.compile("^WARNING: (?!JNI).*\\R", Pattern.MULTILINE);

    @TempDir
    Path scratch;

    private static List<String> childCommand(List<String> jvmOptions, String... args) {
        return childCommand(LoadingChild.class, jvmOptions, args);
    }

    private static List<String> childCommand(Class<?> main, List<String> jvmOptions, String... args) {
        return childCommand(Path.of(toUri(Loader.class)), main, jvmOptions, args);
    }

    /** A child JVM on the library jar {@code libraryJar} (the one under test unless a test made another). */
    private static List<String> childCommand(Path libraryJar, Class<?> main, List<String> jvmOptions,
            String... args) {
        String classPath = libraryJar + java.io.File.pathSeparator + Path.of(toUri(main));
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni",
                "--enable-native-access=ALL-UNNAMED", "-Djava.library.path=/nonexistent"));
        command.addAll(jvmOptions);
        command.addAll(List.of("-cp", classPath, main.getName()));
        command.addAll(List.of(args));
        return command;
    }

    private static java.net.URI toUri(Class<?> c) {
        try {
            return c.getProtectionDomain().getCodeSource().getLocation().toURI();
        } catch (java.net.URISyntaxException e) {
            throw new AssertionError(e);
        }
    }

    /** Runs LoadingChild to its end; returns its output, checked for JNI complaints, without the JDK's notices. */
    private static String runChild(List<String> jvmOptions) throws IOException, InterruptedException {
        return runChild(Path.of(toUri(Loader.class)), jvmOptions);
    }

    private static String runChild(Path libraryJar, List<String> jvmOptions)
            throws IOException, InterruptedException {
        Process child = new ProcessBuilder(childCommand(libraryJar, LoadingChild.class, jvmOptions))
                .redirectErrorStream(true).start();
        child.getOutputStream().close();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        assertFalse(JNI_WARNING.matcher(output).find(), output);
        return JDK_NOTICE.matcher(output).replaceAll("");
    }

    private static String mappedPath(String output) {
        List<String> mapped = output.lines().filter(line -> line.startsWith("mapped: "))
                .map(line -> line.substring("mapped: ".length())).distinct().collect(Collectors.toList());
        assertEquals(1, mapped.size(), output);
        assertTrue(output.lines().anyMatch("loaded"::equals), output);
        return mapped.get(0);
    }

    private static void assertEmpty(Path folder) throws IOException {
        try (Stream<Path> entries = Files.list(folder)) {
            assertEquals(List.of(), entries.collect(Collectors.toList()), folder + " keeps leftovers");
        }
    }

    private Path folder(String name) throws IOException {
        return Files.createDirectory(scratch.resolve(name));
    }

    @Test
    void extractionDirectoryAndCopyAreOwnerOnly() throws IOException {
        Loader.Extraction extraction = Loader.Extraction.create(scratch);
        Path directory = extraction.directory();
        assertTrue(directory.getFileName().toString().startsWith("native_library-"), directory.toString());
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(directory)));
        Path lock = directory.resolve(Loader.LOCK_FILE);
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(lock)));
        Path file = extraction.write(new ByteArrayInputStream(new byte[] {1, 2, 3}), "libnative_library.so");
        assertEquals("r-x------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file)));
        extraction.remove();
        assertEmpty(scratch);
    }

    @Test
    void configuredDirectoryIsUsedAndLeftEmpty() throws Exception {
        Path configured = folder("configured");
        Path tmp = folder("tmp");
        String output = runChild(List.of("-D" + Loader.EXTRACT_DIR_PROPERTY + "=" + configured,
                "-Djava.io.tmpdir=" + tmp));
        String mapped = mappedPath(output);
        assertTrue(mapped.startsWith(configured + "/native_library-"), output);
        assertTrue(mapped.endsWith("/libnative_library.so (deleted)"), output);
        assertEmpty(configured);
        assertEmpty(tmp);
    }

    @ParameterizedTest
    @CsvSource({"'', empty value", "missing, no such directory", "plain-file, not a directory"})
    void unusableConfiguredDirectoryFallsBackToTmpdir(String configured, String refusal) throws Exception {
        Files.writeString(scratch.resolve("plain-file"), "x");
        String value = configured.isEmpty() ? "" : scratch.resolve(configured).toString();
        Path tmp = folder("tmp");
        String output = runChild(List.of("-D" + Loader.EXTRACT_DIR_PROPERTY + "=" + value, "-Djava.io.tmpdir=" + tmp));
        assertTrue(mappedPath(output).startsWith(tmp + "/native_library-"), output);
        assertEmpty(tmp);
        assertEquals(refusal, Loader.extractDirRefusal(value));
    }

    @Test
    void failureNamesEveryPlaceTriedAndWhy() throws Exception {
        Path missing = scratch.resolve("missing");
        Path noTmp = scratch.resolve("no-tmp");
        String output = runChild(List.of("-D" + Loader.EXTRACT_DIR_PROPERTY + "=" + missing,
                "-Djava.io.tmpdir=" + noTmp));
        assertTrue(output.startsWith("failed: cannot load native_library on Linux/amd64: tried bundled "
                + "/native/linux-x86_64/libnative_library.so (into native_library.extract.dir " + missing
                + ": no such directory; into java.io.tmpdir " + noTmp + ": java.nio.file.NoSuchFileException: "
                + noTmp + "/native_library-"), output);
        assertTrue(output.contains("); System.loadLibrary(\"native_library\") on java.library.path: "
                + "no native_library in java.library.path: /nonexistent"), output);
    }

    @Test
    void killedJvmLeavesNothingBehind() throws Exception {
        Path tmp = folder("tmp");
        Process child = new ProcessBuilder(childCommand(List.of("-Djava.io.tmpdir=" + tmp), "wait"))
                .redirectErrorStream(true).start();
        StringBuilder output = new StringBuilder();
        try {
            BufferedReader lines = new BufferedReader(
                    new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8));
            for (String line; (line = lines.readLine()) != null && !line.equals("loaded"); ) {
                output.append(line).append('\n');
            }
            assertTrue(child.isAlive(), "the child ended before it was killed:\n" + output);
        } finally {
            child.destroyForcibly();  // SIGKILL: no shutdown hook, no deleteOnExit
            assertTrue(child.waitFor(60, TimeUnit.SECONDS));
        }
        assertTrue(output.toString().contains(tmp + "/native_library-"), output.toString());
        assertFalse(JNI_WARNING.matcher(output).find(), output.toString());
        assertEmpty(tmp);
    }

    /** A child's output up to the line {@code until} (inclusive), or to its end. */
    private static String readUntil(BufferedReader lines, String until) throws IOException {
        StringBuilder output = new StringBuilder();
        for (String line; (line = lines.readLine()) != null; ) {
            output.append(line).append('\n');
            if (line.equals(until)) break;
        }
        return output.toString();
    }

    /** Starts a waiting LoadingChild, kills it {@code delayNanos} after it says it begins to load, and returns all it printed. */
    private static String loadAndKill(List<String> jvmOptions, long delayNanos) throws Exception {
        Process child = new ProcessBuilder(childCommand(jvmOptions, "wait")).redirectErrorStream(true).start();
        try {
            BufferedReader lines = new BufferedReader(
                    new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8));
            String output = readUntil(lines, "loading");
            if (delayNanos > 0) LockSupport.parkNanos(delayNanos);
            // SIGKILL (no shutdown hook, no finally, no deleteOnExit), through the handle, which
            // leaves the output open to be read to its end.
            child.toHandle().destroyForcibly();
            return output + readUntil(lines, null);
        } finally {
            child.destroyForcibly();
            assertTrue(child.waitFor(60, TimeUnit.SECONDS));
        }
    }

    /**
     * JVMs killed at random instants of their load, two at a time in one folder, so that kills
     * land in extraction, in removal and in another JVM's sweep, and sweeps race with loads:
     * every JVM that got to the end loaded, and one more load leaves the folder empty.
     */
    @Test
    void jvmsKilledAtRandomInstantsOfTheirLoadLeaveNothingTheNextLoadKeeps() throws Exception {
        Path tmp = folder("tmp");
        List<String> options = List.of("-Djava.io.tmpdir=" + tmp);
        // The load's length here and now, from "loading" to "loaded", sets the span of the kills.
        long span = 0;
        for (int i = 0; i < 3; i++) {
            Process child = new ProcessBuilder(childCommand(options, "wait")).redirectErrorStream(true).start();
            try {
                BufferedReader lines = new BufferedReader(
                        new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8));
                readUntil(lines, "loading");
                long start = System.nanoTime();
                String output = readUntil(lines, "loaded");
                span = Math.max(span, System.nanoTime() - start);
                assertTrue(output.endsWith("loaded\n"), output);
            } finally {
                child.destroyForcibly();
                assertTrue(child.waitFor(60, TimeUnit.SECONDS));
            }
        }
        long seed = Long.getLong("kill.seed", System.nanoTime());
        Random random = new Random(seed);
        final long kills = 100;
        List<Long> delays = new ArrayList<>();
        for (int i = 0; i < kills; i++) delays.add((long) (random.nextDouble() * span * 1.2));
        ExecutorService lanes = Executors.newFixedThreadPool(2);
        List<Future<String>> outputs = new ArrayList<>();
        try {
            for (long delay : delays) outputs.add(lanes.submit(() -> loadAndKill(options, delay)));
            int beforeLoaded = 0;
            for (Future<String> future : outputs) {
                String output = future.get(120, TimeUnit.SECONDS);
                assertFalse(output.contains("failed:"), output);
                assertFalse(JNI_WARNING.matcher(output).find(), output);
                if (!output.contains("loaded\n")) beforeLoaded++;
            }
            System.out.printf("kill test: seed %d (-Dkill.seed), load span %.1f ms, %d of %d kills before the "
                    + "load ended%n", seed, span / 1e6, beforeLoaded, kills);
            // Enough kills must land inside the load, or the test would prove little; a busy machine
            // that loads faster than when the span was measured moves the rest past its end.
            assertTrue(beforeLoaded >= kills / 10, beforeLoaded + " of " + kills + " kills landed in the load");
        } finally {
            lanes.shutdownNow();
        }
        // What the last kills left, for the log: each folder's contents.
        try (Stream<Path> left = Files.list(tmp)) {
            System.out.println("kill test: left for the last load: " + left.map(folder -> {
                try {
                    return folder.getFileName() + tree(folder).toString();
                } catch (IOException e) {
                    return folder.getFileName() + " " + e;
                }
            }).collect(Collectors.toList()));
        }
        String output = runChild(options);
        assertTrue(mappedPath(output).startsWith(tmp + "/native_library-"), output);
        assertEmpty(tmp);
    }

    /**
     * Class loaders of one JVM loading at once, each its own copy: a sweep in one must not take
     * another's fresh directory from under it, whether it has locked it yet or not.
     */
    @Test
    void classLoadersLoadingAtOnceAllLoadAndLeaveNothing() throws Exception {
        Path tmp = folder("tmp");
        Process child = new ProcessBuilder(childCommand(ConcurrentLoaders.class, List.of("-Djava.io.tmpdir=" + tmp),
                Path.of(toUri(Loader.class)).toString(), "8", "25")).redirectErrorStream(true).start();
        child.getOutputStream().close();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        assertFalse(JNI_WARNING.matcher(output).find(), output);
        assertEquals("loaded 200\n", JDK_NOTICE.matcher(output).replaceAll(""));
        assertEmpty(tmp);
    }

    /** A copy of the library jar without the library of one platform. */
    private Path jarWithout(String folder) throws IOException {
        Path copy = scratch.resolve("without-" + folder + ".jar");
        try (ZipFile jar = new ZipFile(Path.of(toUri(Loader.class)).toFile());
                ZipOutputStream out = new ZipOutputStream(Files.newOutputStream(copy))) {
            for (ZipEntry entry : Collections.list(jar.entries())) {
                if (entry.getName().startsWith("native/" + folder + "/")) continue;
                out.putNextEntry(new ZipEntry(entry.getName()));
                try (InputStream in = jar.getInputStream(entry)) {
                    in.transferTo(out);
                }
                out.closeEntry();
            }
        }
        return copy;
    }

    /** An unknown platform fails with an error that names the platforms the jar holds. */
    @Test
    void anUnknownPlatformIsToldWhatTheJarHolds() throws IOException, InterruptedException {
        String output = runChild(List.of("-Dos.arch=sparcv9"));
        String held = String.join(", ", Loader.platformsInThisJar());
        assertTrue(held.startsWith("linux-x86_64"), held);
        assertTrue(output.startsWith("failed: cannot load native_library on Linux/sparcv9: tried no bundled library "
                + "for this platform (the jar holds the library of " + held + "); System.loadLibrary"), output);
    }

    /** So does a platform the loader knows whose library this jar lacks, as a jar built without it would. */
    @Test
    void aPlatformWhoseLibraryTheJarLacksIsToldWhatItHolds() throws IOException, InterruptedException {
        Path jar = jarWithout("linux-aarch64");
        String output = runChild(jar, List.of("-Dos.arch=aarch64"));
        // A build that bundles only this machine's library (the sanitizer's) lacks it already.
        List<String> held = new ArrayList<>(Loader.platformsInThisJar());
        held.remove("linux-aarch64");
        assertTrue(output.startsWith("failed: cannot load native_library on Linux/aarch64: tried bundled "
                + "/native/linux-aarch64/libnative_library.so (not in the jar; the jar holds the library of "
                + String.join(", ", held) + "); System.loadLibrary"), output);
    }

    @ParameterizedTest
    @CsvSource({
            "Linux, libnative_library.so, true",
            "Windows 10, native_library.dll, false",
            "Windows Server 2022, native_library.dll, false",
            "Mac OS X, libnative_library.dylib, true",
            "FreeBSD, libnative_library.so, true"})
    void fileNameAndCleanupPerOs(String os, String fileName, boolean deletesWhileLoaded) {
        assertEquals(fileName, Loader.libraryFileName(os));
        assertEquals(deletesWhileLoaded, Loader.deletesWhileLoaded(os));
    }

    @Test
    void libraryFileNameAgreesWithThisJvm() {
        assertEquals(System.mapLibraryName("native_library"), Loader.libraryFileName(System.getProperty("os.name")));
    }

    /** An extraction directory as a JVM leaves it behind: the lock file and the library. */
    private static Path leftover(Path base, String name, String library) throws IOException {
        Path directory = Files.createDirectory(base.resolve(name));
        Files.writeString(directory.resolve(Loader.LOCK_FILE), "");
        Files.writeString(directory.resolve(library), "library");
        return directory;
    }

    private static List<String> tree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            return paths.map(p -> root.relativize(p).toString()).sorted().collect(Collectors.toList());
        }
    }

    @Test
    void leftoverOfAKilledJvmIsRemovedByTheNextLoad() throws Exception {
        String library = Loader.libraryFileName(System.getProperty("os.name"));
        Path tmp = folder("tmp");
        Path killed = leftover(tmp, "native_library-killed", library);
        Path withMore = leftover(tmp, "native_library-with-more", library);
        Files.writeString(withMore.resolve("more"), "not ours to delete");
        String output = runChild(List.of("-Djava.io.tmpdir=" + tmp));
        assertTrue(mappedPath(output).startsWith(tmp + "/native_library-"), output);
        assertFalse(Files.exists(killed, LinkOption.NOFOLLOW_LINKS), output);
        assertEquals(List.of("", "native_library-with-more", "native_library-with-more/" + Loader.LOCK_FILE,
                "native_library-with-more/" + library, "native_library-with-more/more"), tree(tmp));
    }

    @Test
    void windowsSweepRemovesOnlyDeadDirectoriesOfOurs() throws IOException, InterruptedException {
        String dll = Loader.libraryFileName("Windows 10");
        Path temp = folder("temp");
        Path elsewhere = folder("elsewhere");

        // What a JVM killed at some instant of its load leaves: the lock and the library,
        // the lock and a library cut short, the lock alone, the directory alone.
        Path dead = leftover(temp, "native_library-dead", dll);
        Path cutShort = Files.createDirectory(temp.resolve("native_library-cut-short"));
        Files.writeString(cutShort.resolve(Loader.LOCK_FILE), "");
        Files.write(cutShort.resolve(dll), new byte[] {'M', 'Z'});
        Path lockOnly = Files.createDirectory(temp.resolve("native_library-lock-only"));
        Files.writeString(lockOnly.resolve(Loader.LOCK_FILE), "");
        Path empty = Files.createDirectory(temp.resolve("native_library-empty"));

        Path live = leftover(temp, "native_library-live", dll);
        Path liveHere = leftover(temp, "native_library-live-here", dll);
        leftover(temp, "other_library-dead", dll);
        Files.writeString(temp.resolve("native_library-plain-file"), "x");
        // Followed, this link would lead to a directory that qualifies.
        Path target = leftover(elsewhere, "target", dll);
        Files.createSymbolicLink(temp.resolve("native_library-link"), target);
        Path precious = Files.writeString(elsewhere.resolve("precious"), "keep");
        Path withSubdirectory = leftover(temp, "native_library-subdirectory", dll);
        Files.createDirectory(withSubdirectory.resolve("nested"));
        Path withMore = leftover(temp, "native_library-with-more", dll);
        Files.writeString(withMore.resolve("notes.txt"), "not ours to delete");
        Path linkedLibrary = Files.createDirectory(temp.resolve("native_library-linked-library"));
        Files.writeString(linkedLibrary.resolve(Loader.LOCK_FILE), "");
        Files.createSymbolicLink(linkedLibrary.resolve(dll), precious);
        // A lock reached through a link could be another directory's, free while this one's JVM lives.
        Path linkedLock = Files.createDirectory(temp.resolve("native_library-linked-lock"));
        Files.createSymbolicLink(linkedLock.resolve(Loader.LOCK_FILE), target.resolve(Loader.LOCK_FILE));
        Path withoutLock = Files.createDirectory(temp.resolve("native_library-without-lock"));
        Files.writeString(withoutLock.resolve(dll), "library");

        UserPrincipal me = Files.getOwner(temp);
        UserPrincipal someoneElse = temp.getFileSystem().getUserPrincipalLookupService()
                .lookupPrincipalByName(me.getName().equals("nobody") ? "root" : "nobody");
        assertNotEquals(me, someoneElse);
        // Where this test may give files away, dead directories of a third user's, really theirs.
        UserPrincipal third = temp.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName("daemon");
        if (me.getName().equals("root")) {
            Path theirs = leftover(temp, "native_library-theirs", dll);
            for (Path path : List.of(theirs.resolve(dll), theirs.resolve(Loader.LOCK_FILE), theirs)) {
                Files.setOwner(path, third);
            }
            Path theirsEmpty = Files.createDirectory(temp.resolve("native_library-theirs-empty"));
            Files.setOwner(theirsEmpty, third);
        }
        List<String> before = tree(scratch);

        // "live" is locked by another JVM, "live-here" by this one (as by another class loader).
        Process holder = new ProcessBuilder(childCommand(LockHolder.class, List.of(),
                live.resolve(Loader.LOCK_FILE).toString())).redirectErrorStream(true).start();
        List<String> expected = new ArrayList<>(before);
        try (FileChannel liveLock = FileChannel.open(liveHere.resolve(Loader.LOCK_FILE), StandardOpenOption.WRITE);
                FileLock held = liveLock.lock()) {
            BufferedReader holderOutput = new BufferedReader(
                    new InputStreamReader(holder.getInputStream(), StandardCharsets.UTF_8));
            assertEquals("locked", holderOutput.readLine());

            assertEquals(List.of(), Loader.sweepLeftovers(temp, dll, someoneElse, null));
            assertEquals(before, tree(scratch));

            // The directory of this load itself is never its own leftover.
            assertEquals(List.of(cutShort, empty, lockOnly), Loader.sweepLeftovers(temp, dll, me, dead).stream()
                    .sorted().collect(Collectors.toList()));
            assertEquals(List.of(dead), Loader.sweepLeftovers(temp, dll, me, null));
            for (Path gone : List.of(dead, cutShort, lockOnly, empty)) {
                expected.removeIf(path -> path.startsWith("temp/" + gone.getFileName()));
            }
            assertEquals(expected, tree(scratch));
            assertEquals("keep", Files.readString(precious));
        } finally {
            holder.getOutputStream().close();
            assertEquals(0, holder.waitFor(), "lock holder");
        }

        // Released, the live ones are dead now; the rest still do not qualify.
        assertEquals(List.of(live, liveHere), Loader.sweepLeftovers(temp, dll, me, null).stream().sorted()
                .collect(Collectors.toList()));
        expected.removeIf(path -> path.startsWith("temp/native_library-live"));
        assertEquals(expected, tree(scratch));
    }
}
