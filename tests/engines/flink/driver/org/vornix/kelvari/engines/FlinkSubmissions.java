package org.vornix.kelvari.engines;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.net.URI;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.management.ObjectName;
import org.apache.flink.client.ClientUtils;
import org.apache.flink.client.program.PackagedProgram;
import org.apache.flink.configuration.Configuration;
import org.apache.flink.configuration.CoreOptions;
import org.apache.flink.configuration.DeploymentOptions;
import org.apache.flink.configuration.PipelineOptions;
import org.apache.flink.configuration.RestOptions;
import org.apache.flink.configuration.TaskManagerOptions;
import org.apache.flink.core.execution.DefaultExecutorServiceLoader;
import org.apache.flink.runtime.minicluster.MiniCluster;
import org.apache.flink.runtime.minicluster.MiniClusterConfiguration;

/**
 * Starts a Flink MiniCluster in this JVM and runs FlinkJob on it as
 * {@code flink run -C native_library.jar job.jar} would: once with FIRST_ROWS
 * rows, then RESUBMISSIONS times with ROWS rows. The job jar and native_library.jar reach the task manager as user code,
 * loaded child-first by a class loader per job, and neither is on this
 * JVM's class path. After each job and a garbage collection it reads how
 * many copies of the library stay mapped and the process's native memory
 * (Native Memory Tracking's committed total outside the heap); both must stay flat.
 *
 * <pre>FlinkSubmissions JOB_JAR NATIVE_JAR CORPUS SOURCE_ROOT FIRST_ROWS ROWS RESUBMISSIONS</pre>
 */
public final class FlinkSubmissions {
    private static final int SLOTS = 4;
    /** Growth of committed native memory, from the first jobs to the last, that counts as flat. */
    private static final long NATIVE_GROWTH_BOUND_KB = 32 * 1024;

    private FlinkSubmissions() {}

    public static void main(String[] args) throws Exception {
        String jobJar = args[0], nativeJar = args[1], corpus = args[2], sourceRoot = args[3];
        String firstRows = args[4], rows = args[5];
        int submissions = 1 + Integer.parseInt(args[6]);
        if (submissions < 6) throw new IllegalArgumentException("at least 5 resubmissions: jobs 2-4 are compared with the last three");
        Path tmp = Path.of(System.getProperty("java.io.tmpdir"));

        Configuration configuration = new Configuration();
        configuration.set(RestOptions.BIND_PORT, "0");
        configuration.set(RestOptions.ADDRESS, "127.0.0.1");
        configuration.set(CoreOptions.CLASSLOADER_RESOLVE_ORDER, "child-first");
        configuration.set(TaskManagerOptions.NUM_TASK_SLOTS, SLOTS);
        List<Integer> copies = new ArrayList<>();
        List<Long> committed = new ArrayList<>();
        try (MiniCluster cluster = new MiniCluster(new MiniClusterConfiguration.Builder()
                .setConfiguration(configuration).setNumTaskManagers(1).setNumSlotsPerTaskManager(SLOTS).build())) {
            cluster.start();
            URI rest = cluster.getRestAddress().get();
            for (int i = 1; i <= submissions; i++) {
                long start = System.nanoTime();
                run(rest, jobJar, nativeJar, i == 1 ? firstRows : rows, corpus, sourceRoot);
                double seconds = (System.nanoTime() - start) / 1e9;
                TreeSet<String> mapped = Copies.collectUntilAtMost(0, 10);
                copies.add(mapped.size());
                committed.add(nativeCommittedKb());
                System.out.printf("flink job %d: %.1f s; after GC %d copies mapped, native memory committed outside the heap %d KB,"
                        + " resident %d KB%n", i, seconds, mapped.size(), committed.get(i - 1), residentKb());
            }
        }
        System.out.println("flink: copies mapped after each job: " + copies);
        System.out.println("flink: native memory committed after each job (KB): " + committed);
        int most = copies.stream().mapToInt(Integer::intValue).max().orElse(0);
        if (most > 1) throw new AssertionError("copies of the library stay mapped after their jobs: " + copies);
        TreeSet<String> left = Copies.collectUntilAtMost(0, 30);
        if (!left.isEmpty()) throw new AssertionError("copies stay mapped after every job: " + left);
        // The heap aside, the collector's own structures still move by tens of
        // megabytes from one job to the next: three jobs' mean against three.
        long early = mean(committed.subList(1, 4)), late = mean(committed.subList(submissions - 3, submissions));
        System.out.printf("flink: native memory outside the heap, mean of jobs 2-4: %d KB, of jobs %d-%d: %d KB,"
                + " growth %+d KB (bound %d KB)%n", early, submissions - 2, submissions, late, late - early,
                NATIVE_GROWTH_BOUND_KB);
        if (late - early > NATIVE_GROWTH_BOUND_KB) throw new AssertionError("native memory grows by " + (late - early) + " KB");
        List<Path> folders = Copies.extractionFolders(tmp);
        if (!folders.isEmpty()) throw new AssertionError("extraction folders left in " + tmp + ": " + folders);
    }

    private static void run(URI rest, String jobJar, String nativeJar, String rows, String corpus, String sourceRoot)
            throws Exception {
        Configuration client = new Configuration();
        client.set(DeploymentOptions.TARGET, "remote");
        client.set(RestOptions.ADDRESS, rest.getHost());
        client.set(RestOptions.PORT, rest.getPort());
        client.set(DeploymentOptions.ATTACHED, true);
        // What flink run sets from its jar and -C arguments.
        URL nativeUrl = Path.of(nativeJar).toUri().toURL();
        client.set(PipelineOptions.JARS, List.of(Path.of(jobJar).toUri().toURL().toString()));
        client.set(PipelineOptions.CLASSPATHS, List.of(nativeUrl.toString()));
        PackagedProgram program = PackagedProgram.newBuilder()
                .setJarFile(new File(jobJar))
                .setUserClassPaths(List.of(nativeUrl))
                .setEntryPointClassName("org.vornix.kelvari.engines.FlinkJob")
                .setConfiguration(client)
                .setArguments(rows, Integer.toString(SLOTS * 2), corpus, sourceRoot)
                .build();
        try {
            ClientUtils.executeProgram(new DefaultExecutorServiceLoader(), client, program, false, false);
        } finally {
            program.close();
        }
    }

    private static long mean(List<Long> values) {
        return (long) values.stream().mapToLong(Long::longValue).average().orElse(0);
    }

    private static final Pattern TOTAL = Pattern.compile("Total: reserved=\\d+KB, committed=(\\d+)KB");
    private static final Pattern HEAP = Pattern.compile("Java Heap \\(reserved=\\d+KB, committed=(\\d+)KB");

    /**
     * Native Memory Tracking's committed total without the Java heap (which
     * grows and shrinks with the collector's choices), as jcmd
     * VM.native_memory summary prints them.
     */
    static long nativeCommittedKb() throws Exception {
        String summary = (String) ManagementFactory.getPlatformMBeanServer().invoke(
                new ObjectName("com.sun.management:type=DiagnosticCommand"), "vmNativeMemory",
                new Object[] {new String[] {"summary", "scale=KB"}}, new String[] {String[].class.getName()});
        Matcher total = TOTAL.matcher(summary);
        Matcher heap = HEAP.matcher(summary);
        if (!total.find() || !heap.find()) throw new AssertionError("no totals in the native memory summary: " + summary);
        return Long.parseLong(total.group(1)) - Long.parseLong(heap.group(1));
    }

    static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        return -1;
    }
}
