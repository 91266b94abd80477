package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.vornix.kelvari.validator.twin.Differ.leastShares;

import java.net.URI;
import java.net.URISyntaxException;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.Function;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;
import org.vornix.kelvari.validator.twin.Differ;
import org.vornix.kelvari.validator.twin.Dispatch;
import org.vornix.kelvari.validator.twin.FuzzSettings;
import org.vornix.kelvari.validator.twin.FuzzSetup;
import org.vornix.kelvari.validator.twin.Inputs;
import org.vornix.kelvari.validator.twin.Outcome;
import org.vornix.kelvari.validator.twin.Reflect;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinRegex;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * The calls each native method makes to overridable methods, against its
 * twin's. Each configuration is built twice out of recording subclasses (one
 * log per side, shared by the validator under test, its collaborators and
 * the shared InetAddressValidator): the native method runs on one, the twin,
 * calling overridable methods on the instance as Java does, on the other.
 * Nested calls reach the same native bodies on both sides, so the logs must be
 * equal, as must the results. A body that skips, reorders or misdirects a
 * call (a call made non-virtually, say) shows as a difference.
 * FUZZ_COUNT sets the inputs per method, FUZZ_SEED the seed.
 */
@ExtendWith(FuzzSetup.class)
class CallOrderFuzzTest {
    private static final long SEED = FuzzSettings.seed();
    private static final int COUNT = FuzzSettings.count(1000);

    private static InetAddressValidator sharedInet;

    @BeforeAll
    static void keepSharedInet() {
        sharedInet = InetAddressValidator.getInstance();
    }

    @AfterAll
    static void restoreSharedInet() {
        Reflect.setStatic(InetAddressValidator.class, "VALIDATOR", sharedInet);
    }

    /** A call on one side's validator: the native method, or the twin's. */
    private interface SideCall<V> {
        Object on(V validator) throws Exception;
    }

    /**
     * One configuration built for each side, each recording into its own log,
     * with its own recording InetAddressValidator to stand as the shared one
     * while that side runs.
     */
    private static final class Sides<V> {
        final String name;
        final V forNative;
        final V forTwin;
        private final CallLog nativeLog = new CallLog();
        private final CallLog twinLog = new CallLog();
        private final InetAddressValidator nativeShared = new RecordingInetAddressValidator(nativeLog, "sharedInet");
        private final InetAddressValidator twinShared = new RecordingInetAddressValidator(twinLog, "sharedInet");
        /** Each "receiver.method" the native side called below the call under test. */
        final Set<String> reached = new TreeSet<>();

        Sides(String name, Function<CallLog, V> build) {
            this.name = name;
            forNative = build.apply(nativeLog);
            forTwin = build.apply(twinLog);
        }

        /**
         * Runs the native method and the twin and compares result and calls.
         * The twin is called directly, not through the override that logs
         * the call under test on the native side, so its log starts with it.
         */
        void check(Differ differ, String method, String receiver, Object[] args, SideCall<V> nativeCall,
                SideCall<V> twinCall) {
            String call = CallLog.entry(receiver, method.replaceAll(".*\\.", ""), args);
            nativeLog.clear();
            Reflect.setStatic(InetAddressValidator.class, "VALIDATOR", nativeShared);
            Outcome nativeOutcome = Outcome.of(() -> nativeCall.on(forNative));
            nativeLog.calls().stream().skip(1).map(entry -> entry.substring(0, entry.indexOf('('))).forEach(reached::add);
            twinLog.clear();
            twinLog.add(call);
            Reflect.setStatic(InetAddressValidator.class, "VALIDATOR", twinShared);
            Outcome twinOutcome = Outcome.of(() -> Dispatch.toInstances(() -> twinCall.on(forTwin)));
            differ.checkCalls(method + " [" + name + "]", call, nativeOutcome, nativeLog.calls(), twinOutcome,
                    twinLog.calls());
        }
    }

    private static Object[] args(Object... args) {
        return args;
    }

    private static Inputs inputs(long salt) {
        Inputs inputs = new Inputs(SEED * 31 + salt, FuzzSettings.corpus());
        inputs.addTlds(TwinDomain.genericTlds());
        inputs.addTlds(TwinDomain.countryCodeTlds());
        return inputs;
    }

    /**
     * Native and twin agree on every input, the run reaches each method's
     * least shares of outcomes (true, false, null, another value, thrown; in
     * percent, about a quarter of what the default seed gives), and every
     * generator case gave inputs.
     */
    private static void assertAgreement(Differ differ, Inputs inputs, Map<String, Differ.Least> least) {
        differ.printTally();
        assertTrue(differ.disagreements().isEmpty(), differ::summary);
        differ.assertSpread(least);
        inputs.assertEveryCaseDrawn();
    }

    /** Equal logs prove little unless the inputs reach every call a method makes. */
    private static void assertReached(List<? extends Sides<?>> all, String... calls) {
        Set<String> reached = new TreeSet<>();
        all.forEach(sides -> reached.addAll(sides.reached));
        List<String> missed = Arrays.stream(calls).filter(call -> !reached.contains(call)).toList();
        assertTrue(missed.isEmpty(), () -> "never called: " + missed + "; called: " + reached);
    }

    // ---- UrlValidator -------------------------------------------------------------

    private static final String[] SCHEMES = {"http", "https", "ftp", "FILE", "mailto", "svn+ssh", "h"};

    private static RecordingDomainValidator domains(CallLog log, boolean allowLocal, List<Item> items) {
        return new RecordingDomainValidator(log, "domainValidator", allowLocal, items);
    }

    private static List<Sides<RecordingUrlValidator>> urlSides() {
        List<Item> overrides = List.of(new Item(ArrayType.GENERIC_PLUS, "foo"), new Item(ArrayType.GENERIC_MINUS, "com"),
                new Item(ArrayType.LOCAL_PLUS, "lan"));
        return List.of(
                new Sides<>("default", log -> new RecordingUrlValidator(log, "url", null, null, 0,
                        domains(log, false, null))),
                new Sides<>("all option bits, local hosts", log -> new RecordingUrlValidator(log, "url", null, null, -1L,
                        domains(log, true, null))),
                new Sides<>("authority validator", log -> new RecordingUrlValidator(log, "url", SCHEMES,
                        new RecordingRegexValidator(log, "authorityValidator", "my_host(:\\d+)?", "[a-z]+_[a-z]+\\.test(:.*)?",
                                "[\\w.]+\\.com"),
                        UrlValidator.DOUBLE_SLASHES_ALLOWED, domains(log, false, null))),
                new Sides<>("domain overrides, fragments forbidden", log -> new RecordingUrlValidator(log, "url", SCHEMES,
                        null, UrlValidator.FRAGMENTS_FORBIDDEN, domains(log, true, overrides))),
                new Sides<>("domainValidator null", log -> {
                    RecordingUrlValidator url = new RecordingUrlValidator(log, "url", SCHEMES,
                            new RecordingRegexValidator(log, "authorityValidator", "my_host"), 0, domains(log, false, null));
                    Reflect.set(url, "domainValidator", null);
                    return url;
                }));
    }

    @Test
    void urlValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(37);
        List<Sides<RecordingUrlValidator>> all = urlSides();
        for (int i = 0; i < COUNT; i++) {
            Sides<RecordingUrlValidator> sides = all.get(i % 3 == 0 ? inputs.between(0, all.size() - 1) : i % 2);
            String url = inputs.url();
            sides.check(differ, "UrlValidator.isValid", "url", args(url), v -> v.isValid(url), v -> TwinUrl.isValid(v, url));
            // the parts as isValid hands them on, now and then
            URI parts = inputs.chance(40) ? parse(url) : null;
            String scheme = parts != null ? parts.getScheme() : inputs.scheme();
            sides.check(differ, "UrlValidator.isValidScheme", "url", args(scheme), v -> v.isValidScheme(scheme),
                    v -> TwinUrl.isValidScheme(v, scheme));
            String authority = parts != null ? parts.getRawAuthority() : inputs.authority();
            sides.check(differ, "UrlValidator.isValidAuthority", "url", args(authority), v -> v.isValidAuthority(authority),
                    v -> TwinUrl.isValidAuthority(v, authority));
            String path = parts != null ? parts.getRawPath() : inputs.path();
            sides.check(differ, "UrlValidator.isValidPath", "url", args(path), v -> v.isValidPath(path),
                    v -> TwinUrl.isValidPath(v, path));
            String query = parts != null ? parts.getRawQuery() : inputs.query();
            sides.check(differ, "UrlValidator.isValidQuery", "url", args(query), v -> v.isValidQuery(query),
                    v -> TwinUrl.isValidQuery(v, query));
            String fragment = parts != null ? parts.getRawFragment() : inputs.fragment();
            sides.check(differ, "UrlValidator.isValidFragment", "url", args(fragment), v -> v.isValidFragment(fragment),
                    v -> TwinUrl.isValidFragment(v, fragment));
            String token = inputs.chance(80) ? "//" : inputs.pick(new String[] {"/", "", "a"});
            sides.check(differ, "UrlValidator.countToken", "url", args(token, path), v -> v.countToken(token, path),
                    v -> TwinUrl.countToken(v, token, path));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"UrlValidator.countToken", 0, 0, 0, 22, 2.5},
                new Object[] {"UrlValidator.isValid", 3.5, 20, 0, 0, 0.5},
                new Object[] {"UrlValidator.isValidAuthority", 8, 14, 0, 0, 1.5},
                new Object[] {"UrlValidator.isValidFragment", 15, 9, 0, 0, 0},
                new Object[] {"UrlValidator.isValidPath", 15, 9, 0, 0, 0},
                new Object[] {"UrlValidator.isValidQuery", 22, 3, 0, 0, 0},
                new Object[] {"UrlValidator.isValidScheme", 11, 13, 0, 0, 0}));
        assertReached(all, "url.isValidScheme", "url.isValidAuthority", "url.isValidPath", "url.isValidQuery",
                "url.isValidFragment", "url.countToken", "authorityValidator.isValid", "domainValidator.isValid",
                "domainValidator.domainRegex.match", "domainValidator.hostnameRegex.isValid", "domainValidator.isValidTld",
                "domainValidator.isValidLocalTld", "domainValidator.isValidInfrastructureTld",
                "domainValidator.isValidGenericTld", "domainValidator.isValidCountryCodeTld",
                "sharedInet.isValidInet4Address", "sharedInet.isValidInet6Address", "sharedInet.ipv4Validator.match");
    }

    private static URI parse(String url) {
        try {
            return url == null ? null : new URI(url);
        } catch (URISyntaxException | NumberFormatException e) {
            return null;
        }
    }

    // ---- DomainValidator ----------------------------------------------------------

    private static List<Sides<RecordingDomainValidator>> domainSides() {
        return List.of(
                new Sides<>("plain", log -> domains(log, false, null)),
                new Sides<>("local", log -> domains(log, true, null)),
                new Sides<>("overrides", log -> domains(log, false, List.of(
                        new Item(ArrayType.GENERIC_PLUS, "Foo", "bar"), new Item(ArrayType.GENERIC_MINUS, "com"),
                        new Item(ArrayType.COUNTRY_CODE_MINUS, "de"), new Item(ArrayType.COUNTRY_CODE_PLUS, "zz")))),
                new Sides<>("local overrides", log -> domains(log, true, List.of(
                        new Item(ArrayType.LOCAL_PLUS, "local", "lan"), new Item(ArrayType.LOCAL_MINUS, "localhost")))),
                new Sides<>("hostnameRegex null", log -> {
                    RecordingDomainValidator domain = domains(log, true, null);
                    Reflect.set(domain, "hostnameRegex", null);
                    return domain;
                }));
    }

    @Test
    void domainValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(41);
        List<Sides<RecordingDomainValidator>> all = domainSides();
        ArrayType[] types = TwinDomain.values();
        for (int i = 0; i < COUNT; i++) {
            Sides<RecordingDomainValidator> sides = all.get(i % 3 == 0 ? inputs.between(0, all.size() - 1) : i % 2);
            String name = i % 3 == 0 ? inputs.any() : inputs.domain();
            sides.check(differ, "DomainValidator.isValid", "domainValidator", args(name), v -> v.isValid(name),
                    v -> TwinDomain.isValid(v, name));
            sides.check(differ, "DomainValidator.isValidDomainSyntax", "domainValidator", args(name),
                    v -> v.isValidDomainSyntax(name), v -> TwinDomain.isValidDomainSyntax(v, name));
            String tld = inputs.tld();
            sides.check(differ, "DomainValidator.isValidTld", "domainValidator", args(tld), v -> v.isValidTld(tld),
                    v -> TwinDomain.isValidTld(v, tld));
            sides.check(differ, "DomainValidator.isValidInfrastructureTld", "domainValidator", args(tld),
                    v -> v.isValidInfrastructureTld(tld), v -> TwinDomain.isValidInfrastructureTld(v, tld));
            sides.check(differ, "DomainValidator.isValidGenericTld", "domainValidator", args(tld),
                    v -> v.isValidGenericTld(tld), v -> TwinDomain.isValidGenericTld(v, tld));
            sides.check(differ, "DomainValidator.isValidCountryCodeTld", "domainValidator", args(tld),
                    v -> v.isValidCountryCodeTld(tld), v -> TwinDomain.isValidCountryCodeTld(v, tld));
            sides.check(differ, "DomainValidator.isValidLocalTld", "domainValidator", args(tld),
                    v -> v.isValidLocalTld(tld), v -> TwinDomain.isValidLocalTld(v, tld));
        }
        for (Sides<RecordingDomainValidator> sides : all) {
            sides.check(differ, "DomainValidator.isAllowLocal", "domainValidator", args(), v -> v.isAllowLocal(),
                    v -> TwinDomain.isAllowLocal(v));
            for (ArrayType type : types) {
                sides.check(differ, "DomainValidator.getOverrides", "domainValidator", args(type),
                        v -> v.getOverrides(type), v -> TwinDomain.getOverrides(v, type));
            }
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"DomainValidator.isValid", 8, 15, 0, 0, 1},
                new Object[] {"DomainValidator.isValidCountryCodeTld", 2, 22, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidDomainSyntax", 10, 13, 0, 0, 1},
                new Object[] {"DomainValidator.isValidGenericTld", 7, 17, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidInfrastructureTld", 0.1, 24, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidLocalTld", 0.1, 24, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidTld", 9, 15, 0, 0, 0.5}));
        assertReached(all, "domainValidator.domainRegex.match", "domainValidator.hostnameRegex.isValid",
                "domainValidator.isValidTld", "domainValidator.isValidLocalTld", "domainValidator.isValidInfrastructureTld",
                "domainValidator.isValidGenericTld", "domainValidator.isValidCountryCodeTld");
    }

    // ---- InetAddressValidator -----------------------------------------------------

    @Test
    void inetAddressValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(43);
        List<Sides<RecordingInetAddressValidator>> all = List.of(
                new Sides<>("plain", log -> new RecordingInetAddressValidator(log, "inet")),
                new Sides<>("loose ipv4Validator", log -> {
                    RecordingInetAddressValidator inet = new RecordingInetAddressValidator(log, "inet");
                    Reflect.set(inet, "ipv4Validator", new RecordingRegexValidator(log, "inet.ipv4Validator",
                            "^(\\d*)\\.(\\d*)\\.(\\d*)\\.(\\d*)$", "^(\\p{N}+)(?:\\.(\\p{N}+))?$"));
                    return inet;
                }));
        for (int i = 0; i < COUNT; i++) {
            Sides<RecordingInetAddressValidator> sides = all.get(i % 4 == 0 ? 1 : 0);
            String address = i % 3 == 0 ? inputs.ipv4() : i % 3 == 1 ? inputs.ipv6() : inputs.any();
            sides.check(differ, "InetAddressValidator.isValid", "inet", args(address), v -> v.isValid(address),
                    v -> TwinInet.isValid(v, address));
            sides.check(differ, "InetAddressValidator.isValidInet4Address", "inet", args(address),
                    v -> v.isValidInet4Address(address), v -> TwinInet.isValidInet4Address(v, address));
            sides.check(differ, "InetAddressValidator.isValidInet6Address", "inet", args(address),
                    v -> v.isValidInet6Address(address), v -> TwinInet.isValidInet6Address(v, address));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"InetAddressValidator.isValid", 4, 20, 0, 0, 0.5},
                new Object[] {"InetAddressValidator.isValidInet4Address", 3, 22, 0, 0, 0},
                new Object[] {"InetAddressValidator.isValidInet6Address", 1.2, 23, 0, 0, 0.5}));
        assertReached(all, "inet.isValidInet4Address", "inet.isValidInet6Address", "inet.ipv4Validator.match");
    }

    // ---- RegexValidator -----------------------------------------------------------

    @Test
    void regexValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(47);
        List<Sides<RecordingRegexValidator>> all = List.of(
                new Sides<>("groups", log -> new RecordingRegexValidator(log, "regex", "^(\\d+)-(\\d+)$", "^x(y)?$", "^([a-z]+)$")),
                new Sides<>("no groups", log -> new RecordingRegexValidator(log, "regex", "^abc$", "\\w+")));
        String[] shapes = {"12-34", "x", "xy", "abc", "", "-", "a-"};
        for (Sides<RecordingRegexValidator> sides : all) {
            sides.check(differ, "RegexValidator.toString", "regex", args(), v -> v.toString(), v -> TwinRegex.toString(v));
        }
        for (int i = 0; i < COUNT; i++) {
            Sides<RecordingRegexValidator> sides = all.get(i % 2);
            String value = inputs.chance(50) ? inputs.vary(inputs.pick(shapes)) : inputs.any();
            sides.check(differ, "RegexValidator.isValid", "regex", args(value), v -> v.isValid(value),
                    v -> TwinRegex.isValid(v, value));
            sides.check(differ, "RegexValidator.match", "regex", args(value), v -> v.match(value),
                    v -> TwinRegex.match(v, value));
            sides.check(differ, "RegexValidator.validate", "regex", args(value), v -> v.validate(value),
                    v -> TwinRegex.validate(v, value));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"RegexValidator.isValid", 5, 20, 0, 0, 0},
                new Object[] {"RegexValidator.match", 0, 0, 20, 5, 0},
                new Object[] {"RegexValidator.validate", 0, 0, 20, 4, 0}));
    }
}
