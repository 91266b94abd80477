package native0;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Started in a JVM of its own by the extraction tests: loads the library,
 * prints where it is mapped from and "loaded", and with the argument "wait"
 * says "loading" first and stays alive until its standard input closes.
 */
final class LoadingChild {
    private LoadingChild() {}

    public static void main(String[] args) throws IOException, ClassNotFoundException {
        boolean wait = args.length > 0 && args[0].equals("wait");
        if (wait) {
            System.out.println("loading");
            System.out.flush();
        }
        try {
            Class.forName("native0.Loader");
        } catch (UnsatisfiedLinkError e) {
            System.out.println("failed: " + e.getMessage());
            return;
        }
        for (String line : Files.readAllLines(Path.of("/proc/self/maps"))) {
            if (line.contains("/libnative_library.so")) System.out.println("mapped: " + line.substring(line.indexOf('/')));
        }
        System.out.println("loaded");
        System.out.flush();
        if (wait) {
            while (System.in.read() >= 0) {
                // Only the test's kill or closing stdin ends this JVM.
            }
        }
    }
}
