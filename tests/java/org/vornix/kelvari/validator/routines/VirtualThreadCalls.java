package org.vornix.kelvari.validator.routines;

import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
import java.util.ArrayList;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.Callable;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;
import org.vornix.kelvari.validator.twin.Escape;
import org.vornix.kelvari.validator.twin.FuzzSettings;
import org.vornix.kelvari.validator.twin.Inputs;
import org.vornix.kelvari.validator.twin.Outcome;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Java 21 and later: VTHREADS virtual threads (default 100,000), released at
 * once, each call one public method of every validator on its own input and
 * compare the outcome with the twin's, in the same thread. Each native call
 * pins its carrier; one thread in a hundred goes through a subclass whose
 * overrides, called back from inside the native body, sleep there, so pinned
 * carriers sit idle while the rest still need them. Every thread must end
 * within VTHREADS_DEADLINE seconds (default 300), else the run fails as hung.
 */
public final class VirtualThreadCalls {
    private static final ArrayType[] TABLES = ArrayType.values();
    private static final String[][] PATTERNS = {
        {"^([a-z]+)-(\\d+)$", "^(x)?(y)$"}, {"^[A-Z]{2}$"}, {"(\\w+)@([^:@]+)(?::(\\d*))?", ".*(\\.)"},
    };

    private VirtualThreadCalls() {}

    /** Sleeps inside each callback the native isValid makes, then answers as the class does. */
    static final class SleepyUrlValidator extends UrlValidator {
        @Override
        protected boolean isValidAuthority(String authority) {
            pause();
            return super.isValidAuthority(authority);
        }
    }

    static final class SleepyDomainValidator extends DomainValidator {
        SleepyDomainValidator() {
            super(false, (List<Item>) null);
        }

        @Override
        public boolean isValidTld(String tld) {
            pause();
            return super.isValidTld(tld);
        }
    }

    private static void pause() {
        try {
            Thread.sleep(1);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** One call on each side: what it is, the library's call and the twin's. */
    private record Check(String method, Callable<?> nativeCall, Callable<?> twinCall) {}

    private final UrlValidator urls = UrlValidator.getInstance();
    private final UrlValidator lenient =
            new UrlValidator(null, null, UrlValidator.SCHEMES_UNCHECKED | UrlValidator.DOUBLE_SLASHES_ALLOWED);
    private final DomainValidator domains = DomainValidator.getInstance();
    private final DomainValidator local = DomainValidator.getInstance(true);
    private final InetAddressValidator addresses = InetAddressValidator.getInstance();
    private final RegexValidator regex = new RegexValidator(PATTERNS[0]);

    private List<Check> checks(int i, String input) {
        List<Check> checks = new ArrayList<>();
        boolean sleepy = i % 100 == 0;
        UrlValidator u = sleepy ? new SleepyUrlValidator() : switch (i % 3) {
            case 0 -> urls;
            case 1 -> lenient;
            default -> new UrlValidator(new String[] {"http", "https"}, UrlValidator.FRAGMENTS_FORBIDDEN);
        };
        checks.add(i % 5 == 1 ? new Check("UrlValidator.getInstance", () -> UrlValidator.getInstance() == urls, () -> true)
                : new Check("UrlValidator.isValid", () -> u.isValid(input), () -> TwinUrl.isValid(u, input)));

        DomainValidator d = sleepy ? new SleepyDomainValidator() : i % 2 == 0 ? domains : local;
        ArrayType table = TABLES[i % TABLES.length];
        checks.add(switch (i % 13) {
            case 0 -> new Check("DomainValidator.isValidTld", () -> d.isValidTld(input), () -> TwinDomain.isValidTld(d, input));
            case 1 -> new Check("DomainValidator.isValidInfrastructureTld", () -> d.isValidInfrastructureTld(input),
                    () -> TwinDomain.isValidInfrastructureTld(d, input));
            case 2 -> new Check("DomainValidator.isValidGenericTld", () -> d.isValidGenericTld(input),
                    () -> TwinDomain.isValidGenericTld(d, input));
            case 3 -> new Check("DomainValidator.isValidCountryCodeTld", () -> d.isValidCountryCodeTld(input),
                    () -> TwinDomain.isValidCountryCodeTld(d, input));
            case 4 -> new Check("DomainValidator.isValidLocalTld", () -> d.isValidLocalTld(input),
                    () -> TwinDomain.isValidLocalTld(d, input));
            case 5 -> new Check("DomainValidator.isAllowLocal", d::isAllowLocal, () -> TwinDomain.isAllowLocal(d));
            case 6 -> new Check("DomainValidator.unicodeToASCII", () -> DomainValidator.unicodeToASCII(input),
                    () -> TwinDomain.unicodeToASCII(input));
            case 7 -> new Check("DomainValidator.getTLDEntries " + table, () -> DomainValidator.getTLDEntries(table),
                    () -> TwinDomain.getTLDEntries(table));
            case 8 -> new Check("DomainValidator.getOverrides " + table, () -> d.getOverrides(table),
                    () -> TwinDomain.getOverrides(d, table));
            // Static synchronized: the threads queue on the class's monitor.
            case 9 -> new Check("DomainValidator.getInstance", () -> DomainValidator.getInstance(i % 2 == 1)
                    == (i % 2 == 1 ? local : domains), () -> true);
            case 10 -> {
                DomainValidator made = DomainValidator.getInstance(i % 4 == 0,
                        List.of(new Item(ArrayType.GENERIC_PLUS, "corp"), new Item(ArrayType.COUNTRY_CODE_MINUS, "de")));
                yield new Check("DomainValidator.getInstance(items).isValid", () -> made.isValid(input),
                        () -> TwinDomain.isValid(made, input));
            }
            default -> new Check("DomainValidator.isValid", () -> d.isValid(input), () -> TwinDomain.isValid(d, input));
        });

        InetAddressValidator a = i % 7 == 0 ? new InetAddressValidator() : addresses;
        checks.add(switch (i % 4) {
            case 0 -> new Check("InetAddressValidator.isValidInet4Address", () -> a.isValidInet4Address(input),
                    () -> TwinInet.isValidInet4Address(a, input));
            case 1 -> new Check("InetAddressValidator.isValidInet6Address", () -> a.isValidInet6Address(input),
                    () -> TwinInet.isValidInet6Address(a, input));
            case 2 -> new Check("InetAddressValidator.getInstance", () -> InetAddressValidator.getInstance() == addresses,
                    () -> true);
            default -> new Check("InetAddressValidator.isValid", () -> a.isValid(input), () -> TwinInet.isValid(a, input));
        });

        RegexValidator r = i % 3 == 0 ? regex : new RegexValidator(PATTERNS[i % PATTERNS.length], i % 2 == 0);
        checks.add(switch (i % 4) {
            case 0 -> new Check("RegexValidator.isValid", () -> r.isValid(input), () -> TwinRegex.isValid(r, input));
            case 1 -> new Check("RegexValidator.validate", () -> r.validate(input), () -> TwinRegex.validate(r, input));
            case 2 -> new Check("RegexValidator.toString", r::toString, () -> TwinRegex.toString(r));
            default -> new Check("RegexValidator.match", () -> r.match(input), () -> TwinRegex.match(r, input));
        });
        return checks;
    }

    private static Thread startVirtualThread(Runnable task) throws Throwable {
        MethodHandle start = MethodHandles.publicLookup().findStatic(Thread.class, "startVirtualThread",
                MethodType.methodType(Thread.class, Runnable.class));
        return (Thread) start.invoke(task);
    }

    public static void main(String[] args) throws Throwable {
        int threads = Integer.parseInt(System.getenv().getOrDefault("VTHREADS", "100000"));
        long deadline = Long.parseLong(System.getenv().getOrDefault("VTHREADS_DEADLINE", "300"));
        TwinDomain.load(FuzzSettings.sourceRoot());
        Inputs inputs = new Inputs(FuzzSettings.seed(), FuzzSettings.corpus());
        inputs.addTlds(TwinDomain.genericTlds());
        inputs.addTlds(TwinDomain.countryCodeTlds());
        String[] pool = new String[4099];
        for (int k = 0; k < pool.length; k++) {
            pool[k] = switch (k % 6) {
                case 0 -> inputs.url();
                case 1 -> inputs.domain();
                case 2 -> inputs.tld();
                case 3 -> inputs.ipv4();
                case 4 -> inputs.ipv6();
                default -> inputs.any();
            };
        }
        VirtualThreadCalls calls = new VirtualThreadCalls();
        Queue<String> disagreements = new ConcurrentLinkedQueue<>();
        AtomicInteger compared = new AtomicInteger();
        CountDownLatch gate = new CountDownLatch(1);
        CountDownLatch finished = new CountDownLatch(threads);
        List<Thread> started = new ArrayList<>(threads);
        long begin = System.nanoTime();
        for (int t = 0; t < threads; t++) {
            int i = t;
            String input = pool[i % pool.length];
            started.add(startVirtualThread(() -> {
                try {
                    gate.await();
                    for (Check check : calls.checks(i, input)) {
                        Outcome mine = Outcome.of(check.nativeCall());
                        Outcome twin = Outcome.of(check.twinCall());
                        compared.incrementAndGet();
                        if (!mine.agrees(twin)) {
                            disagreements.add(check.method() + "(" + Escape.quote(input) + ") in thread " + i
                                    + "\n    native " + mine + "\n    twin   " + twin);
                        }
                    }
                } catch (Throwable e) {
                    disagreements.add("thread " + i + " failed: " + e);
                } finally {
                    finished.countDown();
                }
            }));
        }
        gate.countDown();
        if (!finished.await(deadline, TimeUnit.SECONDS)) {
            long stuck = started.stream().filter(Thread::isAlive).count();
            System.out.println("hung: " + stuck + " of " + threads + " virtual threads still running after "
                    + deadline + " s");
            for (Thread thread : started) {
                if (thread.isAlive()) {
                    for (StackTraceElement frame : thread.getStackTrace()) System.out.println("    at " + frame);
                    break;
                }
            }
            System.out.flush();
            Runtime.getRuntime().halt(2);
        }
        double seconds = (System.nanoTime() - begin) / 1e9;
        disagreements.stream().limit(40).forEach(System.out::println);
        System.out.printf("VirtualThreadCalls: %d virtual threads, %d calls compared with the twins, %d "
                + "disagreements, %.1f s (Java %d)%n", threads, compared.get(), disagreements.size(), seconds,
                Runtime.version().feature());
        if (!disagreements.isEmpty() || compared.get() != 4 * threads) System.exit(1);
    }
}
