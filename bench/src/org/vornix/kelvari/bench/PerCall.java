package org.vornix.kelvari.bench;

import java.util.concurrent.TimeUnit;
import org.openjdk.jmh.annotations.Benchmark;
import org.openjdk.jmh.annotations.BenchmarkMode;
import org.openjdk.jmh.annotations.Fork;
import org.openjdk.jmh.annotations.Level;
import org.openjdk.jmh.annotations.Measurement;
import org.openjdk.jmh.annotations.Mode;
import org.openjdk.jmh.annotations.OperationsPerInvocation;
import org.openjdk.jmh.annotations.OutputTimeUnit;
import org.openjdk.jmh.annotations.Scope;
import org.openjdk.jmh.annotations.Setup;
import org.openjdk.jmh.annotations.State;
import org.openjdk.jmh.annotations.Warmup;
import org.openjdk.jmh.infra.Blackhole;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.Workloads;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Time per call of each workload, {@code <workload>_<side>}: the library's
 * native class, its plain-Java twin (tests/java/.../twin), and its floor, what
 * no native body can go below (see docs/performance.md). Each invocation runs
 * the workload's whole corpus, so one operation is one call.
 */
@BenchmarkMode(Mode.AverageTime)
@OutputTimeUnit(TimeUnit.NANOSECONDS)
@Fork(2)
@Warmup(iterations = 3, time = 1)
@Measurement(iterations = 5, time = 1)
@State(Scope.Benchmark)
public class PerCall {
    private Workloads w;
    private Workloads.UrlFloor urlFloor;

    @Setup(Level.Trial)
    public void setUp() {
        w = new Workloads();
        urlFloor = new Workloads.UrlFloor(w.domain);
        Floors.prepareTld(DomainValidator.class);
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.URLS)
    public void urlIsValid_native(Blackhole bh) {
        for (String s : w.urls) bh.consume(w.url.isValid(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.URLS)
    public void urlIsValid_twin(Blackhole bh) {
        for (String s : w.urls) bh.consume(TwinUrl.isValid(w.url, s));
    }

    /** The platform work in Java: the URI parse and the expression matches. */
    @Benchmark
    @OperationsPerInvocation(Workloads.URLS)
    public void urlIsValid_floor(Blackhole bh) {
        for (String s : w.urls) bh.consume(urlFloor.cost(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.HOSTS)
    public void domainIsValid_native(Blackhole bh) {
        for (String s : w.hosts) bh.consume(w.domain.isValid(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.HOSTS)
    public void domainIsValid_twin(Blackhole bh) {
        for (String s : w.hosts) bh.consume(TwinDomain.isValid(w.domain, s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.HOSTS)
    public void isValidTld_native(Blackhole bh) {
        for (String s : w.tlds) bh.consume(w.domain.isValidTld(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.HOSTS)
    public void isValidTld_twin(Blackhole bh) {
        for (String s : w.tlds) bh.consume(TwinDomain.isValidTld(w.domain, s));
    }

    /** A native that makes only the reads any native isValidTld must make. */
    @Benchmark
    @OperationsPerInvocation(Workloads.HOSTS)
    public void isValidTld_floor(Blackhole bh) {
        for (String s : w.tlds) bh.consume(Floors.isValidTld(w.domain, s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.ASCII_HOSTS)
    public void unicodeToAscii_native(Blackhole bh) {
        for (String s : w.asciiHosts) bh.consume(Workloads.unicodeToASCII(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.ASCII_HOSTS)
    public void unicodeToAscii_twin(Blackhole bh) {
        for (String s : w.asciiHosts) bh.consume(TwinDomain.unicodeToASCII(s));
    }

    /** A native that reads the String and hands it back. */
    @Benchmark
    @OperationsPerInvocation(Workloads.ASCII_HOSTS)
    public void unicodeToAscii_floor(Blackhole bh) {
        for (String s : w.asciiHosts) bh.consume(Floors.readString(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void inetIsValid_native(Blackhole bh) {
        for (String s : w.ips) bh.consume(w.inet.isValid(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void inetIsValid_twin(Blackhole bh) {
        for (String s : w.ips) bh.consume(TwinInet.isValid(w.inet, s));
    }

    /** The crossing into a native method alone: one that reads one field. */
    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void inetIsValid_floor(Blackhole bh) {
        for (String s : w.ips) bh.consume(w.domain.isAllowLocal());
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void regexMatch_native(Blackhole bh) {
        for (String s : w.ips) bh.consume(w.regex.match(s));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void regexMatch_twin(Blackhole bh) {
        for (String s : w.ips) bh.consume(TwinRegex.match(w.regex, s));
    }

    /** A native that makes only match's calls into Java. */
    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void regexMatch_floor(Blackhole bh) {
        for (String s : w.ips) bh.consume(Floors.match(w.patterns, s));
    }
}
