import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Fails unless the JVM of an unpacked Debian tree, once it has loaded the
 * bundled library, has mapped no shared library of the host: every one must
 * come from the tree (its C library, C++ runtime and the JVM's own), bar the
 * bundled library itself. Nor may the tree hold an absolute symbolic link,
 * which would lead to the host's file of that name, or to none.
 *
 * usage: java OwnFilesOnly ROOT
 */
public final class OwnFilesOnly {
    public static void main(String[] args) throws Exception {
        Path root = Paths.get(args[0]).toRealPath();
        // Its initializer loads the bundled library.
        Class.forName("native0.Loader");

        TreeSet<String> libraries = new TreeSet<>();
        for (String line : Files.readAllLines(Paths.get("/proc/self/maps"))) {
            String[] fields = line.trim().split("\\s+", 6);
            // The bundled library is unlinked once loaded.
            String file = fields.length == 6 ? fields[5].replaceFirst(" \\(deleted\\)$", "") : "";
            if (file.startsWith("/") && file.matches(".*\\.so(\\.[0-9.]+)?")) {
                libraries.add(file);
            }
        }
        List<String> foreign = libraries.stream()
                .filter(library -> !Paths.get(library).startsWith(root))
                .filter(library -> !Paths.get(library).getFileName().toString().equals("libnative_library.so"))
                .collect(Collectors.toList());
        List<String> absoluteLinks;
        try (Stream<Path> files = Files.walk(root)) {
            absoluteLinks = files.filter(Files::isSymbolicLink)
                    .filter(link -> readLink(link).isAbsolute())
                    .map(link -> link + " -> " + readLink(link))
                    .collect(Collectors.toList());
        }

        System.out.println("shared libraries mapped:");
        libraries.forEach(library -> System.out.println("  " + library));
        boolean loaded = libraries.stream().anyMatch(library -> library.endsWith("/libnative_library.so"));
        if (!loaded) System.out.println("the bundled library is not mapped");
        if (!foreign.isEmpty()) System.out.println("mapped from outside " + root + ": " + foreign);
        if (!absoluteLinks.isEmpty()) System.out.println("absolute symbolic links: " + absoluteLinks);
        System.exit(loaded && foreign.isEmpty() && absoluteLinks.isEmpty() ? 0 : 1);
    }

    private static Path readLink(Path link) {
        try {
            return Files.readSymbolicLink(link);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }
}
