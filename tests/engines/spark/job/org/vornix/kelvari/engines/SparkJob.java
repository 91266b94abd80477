package org.vornix.kelvari.engines;

import java.util.ArrayList;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Collectors;
import java.util.stream.IntStream;
import org.apache.spark.api.java.JavaFutureAction;
import org.apache.spark.api.java.JavaSparkContext;
import org.apache.spark.api.java.function.Function;
import org.apache.spark.api.java.function.Function2;
import org.apache.spark.sql.SparkSession;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * The application a user submits: validates rows with native_library in
 * Spark's tasks and compares each row with the twins.
 *
 * <pre>SparkJob validate|cancel ROWS PARTITIONS CORPUS SOURCE_ROOT</pre>
 *
 * {@code cancel} first runs a job whose tasks are cancelled, with their
 * threads interrupted, while they make the library's first load in this
 * application's class loader; the validation job that follows must run.
 */
public final class SparkJob {
    static final AtomicInteger STARTED = new AtomicInteger();
    static final Queue<String> CANCELLED_LOADS = new ConcurrentLinkedQueue<>();

    private SparkJob() {}

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        long rows = Long.parseLong(args[1]);
        int partitions = Integer.parseInt(args[2]);
        String corpus = args[3], sourceRoot = args[4];
        SparkSession spark = SparkSession.builder().appName("native_library " + mode).getOrCreate();
        try {
            JavaSparkContext context = JavaSparkContext.fromSparkContext(spark.sparkContext());
            if (mode.equals("cancel")) cancelDuringFirstLoad(context, context.defaultParallelism());
            List<Integer> slices = IntStream.range(0, partitions).boxed().collect(Collectors.toList());
            long[] total = context.parallelize(slices, partitions)
                    .map(new Slice(new RowSlices(rows, partitions, corpus, sourceRoot)))
                    .reduce(new Add());
            System.out.println(Verdicts.report("spark " + mode, total, rows, corpus));
        } finally {
            spark.stop();
        }
    }

    /** Cancels {@code tasks} tasks, as many as run at once, while each makes the first load. */
    private static void cancelDuringFirstLoad(JavaSparkContext context, int tasks) throws Exception {
        context.setJobGroup("first-load", "cancelled during the library's first load", true);
        List<Integer> slices = IntStream.range(0, tasks).boxed().collect(Collectors.toList());
        JavaFutureAction<List<String>> job = context.parallelize(slices, tasks).map(new LoadOnceInterrupted()).collectAsync();
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (STARTED.get() < tasks) {
            if (System.nanoTime() > deadline) throw new AssertionError("the tasks to cancel did not start");
            Thread.sleep(10);
        }
        context.cancelJobGroup("first-load");
        try {
            job.get();
            throw new AssertionError("the cancelled job completed");
        } catch (ExecutionException | java.util.concurrent.CancellationException expected) {
            // What a cancelled job ends with.
        }
        while (CANCELLED_LOADS.size() < tasks) {
            if (System.nanoTime() > deadline) throw new AssertionError("the cancelled tasks did not end");
            Thread.sleep(10);
        }
        context.clearJobGroup();
        List<String> outcomes = new ArrayList<>(CANCELLED_LOADS);
        System.out.println("spark cancel: " + tasks + " tasks interrupted in their first load: " + outcomes);
        for (String outcome : outcomes) {
            if (!outcome.equals("loaded, interrupt kept")) throw new AssertionError("a cancelled task's load: " + outcome);
        }
    }

    /** Validates one slice of the rows. */
    static final class Slice implements Function<Integer, long[]> {
        private final RowSlices slices;

        Slice(RowSlices slices) {
            this.slices = slices;
        }

        @Override
        public long[] call(Integer slice) {
            return slices.summarise(slice);
        }
    }

    static final class Add implements Function2<long[], long[], long[]> {
        @Override
        public long[] call(long[] a, long[] b) {
            return Verdicts.add(a, b);
        }
    }

    /**
     * Waits for the cancellation's interrupt, then makes the first use of a
     * validator with it pending: the state of a task interrupted inside the
     * load, without a race on when the interrupt lands.
     */
    static final class LoadOnceInterrupted implements Function<Integer, String> {
        @Override
        public String call(Integer task) {
            STARTED.incrementAndGet();
            long deadline = System.nanoTime() + 60_000_000_000L;
            while (!Thread.currentThread().isInterrupted() && System.nanoTime() < deadline) {
                Thread.onSpinWait();
            }
            String outcome;
            try {
                boolean valid = new UrlValidator().isValid("https://example.com/");
                outcome = (valid ? "loaded" : "loaded, wrong verdict")
                        + (Thread.currentThread().isInterrupted() ? ", interrupt kept" : ", interrupt lost");
            } catch (Throwable t) {
                outcome = t.toString();
            }
            CANCELLED_LOADS.add(outcome);
            return outcome;
        }
    }
}
