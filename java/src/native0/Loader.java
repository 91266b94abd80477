package native0;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Locale;

/**
 * Loads native_library into the class loader that loads this class, once,
 * and binds the natives of each translated class on request.
 *
 * <p>The copy bundled in the jar for the running platform is preferred; it is
 * extracted into a fresh owner-only temporary directory. Without a bundled
 * copy the library is looked up on {@code java.library.path}.
 */
public final class Loader {
    private static final String LIBRARY = "native_library";

    static {
        load();
    }

    private Loader() {}

    /** Binds the natives of the translated class with the given number on {@code clazz}. */
    public static native void registerNativesForClass(int classNumber, Class<?> clazz);

    /** The resource folder of this platform's bundled library, or null if none is built for it. */
    static String platformFolder() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        boolean x64 = arch.equals("amd64") || arch.equals("x86_64");
        if (arch.equals("aarch64") && os.startsWith("linux")) return "linux-aarch64";
        if (!x64) return null;
        if (os.startsWith("linux")) return "linux-x86_64";
        if (os.startsWith("windows")) return "windows-x86_64";
        return null;
    }

    private static void load() {
        String platform = System.getProperty("os.name") + "/" + System.getProperty("os.arch");
        String folder = platformFolder();
        String fileName = System.mapLibraryName(LIBRARY);
        String resource = folder == null ? null : "/native/" + folder + "/" + fileName;
        Throwable bundledFailure = null;
        if (resource != null) {
            try (InputStream in = Loader.class.getResourceAsStream(resource)) {
                if (in != null) {
                    System.load(extract(in, fileName).toString());
                    return;
                }
            } catch (IOException | UnsatisfiedLinkError e) {
                bundledFailure = e;
            }
        }
        try {
            System.loadLibrary(LIBRARY);
        } catch (UnsatisfiedLinkError e) {
            String tried = (resource == null ? "no bundled library for this platform" : "bundled " + resource
                    + (bundledFailure == null ? " (not in the jar)" : " (" + bundledFailure + ")"))
                    + "; System.loadLibrary(\"" + LIBRARY + "\") on java.library.path: " + e.getMessage();
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                    "cannot load " + LIBRARY + " on " + platform + ": tried " + tried);
            if (bundledFailure != null) error.addSuppressed(bundledFailure);
            throw error;
        }
    }

    private static Path extract(InputStream in, String fileName) throws IOException {
        Path directory;
        boolean posix = FileSystems.getDefault().supportedFileAttributeViews().contains("posix");
        if (posix) {
            directory = Files.createTempDirectory(LIBRARY + "-",
                    PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
        } else {
            directory = Files.createTempDirectory(LIBRARY + "-");
        }
        Path file = directory.resolve(fileName);
        directory.toFile().deleteOnExit();
        file.toFile().deleteOnExit();
        Files.copy(in, file);
        if (posix) {
            Files.setPosixFilePermissions(file, PosixFilePermissions.fromString("r-x------"));
        }
        return file;
    }
}
