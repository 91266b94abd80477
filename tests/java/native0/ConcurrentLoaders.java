package native0;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;

/**
 * Started in a JVM of its own by the extraction tests: in each of ROUNDS
 * rounds, LOADERS class loaders of the library jar JAR load the library at
 * once, each its own copy, so that each load's sweep meets the others'
 * directories at every stage. Prints "failed: ..." for a load that fails,
 * then "loaded" and the count.
 */
final class ConcurrentLoaders {
    private ConcurrentLoaders() {}

    public static void main(String[] args) throws Exception {
        URL[] jar = {Path.of(args[0]).toUri().toURL()};
        int loaders = Integer.parseInt(args[1]);
        int rounds = Integer.parseInt(args[2]);
        int loaded = 0;
        for (int round = 0; round < rounds; round++) {
            CyclicBarrier start = new CyclicBarrier(loaders);
            List<Thread> threads = new ArrayList<>();
            List<String> failures = new ArrayList<>();
            for (int i = 0; i < loaders; i++) {
                Thread thread = new Thread(() -> {
                    // Not closed: the loaders share the JVM's cached jar file, which closing one would close.
                    URLClassLoader loader = new URLClassLoader(jar, ClassLoader.getPlatformClassLoader());
                    try {
                        start.await();
                        Class.forName("native0.Loader", true, loader);
                    } catch (Throwable e) {
                        synchronized (failures) {
                            failures.add(e.toString());
                        }
                    }
                });
                threads.add(thread);
                thread.start();
            }
            for (Thread thread : threads) thread.join();
            failures.forEach(failure -> System.out.println("failed: " + failure));
            loaded += loaders - failures.size();
        }
        System.out.println("loaded " + loaded);
    }
}
