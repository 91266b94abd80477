package native0;

import java.io.IOException;
import java.io.InputStream;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;

/**
 * Loads native_library into the class loader that loads this class, once,
 * and binds the natives of each translated class on request.
 *
 * <p>The copy bundled in the jar for the running platform is preferred. It is
 * extracted into a fresh owner-only directory, inside the directory named by
 * {@value #EXTRACT_DIR_PROPERTY} if set, else inside {@code java.io.tmpdir},
 * and loaded from there; without a bundled copy, or when neither place works,
 * the library is looked up on {@code java.library.path}.
 *
 * <p>Nothing extracted outlives its use. Each extraction directory is marked
 * by an exclusive lock on {@value #LOCK_FILE} while its JVM uses it, and every
 * load removes the directories whose lock nobody holds any more: those of JVMs
 * killed before they could clean up. Where a loaded library may be unlinked,
 * the copy and its directory go right after loading; elsewhere (Windows locks
 * a loaded DLL) the directory stays while its JVM lives.
 *
 * <p>A JVM that refuses native access to this class's module (from Java 24
 * on, under {@code --illegal-native-access=deny}) gets an error naming the
 * {@code --enable-native-access} flag that allows it.
 *
 * <p>The loading runs with the permissions of this jar, not of the code that
 * happened to touch a validator first.
 */
public final class Loader {
    private static final String LIBRARY = "native_library";
    /** Names the directory to extract into, for hosts whose temporary directory is mounted noexec. */
    static final String EXTRACT_DIR_PROPERTY = "native_library.extract.dir";
    static final String DIRECTORY_PREFIX = LIBRARY + "-";
    static final String LOCK_FILE = "in-use.lock";
    private static final boolean POSIX = FileSystems.getDefault().supportedFileAttributeViews().contains("posix");

    /** Held until this class is unloaded, where the extracted copy has to stay. */
    @SuppressWarnings("unused")
    private static Extraction keptExtraction;

    static {
        JarPrivileges.run(Loader::load);
    }

    private Loader() {}

    /**
     * Binds the natives of one of this jar's classes. Only the static
     * initialisers of this jar's classes call it; application code has no use
     * for it.
     *
     * @param classNumber the number the library knows the class by
     * @param clazz the class whose natives to bind
     * @throws IllegalArgumentException if {@code clazz} is not the class of
     *     that number defined by the loader that defined this class
     */
    public static native void registerNativesForClass(int classNumber, Class<?> clazz);

    /**
     * Every folder the jar may hold a library in, native/{@code <folder>}/{@code <file>},
     * named {@code <os>[-musl]-<cpu>}. Which of them a jar holds depends on how
     * it was built.
     */
    enum Platform {
        LINUX_X86_64("linux-x86_64"),
        LINUX_AARCH64("linux-aarch64"),
        LINUX_S390X("linux-s390x"),
        LINUX_PPC64LE("linux-ppc64le"),
        LINUX_RISCV64("linux-riscv64"),
        LINUX_MUSL_X86_64("linux-musl-x86_64"),
        LINUX_MUSL_AARCH64("linux-musl-aarch64"),
        MACOS_X86_64("macos-x86_64"),
        MACOS_AARCH64("macos-aarch64"),
        WINDOWS_X86_64("windows-x86_64");

        final String folder;
        final String fileName;

        Platform(String folder) {
            this.folder = folder;
            this.fileName = libraryFileName(folder);
        }

        String resource() {
            return "/native/" + folder + "/" + fileName;
        }

        boolean inThisJar() {
            return Loader.class.getResource(resource()) != null;
        }
    }

    /** The platform this JVM runs on, or null if the jar has no folder for it. */
    static Platform platform() {
        String os = System.getProperty("os.name", "");
        return platform(os, System.getProperty("os.arch", ""), osFamily(os).equals("linux") && runsOnMusl());
    }

    /** The platform of an OS and CPU as the JVM names them, and the C library, or null if no folder is for it. */
    static Platform platform(String osName, String osArch, boolean musl) {
        String family = osFamily(osName);
        String folder = family + (musl && family.equals("linux") ? "-musl-" : "-") + cpu(osArch);
        for (Platform platform : Platform.values()) {
            if (platform.folder.equals(folder)) return platform;
        }
        return null;
    }

    /** The folders of the platforms whose library this jar holds, as its resources show them. */
    static List<String> platformsInThisJar() {
        List<String> held = new ArrayList<>();
        for (Platform platform : Platform.values()) {
            if (platform.inThisJar()) held.add(platform.folder);
        }
        return held;
    }

    /** The OS part of a folder's name; os.name itself where no folder can be for it. */
    private static String osFamily(String osName) {
        String os = osName.toLowerCase(Locale.ROOT);
        if (os.startsWith("linux")) return "linux";
        if (os.startsWith("mac") || os.startsWith("darwin")) return "macos";
        if (os.startsWith("windows")) return "windows";
        return os;
    }

    /** The CPU part of a folder's name, from os.arch, which JVMs spell differently for the same CPU. */
    private static String cpu(String osArch) {
        String arch = osArch.toLowerCase(Locale.ROOT);
        return switch (arch) {
            case "amd64", "x86_64", "x86-64", "x64" -> "x86_64";
            case "aarch64", "arm64" -> "aarch64";
            default -> arch;
        };
    }

    /**
     * Whether this Linux process runs on musl: a JVM built for musl maps
     * musl's C library, and only then, whatever the files on the system are.
     */
    static boolean runsOnMusl() {
        try {
            return mapsMusl(Files.readAllLines(Path.of("/proc/self/maps")));
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /**
     * Whether a process whose /proc/self/maps reads so maps musl's C library:
     * ld-musl-ARCH.so.1 (Alpine's file), or libc.musl-ARCH.so.1 or libc.so
     * where it is installed under those names (Void, Debian's musl). glibc
     * maps libc.so.6; libc.so is only its link-time script.
     */
    static boolean mapsMusl(List<String> mapsLines) {
        for (String line : mapsLines) {
            if (line.indexOf('/') < 0) continue;  // not a file
            String file = line.substring(line.lastIndexOf('/') + 1);
            if (file.endsWith(" (deleted)")) file = file.substring(0, file.length() - " (deleted)".length());
            if ((file.startsWith("ld-musl-") || file.startsWith("libc.musl-")) && file.endsWith(".so.1")) return true;
            if (file.equals("libc.so")) return true;
        }
        return false;
    }

    /** The file name the library has on an OS (or in a folder), as System.mapLibraryName gives it there. */
    static String libraryFileName(String osName) {
        String os = osName.toLowerCase(Locale.ROOT);
        if (os.startsWith("windows")) return LIBRARY + ".dll";
        if (os.startsWith("mac")) return "lib" + LIBRARY + ".dylib";
        return "lib" + LIBRARY + ".so";
    }

    /**
     * Whether a loaded library may be unlinked on an OS (POSIX: the mapping
     * stays valid). Where it may not, leftovers are swept instead.
     */
    static boolean deletesWhileLoaded(String osName) {
        return !osName.toLowerCase(Locale.ROOT).startsWith("windows");
    }

    private static void load() {
        String os = System.getProperty("os.name", "");
        String platform = os + "/" + System.getProperty("os.arch");
        Platform bundledPlatform = platform();
        String fileName = libraryFileName(os);
        String resource = bundledPlatform == null ? null : bundledPlatform.resource();
        List<String> bundledTried = new ArrayList<>();
        List<Throwable> failures = new ArrayList<>();
        if (resource != null && Loader.class.getResource(resource) != null) {
            for (Place place : extractionPlaces()) {
                String failure = place.refusal();
                if (failure == null) {
                    try {
                        loadBundled(resource, place.directory(), fileName, deletesWhileLoaded(os));
                        return;
                    } catch (IllegalCallerException e) {
                        throw nativeAccessRefused(e);
                    } catch (IOException | UnsatisfiedLinkError | RuntimeException e) {
                        failures.add(e);
                        failure = e.toString();
                    }
                }
                bundledTried.add("into " + place.source() + " " + place.directory() + ": " + failure);
            }
        }
        try {
            System.loadLibrary(LIBRARY);
        } catch (IllegalCallerException e) {
            throw nativeAccessRefused(e);
        } catch (UnsatisfiedLinkError | SecurityException e) {
            String held = "the jar holds " + (platformsInThisJar().isEmpty() ? "no platform's library"
                    : "the library of " + String.join(", ", platformsInThisJar()));
            String bundled = resource == null ? "no bundled library for this platform (" + held + ")"
                    : "bundled " + resource + (bundledTried.isEmpty() ? " (not in the jar; " + held + ")"
                            : " (" + String.join("; ", bundledTried) + ")");
            UnsatisfiedLinkError error = new UnsatisfiedLinkError("cannot load " + LIBRARY + " on " + platform
                    + ": tried " + bundled + "; System.loadLibrary(\"" + LIBRARY + "\") on java.library.path: "
                    + e.getMessage());
            failures.forEach(error::addSuppressed);
            if (e instanceof SecurityException) error.addSuppressed(e);
            throw error;
        }
    }

    /** What --enable-native-access names to let this class load libraries: its module, or ALL-UNNAMED. */
    static String nativeAccessName() {
        Module module = Loader.class.getModule();
        return module.isNamed() ? module.getName() : "ALL-UNNAMED";
    }

    /** No other place can succeed where the JVM refuses native access itself. */
    private static UnsatisfiedLinkError nativeAccessRefused(IllegalCallerException refusal) {
        Module module = Loader.class.getModule();
        UnsatisfiedLinkError error = new UnsatisfiedLinkError("cannot load " + LIBRARY
                + ": this JVM refuses native access to " + (module.isNamed() ? module : "the class path")
                + "; run java with --enable-native-access=" + nativeAccessName());
        error.initCause(refusal);
        return error;
    }

    /** A directory to extract into, where its name came from, and why it cannot be used (null if it can). */
    private record Place(String source, String directory, String refusal) {}

    private static List<Place> extractionPlaces() {
        List<Place> places = new ArrayList<>();
        String configured = System.getProperty(EXTRACT_DIR_PROPERTY);
        if (configured != null) {
            places.add(new Place(EXTRACT_DIR_PROPERTY, configured, extractDirRefusal(configured)));
        }
        String tmpdir = System.getProperty("java.io.tmpdir", "");
        if (!tmpdir.equals(configured)) places.add(new Place("java.io.tmpdir", tmpdir, null));
        return places;
    }

    /** Why a configured extraction directory cannot be used, or null if it can. */
    static String extractDirRefusal(String configured) {
        if (configured.isEmpty()) return "empty value";
        try {
            Path path = Path.of(configured);
            if (!Files.exists(path)) return "no such directory";
            if (!Files.isDirectory(path)) return "not a directory";
            return null;
        } catch (InvalidPathException e) {
            return "not a path (" + e.getMessage() + ")";
        }
    }

    private static void loadBundled(String resource, String baseDirectory, String fileName, boolean deleteAfterLoad)
            throws IOException {
        Path base = Path.of(baseDirectory);
        Extraction extraction = Extraction.create(base);
        boolean loaded = false;
        try {
            try {
                sweepLeftovers(base, fileName, extraction.owner(), extraction.directory());
            } catch (IOException | RuntimeException e) {
                // Without knowing who we are nothing is provably ours; loading goes on.
            }
            Path file;
            try (InputStream in = Loader.class.getResourceAsStream(resource)) {
                if (in == null) throw new IOException(resource + " vanished from the jar");
                file = extraction.write(in, fileName);
            }
            System.load(file.toString());
            loaded = true;
        } finally {
            if (!loaded || deleteAfterLoad) {
                extraction.remove();
            } else {
                keptExtraction = extraction;
            }
        }
    }

    /**
     * One JVM's extraction directory, owner-only, holding the library and a
     * lock file that this JVM keeps locked exclusively while the directory is
     * in use. The library is written only once the lock is held, so a
     * directory whose lock can be taken belongs to a JVM that is gone, or to
     * one that has not locked it yet and will make another.
     */
    static final class Extraction {
        private final Path directory;
        private final FileChannel lockChannel;
        private Path file;

        private Extraction(Path directory, FileChannel lockChannel) {
            this.directory = directory;
            this.lockChannel = lockChannel;
        }

        /** How often a directory that a sweep took for dead before it was locked is made anew. */
        private static final int ATTEMPTS = 5;

        static Extraction create(Path base) throws IOException {
            for (int attempt = 1; ; attempt++) {
                Path directory = POSIX
                        ? Files.createTempDirectory(base, DIRECTORY_PREFIX, ownerOnly("rwx------"))
                        : Files.createTempDirectory(base, DIRECTORY_PREFIX);
                Path lock = directory.resolve(LOCK_FILE);
                FileChannel channel = null;
                Extraction made = null;
                try {
                    Set<StandardOpenOption> options = Set.of(StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
                    channel = POSIX ? FileChannel.open(lock, options, ownerOnly("rw-------"))
                            : FileChannel.open(lock, options);
                    // Until it is locked, a sweep (in another JVM, or another class loader of this
                    // one) may take this directory for a dead JVM's and remove it, locking the file
                    // first: the lock counts only if the file is still there once it is held.
                    FileLock held;
                    try {
                        held = channel.tryLock();
                    } catch (OverlappingFileLockException e) {
                        held = null;  // that sweep is in this JVM
                    }
                    if (held != null && Files.exists(lock, LinkOption.NOFOLLOW_LINKS)) {
                        made = new Extraction(directory, channel);
                        return made;
                    }
                    if (attempt == ATTEMPTS) throw new IOException("cannot lock " + lock);
                } catch (NoSuchFileException e) {
                    if (attempt == ATTEMPTS) throw e;
                } finally {
                    if (made == null) {
                        if (channel != null) closeQuietly(channel);
                        deleteQuietly(lock);
                        deleteQuietly(directory);
                    }
                }
            }
        }

        Path directory() {
            return directory;
        }

        UserPrincipal owner() throws IOException {
            return Files.getOwner(directory, LinkOption.NOFOLLOW_LINKS);
        }

        Path write(InputStream in, String fileName) throws IOException {
            file = directory.resolve(fileName);
            Files.copy(in, file);
            if (POSIX) {
                Files.setPosixFilePermissions(file, PosixFilePermissions.fromString("r-x------"));
            }
            return file;
        }

        /** Best effort: what cannot go now is left to a later sweep. */
        void remove() {
            if (file != null) deleteQuietly(file);
            deleteQuietly(directory.resolve(LOCK_FILE));
            closeQuietly(lockChannel);
            deleteQuietly(directory);
        }
    }

    private static FileAttribute<?> ownerOnly(String permissions) {
        return PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString(permissions));
    }

    /**
     * Removes the extraction directories in {@code base} left by JVMs that
     * have ended, and nothing else: only real directories of ours (name
     * prefix, owner, no links) holding nothing but our own plain files (the
     * lock file, and the library, whole or cut short), each only once its lock
     * is taken; and, holding nothing at all, those whose JVM ended before it
     * made the lock file. {@code own} (this load's directory, or null) is
     * left alone. Returns the directories removed.
     */
    static List<Path> sweepLeftovers(Path base, String libraryFileName, UserPrincipal owner, Path own) {
        List<Path> removed = new ArrayList<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(base,
                entry -> entry.getFileName().toString().startsWith(DIRECTORY_PREFIX))) {
            for (Path directory : entries) {
                if (!directory.equals(own) && removeIfDead(directory, libraryFileName, owner)) removed.add(directory);
            }
        } catch (IOException | RuntimeException e) {
            // A sweep that cannot finish leaves the rest to the next one.
        }
        return removed;
    }

    /** Channels to lock files this JVM holds elsewhere, never closed (see removeIfDead). */
    private static final List<FileChannel> LOCKS_OF_OTHERS = new ArrayList<>();

    private static boolean removeIfDead(Path directory, String libraryFileName, UserPrincipal owner) {
        try {
            Set<String> contents = ourContents(directory, libraryFileName, owner);
            if (contents == null) return false;
            if (contents.isEmpty()) {
                // Its JVM ended before making the lock file, or is about to make it: such a
                // JVM finds its directory gone and makes another. Only an empty one goes.
                Files.delete(directory);
                return true;
            }
            // The library is written only once the lock is held, and removed before it.
            if (!contents.contains(LOCK_FILE)) return false;
            Path lock = directory.resolve(LOCK_FILE);
            FileChannel channel = FileChannel.open(lock, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
            FileLock taken;
            try {
                taken = channel.tryLock();
            } catch (OverlappingFileLockException e) {
                // Held by another class loader in this JVM. On POSIX, closing any
                // channel to the file would release that lock with it.
                synchronized (LOCKS_OF_OTHERS) {
                    LOCKS_OF_OTHERS.add(channel);
                }
                return false;
            } catch (IOException | RuntimeException e) {
                closeQuietly(channel);
                throw e;
            }
            try (channel) {
                if (taken == null) return false;  // held by a live JVM
                // Another sweep may have emptied it already, before this lock was taken.
                Files.deleteIfExists(directory.resolve(libraryFileName));
                Files.deleteIfExists(lock);
            }
            Files.delete(directory);
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /**
     * The names inside a real directory (no link) owned by {@code owner} if
     * they are only our lock file and library, as plain files of the same
     * owner; else null.
     */
    private static Set<String> ourContents(Path directory, String libraryFileName, UserPrincipal owner)
            throws IOException {
        BasicFileAttributes attributes =
                Files.readAttributes(directory, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        if (!attributes.isDirectory() || !owner.equals(Files.getOwner(directory, LinkOption.NOFOLLOW_LINKS))) {
            return null;
        }
        Set<String> expected = Set.of(LOCK_FILE, libraryFileName);
        Set<String> found = new HashSet<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory)) {
            for (Path entry : entries) {
                String name = entry.getFileName().toString();
                if (!expected.contains(name)) return null;
                if (!Files.readAttributes(entry, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS).isRegularFile()
                        || !owner.equals(Files.getOwner(entry, LinkOption.NOFOLLOW_LINKS))) {
                    return null;
                }
                found.add(name);
            }
        }
        return found;
    }

    private static void deleteQuietly(Path path) {
        try {
            Files.deleteIfExists(path);
        } catch (IOException | RuntimeException e) {
            // Left to a later sweep.
        }
    }

    private static void closeQuietly(FileChannel channel) {
        try {
            channel.close();
        } catch (IOException e) {
            // Nothing to release beyond the descriptor.
        }
    }
}
