package org.vornix.kelvari.bench;

import java.util.concurrent.TimeUnit;
import org.openjdk.jmh.annotations.Benchmark;
import org.openjdk.jmh.annotations.BenchmarkMode;
import org.openjdk.jmh.annotations.Fork;
import org.openjdk.jmh.annotations.Measurement;
import org.openjdk.jmh.annotations.Mode;
import org.openjdk.jmh.annotations.OutputTimeUnit;
import org.openjdk.jmh.annotations.Warmup;
import org.openjdk.jmh.infra.Blackhole;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * One-time costs, each in fresh JVMs, once per fork: loading the library
 * alone (finding, unpacking, loading and sweeping); that and the four
 * validator classes' initialisation (registering their natives included);
 * and the first call in a fresh JVM, all of that and the call itself.
 */
@BenchmarkMode(Mode.SingleShotTime)
@OutputTimeUnit(TimeUnit.MILLISECONDS)
@Fork(10)
@Warmup(iterations = 0)
@Measurement(iterations = 1)
public class ColdStart {
    @Benchmark
    public Class<?> libraryLoad() throws ClassNotFoundException {
        return Class.forName("native0.Loader", true, ColdStart.class.getClassLoader());
    }

    @Benchmark
    public void classInitialisation(Blackhole bh) throws ClassNotFoundException {
        for (String name : new String[] {"RegexValidator", "DomainValidator", "InetAddressValidator", "UrlValidator"}) {
            bh.consume(Class.forName("org.vornix.kelvari.validator.routines." + name, true,
                    ColdStart.class.getClassLoader()));
        }
    }

    @Benchmark
    public boolean firstUrlValidatorIsValid() {
        return new UrlValidator().isValid("https://www.example.com/search?q=jni");
    }
}
