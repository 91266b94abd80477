package org.vornix.kelvari.validator.routines;

import java.io.IOException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;
import java.util.stream.Stream;

/**
 * Loads the jar in many class loaders, one after the other, and lets each be
 * collected: each loader gets its own copy of the library, which must give
 * back every JNI reference and leave no extracted file once it is unloaded.
 * Each copy is also used by a thread of its own, which lives on until every
 * copy is unloaded and only then ends: what a thread leaves of a copy (its
 * C++ exception state) must not be cleaned up by the unloaded copy's code.
 * Argument: the number of loader cycles. Run with a fresh java.io.tmpdir.
 */
public final class LoaderCycles {
    private static final String URL = "http://example.com/";
    /** A URL whose parse fails inside the library, so that a body unwinds on the calling thread. */
    private static final String REFUSED = "http://exa mple.com/";
    private static final CountDownLatch UNLOADED = new CountDownLatch(1);
    private static final List<Thread> OUTLIVING = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        int cycles = args.length > 0 ? Integer.parseInt(args[0]) : 200;
        URL jar = UrlValidator.class.getProtectionDomain().getCodeSource().getLocation();
        Path tmp = Path.of(System.getProperty("java.io.tmpdir"));
        for (int i = 0; i < 5; i++) cycle(jar);
        Counts before = settle(tmp, null);
        for (int i = 1; i <= cycles; i++) {
            cycle(jar);
            if (i % 25 == 0) System.gc();
        }
        settle(tmp, before);
        UNLOADED.countDown();
        for (Thread thread : OUTLIVING) thread.join();
        Counts after = settle(tmp, before);
        System.out.println("LoaderCycles: " + cycles + " loaders");
        System.out.println("  before: " + before);
        System.out.println("  after:  " + after);
        if (after.globals > before.globals || after.weakGlobals > before.weakGlobals || after.extracted > 0) {
            System.out.println("LoaderCycles: an unloaded copy kept references or files");
            System.exit(1);
        }
    }

    private static void cycle(URL jar) throws Exception {
        try (URLClassLoader loader = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader())) {
            Class<?> validator = loader.loadClass(UrlValidator.class.getName());
            Object instance = validator.getConstructor().newInstance();
            Object valid = validator.getMethod("isValid", String.class).invoke(instance, URL);
            if (!Boolean.TRUE.equals(valid)) throw new AssertionError("isValid gave " + valid);
            outliveTheLoader(validator.getMethod("isValid", String.class), instance);
        }
    }

    private static void outliveTheLoader(Method isValid, Object instance) throws Exception {
        CompletableFuture<Object> refused = new CompletableFuture<>();
        // Dropped once used: the thread must not keep the loader alive.
        AtomicReference<Object[]> call = new AtomicReference<>(new Object[] {isValid, instance});
        Thread thread = new Thread(() -> {
            try {
                Object[] target = call.getAndSet(null);
                refused.complete(((Method) target[0]).invoke(target[1], REFUSED));
                target = null;
                UNLOADED.await();
            } catch (Throwable e) {
                refused.completeExceptionally(e);
            }
        });
        thread.start();
        if (!Boolean.FALSE.equals(refused.get())) throw new AssertionError("isValid(" + REFUSED + ") gave true");
        OUTLIVING.add(thread);
    }

    /** Collects until the counts stop falling (unloading runs on a cleaner thread), at most 60 s. */
    private static Counts settle(Path tmp, Counts target) throws Exception {
        Counts last = Counts.take(tmp);
        long deadline = System.nanoTime() + 60_000_000_000L;
        int steady = 0;
        while (System.nanoTime() < deadline && steady < 10) {
            System.gc();
            Thread.sleep(100);
            Counts now = Counts.take(tmp);
            boolean reached = target != null && now.globals <= target.globals && now.weakGlobals <= target.weakGlobals;
            steady = now.equals(last) || reached ? steady + 1 : 0;
            if (reached && now.extracted == 0) return now;
            last = now;
        }
        return last;
    }

    record Counts(long globals, long weakGlobals, long extracted) {
        static Counts take(Path tmp) throws IOException {
            try (Stream<Path> entries = Files.list(tmp)) {
                long extracted = entries.filter(p -> p.getFileName().toString().startsWith("native_library")).count();
                return new Counts(RefCensus.globalRefs(), RefCensus.weakGlobalRefs(), extracted);
            }
        }
    }
}
