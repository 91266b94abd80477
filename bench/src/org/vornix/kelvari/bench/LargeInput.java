package org.vornix.kelvari.bench;

import java.util.concurrent.TimeUnit;
import org.openjdk.jmh.annotations.Benchmark;
import org.openjdk.jmh.annotations.BenchmarkMode;
import org.openjdk.jmh.annotations.Fork;
import org.openjdk.jmh.annotations.Level;
import org.openjdk.jmh.annotations.Measurement;
import org.openjdk.jmh.annotations.Mode;
import org.openjdk.jmh.annotations.OutputTimeUnit;
import org.openjdk.jmh.annotations.Scope;
import org.openjdk.jmh.annotations.Setup;
import org.openjdk.jmh.annotations.State;
import org.openjdk.jmh.annotations.Warmup;
import org.vornix.kelvari.validator.routines.RegexValidator;
import org.vornix.kelvari.validator.routines.Workloads;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Each workload on a 1 MB input, native and twin: the URL and domain inputs
 * are one 1 MB label, the TLD input half upper-case.
 */
@BenchmarkMode(Mode.AverageTime)
@OutputTimeUnit(TimeUnit.MILLISECONDS)
@Fork(value = 1, jvmArgsAppend = "-Xss16m")
@Warmup(iterations = 2, time = 1)
@Measurement(iterations = 3, time = 1)
@State(Scope.Benchmark)
public class LargeInput {
    private Workloads w;
    private final String label = "a".repeat(1 << 20);
    private final String host = label + ".com";
    private final String url = "http://" + host + "/";
    private final String mixed = "A".repeat(1 << 19) + "b".repeat(1 << 19);
    private final RegexValidator regex = new RegexValidator("^(a+)$");

    @Setup(Level.Trial)
    public void setUp() {
        w = new Workloads();
    }

    @Benchmark
    public boolean urlIsValid_native() {
        return w.url.isValid(url);
    }

    @Benchmark
    public boolean urlIsValid_twin() {
        return TwinUrl.isValid(w.url, url);
    }

    @Benchmark
    public boolean domainIsValid_native() {
        return w.domain.isValid(host);
    }

    @Benchmark
    public boolean domainIsValid_twin() {
        return TwinDomain.isValid(w.domain, host);
    }

    @Benchmark
    public boolean isValidTld_native() {
        return w.domain.isValidTld(mixed);
    }

    @Benchmark
    public boolean isValidTld_twin() {
        return TwinDomain.isValidTld(w.domain, mixed);
    }

    @Benchmark
    public String unicodeToAscii_native() {
        return Workloads.unicodeToASCII(label);
    }

    @Benchmark
    public String unicodeToAscii_twin() {
        return TwinDomain.unicodeToASCII(label);
    }

    @Benchmark
    public boolean inetIsValid_native() {
        return w.inet.isValid(label);
    }

    @Benchmark
    public boolean inetIsValid_twin() {
        return TwinInet.isValid(w.inet, label);
    }

    @Benchmark
    public String[] regexMatch_native() {
        return regex.match(label);
    }

    @Benchmark
    public String[] regexMatch_twin() {
        return TwinRegex.match(regex, label);
    }
}
