package org.vornix.kelvari.engines;

import java.io.Serializable;

/** The rows cut into slices, one per task, each summarised by Verdicts where the task runs. */
public final class RowSlices implements Serializable {
    private static final long serialVersionUID = 1;
    private final long rows;
    private final int slices;
    private final String corpus, sourceRoot;

    public RowSlices(long rows, int slices, String corpus, String sourceRoot) {
        this.rows = rows;
        this.slices = slices;
        this.corpus = corpus;
        this.sourceRoot = sourceRoot;
    }

    public long[] summarise(long slice) {
        return Verdicts.summarise(corpus, sourceRoot, rows * slice / slices, rows * (slice + 1) / slices);
    }
}
