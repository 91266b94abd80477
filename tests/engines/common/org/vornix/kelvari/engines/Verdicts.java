package org.vornix.kelvari.engines;

import java.nio.file.Path;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.UrlValidator;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Validates a slice of rows twice in the same task, with the native
 * validators and with their plain-Java twins, timing each pass, and sums up
 * what came out. Each row gets three verdict bits (URL, host name, IP
 * address); the checksum adds a hash of (row number, bits) over the rows, so
 * it depends on which row got which verdict, not only on how many.
 */
public final class Verdicts {
    /** The fields of a summary, a long[] so that it travels through any engine as it is. */
    public static final int ROWS = 0, MISMATCHES = 1, URLS = 2, HOSTS = 3, ADDRESSES = 4, NATIVE_SUM = 5,
            TWIN_SUM = 6, NATIVE_NANOS = 7, TWIN_NANOS = 8, FIRST_MISMATCH = 9, SIZE = 10;

    private static volatile boolean twinsLoaded;

    private Verdicts() {}

    /** Summarises rows [from, to): the first mismatching row's number, or -1. */
    public static long[] summarise(String corpus, String sourceRoot, long from, long to) {
        loadTwins(sourceRoot);
        String[] rows = Rows.of(corpus).slice(from, to);
        UrlValidator urls = new UrlValidator();
        DomainValidator hosts = DomainValidator.getInstance();
        InetAddressValidator addresses = InetAddressValidator.getInstance();

        // Half the slices run the twins first: the pass that runs first also
        // warms up what both share (java.net.URI, the JIT).
        int[] nativeBits = new int[rows.length], twinBits = new int[rows.length];
        long nativeNanos, twinNanos;
        if ((from / Math.max(1, to - from)) % 2 == 0) {
            nativeNanos = validate(rows, nativeBits, urls, hosts, addresses, false);
            twinNanos = validate(rows, twinBits, urls, hosts, addresses, true);
        } else {
            twinNanos = validate(rows, twinBits, urls, hosts, addresses, true);
            nativeNanos = validate(rows, nativeBits, urls, hosts, addresses, false);
        }

        long[] summary = new long[SIZE];
        summary[ROWS] = rows.length;
        summary[FIRST_MISMATCH] = -1;
        for (int i = 0; i < rows.length; i++) {
            long row = from + i;
            if (nativeBits[i] != twinBits[i]) {
                summary[MISMATCHES]++;
                if (summary[FIRST_MISMATCH] < 0) summary[FIRST_MISMATCH] = row;
            }
            summary[URLS] += nativeBits[i] & 1;
            summary[HOSTS] += (nativeBits[i] >> 1) & 1;
            summary[ADDRESSES] += (nativeBits[i] >> 2) & 1;
            summary[NATIVE_SUM] += Rows.mix(row * 8 + nativeBits[i]);
            summary[TWIN_SUM] += Rows.mix(row * 8 + twinBits[i]);
        }
        summary[NATIVE_NANOS] = nativeNanos;
        summary[TWIN_NANOS] = twinNanos;
        return summary;
    }

    /** Fills each row's verdict bits, from the validators or from their twins; returns the nanoseconds taken. */
    private static long validate(String[] rows, int[] bits, UrlValidator urls, DomainValidator hosts,
            InetAddressValidator addresses, boolean twins) {
        long start = System.nanoTime();
        for (int i = 0; i < rows.length; i++) {
            String row = rows[i];
            bits[i] = twins
                    ? (TwinUrl.isValid(urls, row) ? 1 : 0) | (TwinDomain.isValid(hosts, row) ? 2 : 0)
                            | (TwinInet.isValid(addresses, row) ? 4 : 0)
                    : (urls.isValid(row) ? 1 : 0) | (hosts.isValid(row) ? 2 : 0) | (addresses.isValid(row) ? 4 : 0);
        }
        return System.nanoTime() - start;
    }

    /** Adds two summaries; the lower first mismatch wins. */
    public static long[] add(long[] a, long[] b) {
        long[] sum = new long[SIZE];
        for (int i = 0; i < SIZE; i++) sum[i] = a[i] + b[i];
        sum[FIRST_MISMATCH] = a[FIRST_MISMATCH] < 0 ? b[FIRST_MISMATCH]
                : b[FIRST_MISMATCH] < 0 ? a[FIRST_MISMATCH] : Math.min(a[FIRST_MISMATCH], b[FIRST_MISMATCH]);
        return sum;
    }

    /** The twins' TLD tables, read once per class loader from the source tree. */
    private static void loadTwins(String sourceRoot) {
        if (twinsLoaded) return;
        synchronized (Verdicts.class) {
            if (!twinsLoaded) {
                TwinDomain.load(Path.of(sourceRoot));
                twinsLoaded = true;
            }
        }
    }

    /**
     * Checks a job's total against the expected row count and prints it with
     * the rows per second of each pass (per task thread: nanoseconds are
     * summed over the tasks).
     */
    public static String report(String engine, long[] total, long expectedRows, String corpus) {
        StringBuilder problems = new StringBuilder();
        if (total[ROWS] != expectedRows) problems.append(" rows ").append(total[ROWS]).append(" != ").append(expectedRows);
        if (total[MISMATCHES] != 0) {
            String row = Rows.of(corpus).row(total[FIRST_MISMATCH]);
            problems.append(' ').append(total[MISMATCHES]).append(" rows differ from the twin, first row ")
                    .append(total[FIRST_MISMATCH]).append(" \"").append(org.vornix.kelvari.validator.twin.Escape.escape(row))
                    .append('"');
        }
        if (total[NATIVE_SUM] != total[TWIN_SUM]) problems.append(" checksums differ");
        if (total[URLS] == 0 || total[HOSTS] == 0 || total[ADDRESSES] == 0
                || total[URLS] == total[ROWS] || total[HOSTS] == total[ROWS] || total[ADDRESSES] == total[ROWS]) {
            problems.append(" a validator said the same of every row");
        }
        String line = String.format("%s: %d rows, valid: %d URLs, %d host names, %d IP addresses; checksum %016x;"
                        + " rows/s per task thread: native %.0f, twin %.0f", engine, total[ROWS], total[URLS],
                total[HOSTS], total[ADDRESSES], total[NATIVE_SUM], perSecond(total[ROWS], total[NATIVE_NANOS]),
                perSecond(total[ROWS], total[TWIN_NANOS]));
        if (problems.length() > 0) throw new AssertionError(line + ";" + problems);
        return line;
    }

    private static double perSecond(long rows, long nanos) {
        return nanos == 0 ? 0 : rows * 1e9 / nanos;
    }
}
