package org.vornix.kelvari.engines;

import org.apache.flink.api.common.functions.MapFunction;
import org.apache.flink.streaming.api.environment.StreamExecutionEnvironment;
import org.apache.flink.util.CloseableIterator;

/**
 * The application a user runs with {@code flink run}: validates rows with
 * native_library in Flink's tasks and compares each row with the twins.
 *
 * <pre>FlinkJob ROWS SLICES CORPUS SOURCE_ROOT</pre>
 */
public final class FlinkJob {
    private FlinkJob() {}

    public static void main(String[] args) throws Exception {
        long rows = Long.parseLong(args[0]);
        int slices = Integer.parseInt(args[1]);
        String corpus = args[2], sourceRoot = args[3];
        StreamExecutionEnvironment env = StreamExecutionEnvironment.getExecutionEnvironment();
        long[] total = new long[Verdicts.SIZE];
        total[Verdicts.FIRST_MISMATCH] = -1;
        try (CloseableIterator<long[]> summaries = env.fromSequence(0, slices - 1)
                .map(new Slice(new RowSlices(rows, slices, corpus, sourceRoot)))
                .executeAndCollect("native_library")) {
            while (summaries.hasNext()) total = Verdicts.add(total, summaries.next());
        }
        System.out.println(Verdicts.report("flink", total, rows, corpus));
    }

    /** Validates one slice of the rows. */
    static final class Slice implements MapFunction<Long, long[]> {
        private final RowSlices slices;

        Slice(RowSlices slices) {
            this.slices = slices;
        }

        @Override
        public long[] map(Long slice) {
            return slices.summarise(slice);
        }
    }
}
