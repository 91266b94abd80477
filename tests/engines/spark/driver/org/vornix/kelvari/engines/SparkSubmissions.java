package org.vornix.kelvari.engines;

import java.lang.ref.WeakReference;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import org.apache.spark.deploy.SparkSubmit;

/**
 * Submits SparkJob as a user's spark-submit does, but several times in this
 * one JVM: each submission makes a fresh application class loader of
 * Spark's, which loads the job jar and native_library.jar (given with
 * --jars; neither is on this JVM's class path). One job validates the full
 * data set, one is cancelled during the library's first load and then
 * validates, and RESUBMISSIONS more validate a smaller one.
 *
 * <p>Then, after garbage collection, each copy of the library still mapped
 * must belong to an application class loader that something still holds,
 * and the engine may hold at most {@value #HELD_BY_THE_ENGINE} of them
 * however many jobs ran: Hadoop's UserGroupInformation keeps, in a static
 * Configuration, the context loader of the first application that touched
 * it, and Spark's executor keeps the last application's session state
 * (IsolatedSessionState.sessions) until the next one starts. No extraction
 * folder may be left in java.io.tmpdir.
 *
 * <pre>SparkSubmissions JOB_JAR NATIVE_JAR CORPUS SOURCE_ROOT FULL_ROWS SMALL_ROWS RESUBMISSIONS</pre>
 */
public final class SparkSubmissions {
    private static final String PARTITIONS = "8";
    private static final int HELD_BY_THE_ENGINE = 2;
    /** Each submission's application class loader, to tell when it is gone. */
    private static final List<WeakReference<ClassLoader>> APPLICATIONS = new ArrayList<>();

    private SparkSubmissions() {}

    public static void main(String[] args) throws Exception {
        String jobJar = args[0], nativeJar = args[1], corpus = args[2], sourceRoot = args[3];
        String fullRows = args[4], smallRows = args[5];
        int resubmissions = Integer.parseInt(args[6]);
        Path tmp = Path.of(System.getProperty("java.io.tmpdir"));
        if (!Copies.mapped().isEmpty()) throw new AssertionError("the library is mapped before any job: " + Copies.mapped());

        submit(jobJar, nativeJar, "validate", fullRows, corpus, sourceRoot);
        submit(jobJar, nativeJar, "cancel", smallRows, corpus, sourceRoot);
        int most = 0;
        for (int i = 1; i <= resubmissions; i++) {
            submit(jobJar, nativeJar, "validate", smallRows, corpus, sourceRoot);
            most = Math.max(most, Copies.mapped().size());
        }

        TreeSet<String> left = Copies.mapped();
        long deadline = System.nanoTime() + 60_000_000_000L;
        while ((left.size() > held() || held() > HELD_BY_THE_ENGINE) && System.nanoTime() < deadline) {
            System.gc();
            Thread.sleep(200);
            left = Copies.mapped();
        }
        int held = held();
        System.out.printf("spark: %d submissions; up to %d copies mapped between them; after GC: %d application"
                + " loaders held, %d copies mapped %s%n", APPLICATIONS.size(), most, held, left.size(), left);
        if (most < 2) throw new AssertionError("the submissions never held two copies at once: did each load its own?");
        if (left.size() > held) throw new AssertionError(left.size() + " copies stay mapped for " + held + " loaders");
        if (held > HELD_BY_THE_ENGINE) throw new AssertionError(held + " application class loaders stay reachable");
        List<Path> folders = Copies.extractionFolders(tmp);
        if (!folders.isEmpty()) throw new AssertionError("extraction folders left in " + tmp + ": " + folders);
    }

    private static int held() {
        int held = 0;
        for (WeakReference<ClassLoader> application : APPLICATIONS) {
            if (application.get() != null) held++;
        }
        return held;
    }

    private static void submit(String jobJar, String nativeJar, String mode, String rows, String corpus,
            String sourceRoot) throws Exception {
        String[] arguments = {
                "--master", "local[4]",
                "--conf", "spark.ui.enabled=false",
                "--conf", "spark.driver.host=127.0.0.1",
                "--conf", "spark.driver.bindAddress=127.0.0.1",
                "--jars", nativeJar,
                "--class", "org.vornix.kelvari.engines.SparkJob",
                jobJar, mode, rows, PARTITIONS, corpus, sourceRoot};
        long start = System.nanoTime();
        // A thread of its own, as each spark-submit has its own main thread:
        // what Spark keeps per thread goes with it. spark-submit makes its
        // loader a child of the context loader, here this JVM's own, and the
        // thread's context loader afterwards.
        Throwable[] failure = new Throwable[1];
        Thread submission = new Thread(() -> {
            try {
                SparkSubmit.main(arguments);
            } catch (Throwable t) {
                failure[0] = t;
            }
            APPLICATIONS.add(new WeakReference<>(Thread.currentThread().getContextClassLoader()));
        }, "submission " + mode);
        submission.setContextClassLoader(ClassLoader.getSystemClassLoader());
        submission.start();
        submission.join();
        if (failure[0] != null) throw new AssertionError("the " + mode + " submission failed", failure[0]);
        System.out.printf("spark %s %s rows: %.1f s, %d copies mapped%n", mode, rows,
                (System.nanoTime() - start) / 1e9, Copies.mapped().size());
    }
}
