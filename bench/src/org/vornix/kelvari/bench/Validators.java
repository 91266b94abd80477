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
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.Workloads;
import org.vornix.kelvari.validator.twin.TwinInet;

/**
 * What the number of validators costs a call: each InetAddressValidator
 * compiles a Pattern of its own, which the native side must take for the
 * library's expression however many there are. {@code first} calls the first
 * of 1,000 validators, {@code inTurn} each of them in turn; the twin's pair
 * shows what touching 1,000 validators costs any code.
 */
@BenchmarkMode(Mode.AverageTime)
@OutputTimeUnit(TimeUnit.NANOSECONDS)
@Fork(2)
@Warmup(iterations = 3, time = 1)
@Measurement(iterations = 5, time = 1)
@State(Scope.Benchmark)
public class Validators {
    static final int VALIDATORS = 1000;

    private String[] ips;
    private final InetAddressValidator[] many = new InetAddressValidator[VALIDATORS];
    private int next;

    @Setup(Level.Trial)
    public void setUp() {
        ips = java.util.Arrays.stream(new Workloads().ips).filter(ip -> ip.indexOf(':') < 0).toArray(String[]::new);
        for (int i = 0; i < VALIDATORS; i++) many[i] = new InetAddressValidator();
    }

    private InetAddressValidator inTurn() {
        next = next + 1 == VALIDATORS ? 0 : next + 1;
        return many[next];
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void first_native(Blackhole bh) {
        for (int i = 0; i < Workloads.IPS; i++) bh.consume(many[0].isValidInet4Address(ips[i % ips.length]));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void inTurn_native(Blackhole bh) {
        for (int i = 0; i < Workloads.IPS; i++) bh.consume(inTurn().isValidInet4Address(ips[i % ips.length]));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void first_twin(Blackhole bh) {
        for (int i = 0; i < Workloads.IPS; i++) bh.consume(TwinInet.isValidInet4Address(many[0], ips[i % ips.length]));
    }

    @Benchmark
    @OperationsPerInvocation(Workloads.IPS)
    public void inTurn_twin(Blackhole bh) {
        for (int i = 0; i < Workloads.IPS; i++) bh.consume(TwinInet.isValidInet4Address(inTurn(), ips[i % ips.length]));
    }
}
