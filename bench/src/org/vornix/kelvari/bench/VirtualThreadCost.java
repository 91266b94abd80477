package org.vornix.kelvari.bench;

import java.io.IOException;
import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.Predicate;
import jdk.jfr.Recording;
import jdk.jfr.consumer.RecordedEvent;
import jdk.jfr.consumer.RecordingFile;
import org.vornix.kelvari.validator.routines.UrlValidator;
import org.vornix.kelvari.validator.twin.Dispatch;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * What a native call means for a virtual thread (Java 21 and later): its
 * carrier stays pinned for the call's length. Measured two ways, the native
 * class beside its plain-Java twin in one JVM:
 *
 * <ul>
 *   <li>work that never blocks: UrlValidator.isValid calls spread over
 *       10,000 virtual threads against the same calls on one platform thread
 *       per core;
 *   <li>work that blocks inside the call: virtual threads each making one
 *       isValid call on a subclass whose isValidAuthority sleeps (as a look-up
 *       in a directory would), which the native body calls back while the
 *       carrier is pinned; and the JFR events jdk.VirtualThreadPinned of both.
 * </ul>
 *
 * The corpus comes from bench.corpus, the twin's TLD lists from bench.source.
 */
public final class VirtualThreadCost {
    private static final int CALLS = 400_000;
    private static final int VIRTUAL_THREADS = 10_000;
    private static final int SLEEPERS = 1_000;
    private static final long SLEEP_MILLIS = 5;
    private static volatile int sink;

    private VirtualThreadCost() {}

    /** Sleeps in the callback, then answers as the class does. */
    static final class LookUpUrlValidator extends UrlValidator {
        @Override
        protected boolean isValidAuthority(String authority) {
            try {
                Thread.sleep(SLEEP_MILLIS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            return super.isValidAuthority(authority);
        }
    }

    private static final MethodHandle NEW_VIRTUAL_EXECUTOR;

    static {
        try {
            NEW_VIRTUAL_EXECUTOR = MethodHandles.publicLookup().findStatic(Executors.class,
                    "newVirtualThreadPerTaskExecutor", MethodType.methodType(ExecutorService.class));
        } catch (ReflectiveOperationException e) {
            throw new ExceptionInInitializerError("virtual threads need Java 21 or later: " + e);
        }
    }

    private static ExecutorService virtualThreads() {
        try {
            return (ExecutorService) NEW_VIRTUAL_EXECUTOR.invoke();
        } catch (Throwable e) {
            throw new IllegalStateException(e);
        }
    }

    /** Seconds for {@code tasks} tasks of {@code callsEach} calls each, on the executor given. */
    private static double run(ExecutorService executor, int tasks, int callsEach, List<String> inputs,
            Predicate<String> call) throws Exception {
        long start = System.nanoTime();
        List<Future<Integer>> done = new ArrayList<>(tasks);
        for (int t = 0; t < tasks; t++) {
            int first = t * 31;
            done.add(executor.submit(() -> {
                int hash = 0;
                for (int i = 0; i < callsEach; i++) hash += call.test(inputs.get((first + i) % inputs.size())) ? 1 : 0;
                return hash;
            }));
        }
        int hash = 0;
        for (Future<Integer> f : done) hash += f.get();
        sink += hash;
        return (System.nanoTime() - start) / 1e9;
    }

    private static double median(List<Double> values) {
        List<Double> sorted = new ArrayList<>(values);
        sorted.sort(null);
        return sorted.get(sorted.size() / 2);
    }

    /** The pinned events of a recording: how many, and their mean length in milliseconds. */
    private static String pinned(Recording recording) throws IOException {
        Path file = Files.createTempFile("pinned", ".jfr");
        try {
            recording.dump(file);
            List<RecordedEvent> events = RecordingFile.readAllEvents(file);
            double millis = events.stream().filter(e -> e.getEventType().getName().equals("jdk.VirtualThreadPinned"))
                    .mapToDouble(e -> e.getDuration().toNanos() / 1e6).average().orElse(0);
            long count = events.stream().filter(e -> e.getEventType().getName().equals("jdk.VirtualThreadPinned"))
                    .count();
            return String.format(Locale.ROOT, "%d pinned events, %.2f ms each", count, millis);
        } finally {
            Files.deleteIfExists(file);
        }
    }

    private static Recording pinnedRecording() {
        Recording recording = new Recording();
        recording.enable("jdk.VirtualThreadPinned").withThreshold(Duration.ZERO).withStackTrace();
        recording.start();
        return recording;
    }

    public static void main(String[] args) throws Exception {
        List<String> urls = Files.readAllLines(Path.of(System.getProperty("bench.corpus"), "urls.txt"),
                StandardCharsets.UTF_8);
        TwinDomain.load(Path.of(System.getProperty("bench.source")));
        UrlValidator validator = new UrlValidator();
        Predicate<String> nativeSide = validator::isValid;
        Predicate<String> twinSide = s -> TwinUrl.isValid(validator, s);
        int cores = Runtime.getRuntime().availableProcessors();
        System.out.printf(Locale.ROOT, "Java %s, %d cores%n", System.getProperty("java.vm.version"), cores);

        // Never blocking: the same calls on one platform thread per core and on 10,000 virtual threads.
        ExecutorService platform = Executors.newFixedThreadPool(cores);
        ExecutorService virtual = virtualThreads();
        String[] names = {"native, platform threads", "native, virtual threads", "twin, platform threads",
            "twin, virtual threads"};
        List<List<Double>> seconds = new ArrayList<>();
        for (int k = 0; k < names.length; k++) seconds.add(new ArrayList<>());
        Recording busy = pinnedRecording();
        for (int round = 0; round < 10; round++) {
            // The sides alternate, so that each sees the machine as the others do; three rounds warm up.
            for (int k = 0; k < names.length; k++) {
                Predicate<String> side = k < 2 ? nativeSide : twinSide;
                double s = k % 2 == 0 ? run(platform, cores, CALLS / cores, urls, side)
                        : run(virtual, VIRTUAL_THREADS, CALLS / VIRTUAL_THREADS, urls, side);
                if (round >= 3) seconds.get(k).add(s);
            }
        }
        busy.stop();
        for (int k = 0; k < names.length; k++) {
            System.out.printf(Locale.ROOT, "never blocking\t%s\t%.0f calls/s%n", names[k], CALLS / median(seconds.get(k)));
        }
        System.out.printf(Locale.ROOT, "never blocking\tvirtual / platform\tnative %.2f, twin %.2f%n",
                median(seconds.get(0)) / median(seconds.get(1)), median(seconds.get(2)) / median(seconds.get(3)));
        System.out.println("never blocking\tJFR\t" + pinned(busy));
        platform.shutdown();

        // Blocking inside the call: each virtual thread sleeps once, in a callback of isValid.
        UrlValidator lookUp = new LookUpUrlValidator();
        List<String> one = List.of("http://www.example.com/index.html");
        run(virtual, SLEEPERS, 1, one, lookUp::isValid);  // warm-up
        Recording blocking = pinnedRecording();
        double nativeSeconds = run(virtual, SLEEPERS, 1, one, lookUp::isValid);
        blocking.stop();
        // The twin calls the instance's overrides as Java does, with no native frame under them.
        double javaSeconds = Dispatch.toInstances(() -> run(virtual, SLEEPERS, 1, one, s -> TwinUrl.isValid(lookUp, s)));
        System.out.printf(Locale.ROOT, "blocking\t%d virtual threads, one %d ms sleep each inside isValid\t"
                + "native %.0f ms, twin %.0f ms (%d carriers: at best %.0f ms when pinned)%n", SLEEPERS,
                SLEEP_MILLIS, nativeSeconds * 1e3, javaSeconds * 1e3, cores,
                Math.ceil((double) SLEEPERS / cores) * SLEEP_MILLIS);
        System.out.println("blocking\tJFR, native\t" + pinned(blocking));
        virtual.shutdown();
    }
}
