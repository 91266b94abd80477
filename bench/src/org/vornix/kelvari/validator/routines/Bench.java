package org.vornix.kelvari.validator.routines;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.UncheckedIOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.LongAdder;
import java.util.function.Function;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.vornix.kelvari.bench.Floors;
import org.vornix.kelvari.bench.JniCensus;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * Nanoseconds per call of the native classes and of their plain-Java twins,
 * side by side in the same JVM, over several fresh JVMs.
 *
 * <pre>
 * Bench report FORKS ROUNDS OUT.json   the whole report (starts the JVMs below)
 * Bench steady                         one JVM: every workload, native and twin interleaved
 * Bench once                           one cold JVM: load, registration and first calls
 * Bench scaling                        one JVM: UrlValidator.isValid throughput by thread count
 * Bench validators ROUNDS              one JVM: isValidInet4Address on the first of 1,000 validators,
 *                                      each with its own Pattern, and round-robin on all of them
 * Bench large                          one JVM: each entry point on a 1 MB input, native and twin
 * Bench counts                         one JVM with the jni_census agent: JNI calls, calls into Java
 *                                      and native entries per native call
 * </pre>
 *
 * Corpora come from bench/corpus (the system property bench.corpus); the twin
 * reads the TLD lists from the source tree (bench.source); the report finds
 * the census agent at bench.census.agent, and the floors' natives at
 * bench.floors.
 */
public final class Bench {
    private static final long BATCH_NANOS = 100_000_000L;
    private static final long WARMUP_LIMIT_NANOS = 10_000_000_000L;
    private static final int[] THREADS = {1, 2, 4, 8};
    private static volatile int sink;

    private Bench() {}

    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "report" -> report(Integer.parseInt(args[1]), Integer.parseInt(args[2]), Path.of(args[3]));
            case "steady" -> steady(Integer.parseInt(args[1]));
            case "once" -> once();
            case "scaling" -> scaling();
            case "validators" -> validators(Integer.parseInt(args[1]));
            case "large" -> large();
            case "counts" -> counts();
            default -> throw new IllegalArgumentException("unknown mode " + args[0]);
        }
    }

    // ---- workloads ------------------------------------------------------------

    /**
     * One measured operation: the native call, its twin, and the inputs; a
     * floor has one side only, the platform work both sides must do.
     */
    record Workload(String name, List<String> inputs, Function<String, Object> nativeSide,
                    Function<String, Object> twinSide) {
        Map<String, Function<String, Object>> sides() {
            Map<String, Function<String, Object>> sides = new LinkedHashMap<>();
            if (twinSide == null) {
                sides.put("floor", nativeSide);
            } else {
                sides.put("native", nativeSide);
                sides.put("twin", twinSide);
            }
            return sides;
        }
    }

    static List<String> corpus(String name) {
        try {
            return Files.readAllLines(Path.of(System.getProperty("bench.corpus"), name), StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** The workloads whose floor is the crossing alone (see workloads()). */
    static final List<String> CROSSING_FLOORS = List.of("InetAddressValidator.isValid");

    static String floorWhat(String workload) {
        if (CROSSING_FLOORS.contains(workload)) return "crossing";
        return switch (workload) {
            case "DomainValidator.unicodeToASCII" -> "String in, read, out";
            case "RegexValidator.match" -> "its calls into Java";
            case "DomainValidator.isValidTld" -> "its reads";
            default -> "URI parse + expression matches";
        };
    }

    static List<Workload> workloads() {
        TwinDomain.load(Path.of(System.getProperty("bench.source")));
        List<String> urls = corpus("urls.txt");
        List<String> hosts = corpus("hosts.txt");
        List<String> ips = corpus("ips.txt");
        List<String> tlds = hosts.stream().map(h -> h.substring(h.lastIndexOf('.', h.length() - 2) + 1)).toList();
        // unicodeToASCII's target is on ASCII names: others are IDN.toASCII's work.
        List<String> asciiHosts = hosts.stream().filter(h -> h.chars().allMatch(c -> c < 0x80)).toList();
        UrlValidator url = new UrlValidator();
        DomainValidator domain = DomainValidator.getInstance();
        InetAddressValidator inet = InetAddressValidator.getInstance();
        RegexValidator regex = new RegexValidator("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$",
                "^([0-9a-fA-F]{1,4})(?::([0-9a-fA-F]{0,4}))+$", "^([a-z]+)\\.([a-z.]+)$");
        UrlFloor floor = new UrlFloor(domain);
        List<Workload> all = new ArrayList<>();
        all.add(new Workload("UrlValidator.isValid", urls, url::isValid, s -> TwinUrl.isValid(url, s)));
        all.add(new Workload("UrlValidator.isValid", urls, floor::cost, null));
        all.add(new Workload("DomainValidator.isValid", hosts, domain::isValid, s -> TwinDomain.isValid(domain, s)));
        all.add(new Workload("DomainValidator.isValidTld", tlds, domain::isValidTld,
                s -> TwinDomain.isValidTld(domain, s)));
        all.add(new Workload("DomainValidator.unicodeToASCII", asciiHosts, DomainValidator::unicodeToASCII,
                TwinDomain::unicodeToASCII));
        all.add(new Workload("InetAddressValidator.isValid", ips, inet::isValid, s -> TwinInet.isValid(inet, s)));
        all.add(new Workload("RegexValidator.match", ips, regex::match, s -> TwinRegex.match(regex, s)));
        // What any native call pays before its own work: the crossing into
        // native code and back, here a native that reads one field.
        for (String crossed : CROSSING_FLOORS) {
            all.add(new Workload(crossed, crossed.contains("Inet") ? ips : hosts, s -> domain.isAllowLocal(), null));
        }
        // Natives that do only the JNI work any native body must: read the
        // String and hand it back; make isValidTld's reads; make match's calls
        // into Java.
        all.add(new Workload("DomainValidator.unicodeToASCII", asciiHosts, Floors::readString, null));
        Floors.prepareTld(DomainValidator.class);
        all.add(new Workload("DomainValidator.isValidTld", tlds, s -> Floors.isValidTld(domain, s), null));
        Pattern[] patterns = patternsOf(regex);
        all.add(new Workload("RegexValidator.match", ips, s -> Floors.match(patterns, s), null));
        return all;
    }

    static Pattern[] patternsOf(RegexValidator regex) {
        try {
            java.lang.reflect.Field patterns = RegexValidator.class.getDeclaredField("patterns");
            patterns.setAccessible(true);
            return (Pattern[]) patterns.get(regex);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /**
     * The platform work that UrlValidator.isValid cannot avoid: parsing with
     * java.net.URI, the expression matches of scheme, authority, host, path and
     * query, and the probe URI of the path check.
     */
    static final class UrlFloor {
        private final Pattern scheme = Pattern.compile(TwinUrl.SCHEME_REGEX);
        private final Pattern authority = Pattern.compile(TwinUrl.AUTHORITY_REGEX);
        private final Pattern path = Pattern.compile(TwinUrl.PATH_REGEX);
        private final Pattern query = Pattern.compile(TwinUrl.QUERY_REGEX);
        private final Pattern domainRegex;

        UrlFloor(DomainValidator domain) {
            try {
                java.lang.reflect.Field field = DomainValidator.class.getDeclaredField("domainRegex");
                field.setAccessible(true);
                java.lang.reflect.Field patterns = RegexValidator.class.getDeclaredField("patterns");
                patterns.setAccessible(true);
                domainRegex = ((Pattern[]) patterns.get(field.get(domain)))[0];
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        }

        Object cost(String value) {
            URI uri;
            try {
                uri = new URI(value);
            } catch (URISyntaxException | NumberFormatException e) {
                return false;
            }
            boolean ok = uri.getScheme() != null && scheme.matcher(uri.getScheme()).matches();
            String rawAuthority = uri.getRawAuthority();
            if (rawAuthority != null) {
                Matcher m = authority.matcher(rawAuthority);
                if (m.matches() && m.group(2) != null) ok &= domainRegex.matcher(m.group(2)).matches();
            }
            String rawPath = uri.getRawPath();
            if (rawPath != null) {
                ok &= path.matcher(rawPath).matches();
                try {
                    ok &= new URI(null, "localhost", rawPath, null).normalize().getPath() != null;
                } catch (URISyntaxException e) {
                    ok = false;
                }
            }
            if (uri.getRawQuery() != null) ok &= query.matcher(uri.getRawQuery()).matches();
            return ok;
        }
    }

    // ---- one JVM: steady state ---------------------------------------------------

    /** Calls per second of one side over its inputs for at least one batch time; returns ns per call. */
    static double batch(Workload w, Function<String, Object> side) {
        long calls = 0;
        int hash = 0;
        long start = System.nanoTime();
        long elapsed;
        do {
            for (String input : w.inputs()) {
                Object result = side.apply(input);
                hash += result == null ? 1 : result.hashCode();
            }
            calls += w.inputs().size();
            elapsed = System.nanoTime() - start;
        } while (elapsed < BATCH_NANOS);
        sink += hash;
        return (double) elapsed / calls;
    }

    static boolean settled(List<Double> times) {
        if (times.size() < 4) return false;
        List<Double> last = times.subList(times.size() - 3, times.size());
        double min = last.stream().mapToDouble(d -> d).min().orElseThrow();
        double max = last.stream().mapToDouble(d -> d).max().orElseThrow();
        return (max - min) / min < 0.05;
    }

    static void steady(int rounds) {
        for (Workload w : workloads()) {
            Map<String, Function<String, Object>> sides = w.sides();
            // Warm up every side until the JIT has settled (or a time limit).
            Map<String, List<Double>> times = new LinkedHashMap<>();
            sides.keySet().forEach(side -> times.put(side, new ArrayList<>()));
            long start = System.nanoTime();
            while (!times.values().stream().allMatch(Bench::settled)
                    && System.nanoTime() - start < WARMUP_LIMIT_NANOS) {
                sides.forEach((side, body) -> times.get(side).add(batch(w, body)));
            }
            // Measured rounds alternate the sides, so that both see the same machine.
            for (int r = 0; r < rounds; r++) {
                sides.forEach((side, body) -> System.out.printf(Locale.ROOT, "steady\t%s\t%s\t%.2f%n", w.name(), side,
                        batch(w, body)));
            }
        }
    }

    // ---- one JVM: the number of validators ---------------------------------------

    static final int VALIDATORS = 1000;

    /**
     * What the number of validators costs a call: each InetAddressValidator
     * compiles its own Pattern, which the native side must take for the
     * library's expression however many there are. The first validator
     * against all of them in turn, the two sides alternating.
     */
    static void validators(int rounds) {
        List<String> ips = corpus("ips.txt").stream().filter(ip -> ip.indexOf(':') < 0).toList();
        List<InetAddressValidator> many = new ArrayList<>();
        for (int i = 0; i < VALIDATORS; i++) many.add(new InetAddressValidator());
        int[] next = {0};
        // The twin's two sides show what touching 1,000 validators costs any code.
        Map<String, Function<String, Object>> sides = new LinkedHashMap<>();
        sides.put("first", many.get(0)::isValidInet4Address);
        sides.put("in turn", ip -> many.get(next[0]++ % VALIDATORS).isValidInet4Address(ip));
        sides.put("twin, first", ip -> TwinInet.isValidInet4Address(many.get(0), ip));
        sides.put("twin, in turn", ip -> TwinInet.isValidInet4Address(many.get(next[0]++ % VALIDATORS), ip));
        Workload w = new Workload("InetAddressValidator.isValidInet4Address", ips, null, null);
        List<Double> warm = new ArrayList<>();
        long start = System.nanoTime();
        while (!settled(warm) && System.nanoTime() - start < WARMUP_LIMIT_NANOS) {
            sides.values().forEach(side -> batch(w, side));
            warm.add(batch(w, sides.get("in turn")));
        }
        for (int r = 0; r < rounds; r++) {
            sides.forEach((side, body) -> System.out.printf(Locale.ROOT, "validators\t%s\t%.2f%n", side,
                    batch(w, body)));
        }
    }

    // ---- one cold JVM: one-time costs -------------------------------------------

    static void timeOnce(String what, Runnable step) {
        long start = System.nanoTime();
        step.run();
        System.out.printf(Locale.ROOT, "once\t%s\t%d%n", what, System.nanoTime() - start);
    }

    static void initialise(String className) {
        try {
            Class.forName(className, true, Bench.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
    }

    static void once() {
        String pkg = "org.vornix.kelvari.validator.routines.";
        timeOnce("library load (native0.Loader)", () -> initialise("native0.Loader"));
        timeOnce("registration of DomainValidator (1,515 literals)",
                () -> native0.Loader.registerNativesForClass(5, null));
        timeOnce("RegexValidator class initialisation", () -> initialise(pkg + "RegexValidator"));
        timeOnce("DomainValidator class initialisation", () -> initialise(pkg + "DomainValidator"));
        timeOnce("InetAddressValidator class initialisation", () -> initialise(pkg + "InetAddressValidator"));
        timeOnce("UrlValidator class initialisation", () -> initialise(pkg + "UrlValidator"));
        UrlValidator url = new UrlValidator();
        DomainValidator domain = DomainValidator.getInstance();
        InetAddressValidator inet = InetAddressValidator.getInstance();
        timeOnce("first DomainValidator.isValid", () -> sink += domain.isValid("www.example.com") ? 1 : 0);
        timeOnce("second DomainValidator.isValid", () -> sink += domain.isValid("www.example.org") ? 1 : 0);
        timeOnce("first InetAddressValidator.isValid", () -> sink += inet.isValid("2001:db8::1") ? 1 : 0);
        timeOnce("second InetAddressValidator.isValid", () -> sink += inet.isValid("2001:db8::2") ? 1 : 0);
        timeOnce("first UrlValidator.isValid", () -> sink += url.isValid("https://www.example.com/a?b") ? 1 : 0);
        timeOnce("second UrlValidator.isValid", () -> sink += url.isValid("https://www.example.org/a?b") ? 1 : 0);
        timeOnce("twin: TLD tables loaded", () -> TwinDomain.load(Path.of(System.getProperty("bench.source"))));
        timeOnce("twin: first UrlValidator.isValid",
                () -> sink += TwinUrl.isValid(url, "https://www.example.net/a?b") ? 1 : 0);
    }

    // ---- one JVM: throughput by thread count --------------------------------------

    /** Best of five calls after two warm ones, in milliseconds. */
    static double bestMillis(Runnable call) {
        call.run();
        call.run();
        long best = Long.MAX_VALUE;
        for (int i = 0; i < 5; i++) {
            long start = System.nanoTime();
            call.run();
            best = Math.min(best, System.nanoTime() - start);
        }
        return best / 1e6;
    }

    static void large() {
        TwinDomain.load(Path.of(System.getProperty("bench.source")));
        String label = "a".repeat(1 << 20);
        String host = label + ".com";
        String url = "http://" + host + "/";
        String mixed = "A".repeat(1 << 19) + "b".repeat(1 << 19);
        DomainValidator domains = DomainValidator.getInstance();
        UrlValidator urls = new UrlValidator();
        InetAddressValidator addresses = InetAddressValidator.getInstance();
        RegexValidator regex = new RegexValidator("^(a+)$");
        Map<String, Runnable[]> cases = new LinkedHashMap<>();
        cases.put("UrlValidator.isValid", new Runnable[] {() -> sink += urls.isValid(url) ? 1 : 0,
            () -> sink += TwinUrl.isValid(urls, url) ? 1 : 0});
        cases.put("DomainValidator.isValid", new Runnable[] {() -> sink += domains.isValid(host) ? 1 : 0,
            () -> sink += TwinDomain.isValid(domains, host) ? 1 : 0});
        cases.put("DomainValidator.isValidTld", new Runnable[] {() -> sink += domains.isValidTld(mixed) ? 1 : 0,
            () -> sink += TwinDomain.isValidTld(domains, mixed) ? 1 : 0});
        cases.put("DomainValidator.unicodeToASCII", new Runnable[] {
            () -> sink += DomainValidator.unicodeToASCII(label).length(),
            () -> sink += TwinDomain.unicodeToASCII(label).length()});
        cases.put("InetAddressValidator.isValid", new Runnable[] {() -> sink += addresses.isValid(label) ? 1 : 0,
            () -> sink += TwinInet.isValid(addresses, label) ? 1 : 0});
        cases.put("RegexValidator.match", new Runnable[] {() -> sink += regex.match(label).length,
            () -> sink += TwinRegex.match(regex, label).length});
        for (Map.Entry<String, Runnable[]> c : cases.entrySet()) {
            System.out.printf(Locale.ROOT, "large\t%s\t%.3f\t%.3f%n", c.getKey(), bestMillis(c.getValue()[0]),
                    bestMillis(c.getValue()[1]));
        }
    }

    static void scaling() throws InterruptedException {
        List<String> urls = corpus("urls.txt");
        TwinDomain.load(Path.of(System.getProperty("bench.source")));
        UrlValidator url = new UrlValidator();
        Map<String, Function<String, Object>> sides = new LinkedHashMap<>();
        sides.put("native", url::isValid);
        sides.put("twin", s -> TwinUrl.isValid(url, s));
        for (Function<String, Object> side : sides.values()) throughput(urls, side, 1, 2_000);  // warm-up
        // Side by side at each thread count, so that both see the machine as it is then.
        for (int threads : THREADS) {
            for (Map.Entry<String, Function<String, Object>> side : sides.entrySet()) {
                throughput(urls, side.getValue(), threads, 500);  // settle at this thread count
                System.out.printf(Locale.ROOT, "scaling\t%s\t%d\t%.0f%n", side.getKey(), threads,
                        throughput(urls, side.getValue(), threads, 1_500));
            }
        }
    }

    static double throughput(List<String> inputs, Function<String, Object> side, int threads, long millis)
            throws InterruptedException {
        LongAdder calls = new LongAdder();
        AtomicBoolean stop = new AtomicBoolean();
        CountDownLatch done = new CountDownLatch(threads);
        for (int t = 0; t < threads; t++) {
            final int offset = t * 97;
            Thread thread = new Thread(() -> {
                int hash = 0;
                int i = offset;
                while (!stop.get()) {
                    Object result = side.apply(inputs.get(i++ % inputs.size()));
                    hash += result == null ? 1 : result.hashCode();
                    calls.increment();
                }
                sink += hash;
                done.countDown();
            });
            thread.start();
        }
        long start = System.nanoTime();
        Thread.sleep(millis);
        stop.set(true);
        long made = calls.sum();
        double seconds = (System.nanoTime() - start) / 1e9;
        done.await();
        return made / seconds;
    }

    // ---- one JVM with the census agent: what each native call asks of the JVM ------

    /**
     * Counts, not times: the same on any machine. The twin side makes no JNI
     * call by definition, and a floor has no native side.
     */
    static void counts() {
        for (Workload w : workloads()) {
            if (w.twinSide() == null) continue;
            Runnable pass = () -> {
                int hash = 0;
                for (String input : w.inputs()) {
                    Object result = w.nativeSide().apply(input);
                    hash += result == null ? 1 : result.hashCode();
                }
                sink += hash;
            };
            // The first calls resolve and cache classes and members; after
            // that every pass counts the same.
            pass.run();
            pass.run();
            JniCensus.Counts counts = JniCensus.during(pass);
            double calls = w.inputs().size();
            System.out.printf(Locale.ROOT, "counts\t%s\t%.2f\t%.2f\t%.2f%n", w.name(), counts.jniCalls() / calls,
                    counts.callsIntoJava() / calls, counts.nativeEntries() / calls);
        }
    }

    // ---- the report: several fresh JVMs -------------------------------------------

    static List<String> child(String... args) throws IOException, InterruptedException {
        return child(List.of(), args);
    }

    static List<String> child(List<String> jvmOptions, String... args) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Xss4m");
        command.add("--enable-native-access=ALL-UNNAMED");
        command.addAll(jvmOptions);
        command.add("-Dbench.corpus=" + System.getProperty("bench.corpus"));
        command.add("-Dbench.source=" + System.getProperty("bench.source"));
        command.add("-Dbench.floors=" + System.getProperty("bench.floors"));
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(Bench.class.getName());
        command.addAll(Arrays.asList(args));
        Process process = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        List<String> lines = new ArrayList<>();
        try (BufferedReader out = new BufferedReader(
                new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null; ) lines.add(line);
        }
        if (process.waitFor() != 0) throw new IllegalStateException("benchmark JVM failed: " + command);
        return lines;
    }

    static double median(List<Double> values) {
        List<Double> sorted = new ArrayList<>(values);
        sorted.sort(null);
        int n = sorted.size();
        return n % 2 == 1 ? sorted.get(n / 2) : (sorted.get(n / 2 - 1) + sorted.get(n / 2)) / 2;
    }

    /** Median and the relative spread between the 10th and 90th percentile. */
    static String stats(List<Double> values) {
        List<Double> sorted = new ArrayList<>(values);
        sorted.sort(null);
        double low = sorted.get((int) Math.floor(0.1 * (sorted.size() - 1)));
        double high = sorted.get((int) Math.ceil(0.9 * (sorted.size() - 1)));
        double median = median(sorted);
        return String.format(Locale.ROOT, "{\"median\": %.2f, \"p10\": %.2f, \"p90\": %.2f, \"samples\": %d}",
                median, low, high, sorted.size());
    }

    /** JNI calls, calls into Java and native entries per call, by workload. */
    record PerCall(double jniCalls, double callsIntoJava, double nativeEntries) {}

    static Map<String, PerCall> countsByWorkload() throws IOException, InterruptedException {
        String agent = System.getProperty("bench.census.agent");
        if (agent == null || !Files.isRegularFile(Path.of(agent))) {
            throw new IllegalStateException("the jni_census agent is not at bench.census.agent: " + agent);
        }
        Map<String, PerCall> counts = new LinkedHashMap<>();
        for (String line : child(List.of("-agentpath:" + Path.of(agent).toAbsolutePath()), "counts")) {
            String[] f = line.split("\t");
            counts.put(f[1], new PerCall(Double.parseDouble(f[2]), Double.parseDouble(f[3]), Double.parseDouble(f[4])));
        }
        return counts;
    }

    static void report(int forks, int rounds, Path out) throws Exception {
        System.err.println("JVM with the census agent: JNI calls, calls into Java and native entries");
        Map<String, PerCall> counts = countsByWorkload();
        Map<String, Map<String, List<Double>>> steady = new LinkedHashMap<>();
        Map<String, List<Double>> once = new LinkedHashMap<>();
        Map<String, Map<Integer, List<Double>>> scaling = new LinkedHashMap<>();
        Map<String, List<Double>> validators = new LinkedHashMap<>();
        System.err.println("1 MB inputs");
        List<String[]> large = new ArrayList<>();
        for (String line : child(List.of("-Xss16m"), "large")) large.add(line.split("\t"));
        for (int fork = 1; fork <= forks; fork++) {
            System.err.printf("JVM %d of %d: steady state%n", fork, forks);
            for (String line : child("steady", Integer.toString(rounds))) {
                String[] f = line.split("\t");
                steady.computeIfAbsent(f[1], k -> new LinkedHashMap<>())
                        .computeIfAbsent(f[2], k -> new ArrayList<>()).add(Double.parseDouble(f[3]));
            }
            System.err.printf("JVM %d of %d: one-time costs%n", fork, forks);
            for (String line : child("once")) {
                String[] f = line.split("\t");
                once.computeIfAbsent(f[1], k -> new ArrayList<>()).add(Double.parseDouble(f[2]));
            }
            System.err.printf("JVM %d of %d: %d validators%n", fork, forks, VALIDATORS);
            for (String line : child("validators", Integer.toString(rounds))) {
                String[] f = line.split("\t");
                validators.computeIfAbsent(f[1], k -> new ArrayList<>()).add(Double.parseDouble(f[2]));
            }
            System.err.printf("JVM %d of %d: scaling%n", fork, forks);
            for (String line : child("scaling")) {
                String[] f = line.split("\t");
                scaling.computeIfAbsent(f[1], k -> new LinkedHashMap<>())
                        .computeIfAbsent(Integer.parseInt(f[2]), k -> new ArrayList<>()).add(Double.parseDouble(f[3]));
            }
        }

        StringBuilder json = new StringBuilder();
        json.append("{\n  \"machine\": ").append(machine()).append(",\n");
        json.append("  \"settings\": {\"forks\": ").append(forks).append(", \"rounds\": ").append(rounds).append("},\n");
        json.append("  \"steady_ns_per_call\": [\n");
        List<String> rows = new ArrayList<>();
        StringBuilder table = new StringBuilder();
        table.append(String.format(Locale.ROOT, "%-34s %11s %11s %7s %11s %13s %9s %9s %9s%n", "workload",
                "native ns", "twin ns", "ratio", "floor ns", "above floor", "JNI/call", "Java/call", "entries"));
        for (Map.Entry<String, Map<String, List<Double>>> w : steady.entrySet()) {
            Map<String, List<Double>> sides = w.getValue();
            double nativeNs = median(sides.get("native"));
            double twinNs = median(sides.get("twin"));
            String floorJson = "";
            String floorText = String.format(Locale.ROOT, "%11s %13s", "", "");
            if (sides.containsKey("floor")) {
                double floorNs = median(sides.get("floor"));
                floorJson = String.format(Locale.ROOT, ", \"floor\": %s, \"floor_what\": \"%s\","
                        + " \"native_above_floor\": %.2f, \"twin_above_floor\": %.2f", stats(sides.get("floor")),
                        floorWhat(w.getKey()), nativeNs / floorNs, twinNs / floorNs);
                floorText = String.format(Locale.ROOT, "%11.0f %6.2fx/%5.2fx", floorNs, nativeNs / floorNs,
                        twinNs / floorNs);
            }
            PerCall perCall = counts.get(w.getKey());
            if (perCall == null) throw new IllegalStateException("no counts for " + w.getKey());
            rows.add(String.format(Locale.ROOT,
                    "    {\"workload\": \"%s\", \"native\": %s, \"twin\": %s, \"ratio\": %.2f%s,"
                            + " \"native_per_call\": {\"jni_calls\": %.2f, \"calls_into_java\": %.2f,"
                            + " \"native_entries\": %.2f}}",
                    w.getKey(), stats(sides.get("native")), stats(sides.get("twin")), nativeNs / twinNs, floorJson,
                    perCall.jniCalls(), perCall.callsIntoJava(), perCall.nativeEntries()));
            table.append(String.format(Locale.ROOT, "%-34s %11.0f %11.0f %7.2f %s %9.2f %9.2f %9.2f%n", w.getKey(),
                    nativeNs, twinNs, nativeNs / twinNs, floorText, perCall.jniCalls(), perCall.callsIntoJava(),
                    perCall.nativeEntries()));
        }
        json.append(String.join(",\n", rows)).append("\n  ],\n");
        rows.clear();
        json.append("  \"once_ns\": [\n");
        table.append(String.format(Locale.ROOT, "%n%-52s %12s%n", "one-time cost (cold JVM)", "median us"));
        for (Map.Entry<String, List<Double>> o : once.entrySet()) {
            rows.add(String.format(Locale.ROOT, "    {\"what\": \"%s\", \"ns\": %s}", o.getKey(), stats(o.getValue())));
            table.append(String.format(Locale.ROOT, "%-52s %12.0f%n", o.getKey(), median(o.getValue()) / 1000));
        }
        json.append(String.join(",\n", rows)).append("\n  ],\n");
        rows.clear();
        json.append("  \"large_input_ms\": [\n");
        table.append(String.format(Locale.ROOT, "%n%-34s %11s %11s %7s%n", "1 MB input", "native ms", "twin ms", "ratio"));
        for (String[] f : large) {
            double nativeMs = Double.parseDouble(f[2]), twinMs = Double.parseDouble(f[3]);
            rows.add(String.format(Locale.ROOT, "    {\"workload\": \"%s\", \"native\": %.3f, \"twin\": %.3f, \"ratio\": %.2f}",
                    f[1], nativeMs, twinMs, nativeMs / twinMs));
            table.append(String.format(Locale.ROOT, "%-34s %11.2f %11.2f %7.2f%n", f[1], nativeMs, twinMs, nativeMs / twinMs));
        }
        json.append(String.join(",\n", rows)).append("\n  ],\n");
        rows.clear();
        json.append("  \"validators\": [\n");
        table.append(String.format(Locale.ROOT, "%n%-52s %11s %9s%n", "isValidInet4Address, " + VALIDATORS
                + " validators", "ns", "/ first"));
        for (String side : List.of("first", "in turn", "twin, first", "twin, in turn")) {
            double ns = median(validators.get(side));
            double ofFirst = ns / median(validators.get(side.startsWith("twin") ? "twin, first" : "first"));
            rows.add(String.format(Locale.ROOT, "    {\"side\": \"%s\", \"ns\": %s, \"of_first\": %.2f}", side,
                    stats(validators.get(side)), ofFirst));
            table.append(String.format(Locale.ROOT, "%-52s %11.0f %9.2f%n", side, ns, ofFirst));
        }
        json.append(String.join(",\n", rows)).append("\n  ],\n");
        rows.clear();
        json.append("  \"scaling_calls_per_second\": [\n");
        table.append(String.format(Locale.ROOT, "%n%-10s %8s %16s%n", "side", "threads", "calls/s"));
        for (Map.Entry<String, Map<Integer, List<Double>>> side : scaling.entrySet()) {
            for (Map.Entry<Integer, List<Double>> t : side.getValue().entrySet()) {
                rows.add(String.format(Locale.ROOT, "    {\"side\": \"%s\", \"threads\": %d, \"calls\": %s}",
                        side.getKey(), t.getKey(), stats(t.getValue())));
                table.append(String.format(Locale.ROOT, "%-10s %8d %16.0f%n", side.getKey(), t.getKey(),
                        median(t.getValue())));
            }
        }
        json.append(String.join(",\n", rows)).append("\n  ]\n}\n");
        Files.createDirectories(out.toAbsolutePath().getParent());
        Files.writeString(out, json.toString(), StandardCharsets.UTF_8);
        System.out.print(table);
    }

    static String machine() {
        String cpu = "unknown";
        try {
            cpu = Files.readAllLines(Path.of("/proc/cpuinfo")).stream().filter(l -> l.startsWith("model name"))
                    .map(l -> l.substring(l.indexOf(':') + 1).trim()).findFirst().orElse(cpu);
        } catch (IOException e) {
            // not Linux
        }
        return String.format(Locale.ROOT, "{\"cpu\": \"%s\", \"cores\": %d, \"os\": \"%s %s\", \"java\": \"%s\"}",
                cpu.replace("\"", "'"), Runtime.getRuntime().availableProcessors(), System.getProperty("os.name"),
                System.getProperty("os.arch"), System.getProperty("java.vm.version"));
    }
}
