package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.vornix.kelvari.validator.twin.Differ.leastShares;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;
import org.vornix.kelvari.validator.twin.Differ;
import org.vornix.kelvari.validator.twin.Escape;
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
 * Every native method against its plain-Java twin on generated inputs: the
 * result, or the exception's class and message, must be the same.
 * FUZZ_COUNT sets the inputs per method, FUZZ_SEED the seed.
 */
@ExtendWith(FuzzSetup.class)
class DifferentialFuzzTest {
    private static final long SEED = FuzzSettings.seed();
    private static final int COUNT = FuzzSettings.count(1500);


    private static Inputs inputs(long salt) {
        Inputs inputs = new Inputs(SEED * 31 + salt, FuzzSettings.corpus());
        inputs.addTlds(TwinDomain.genericTlds());
        inputs.addTlds(TwinDomain.countryCodeTlds());
        return inputs;
    }

    /** Calls a method the test cannot name directly; what it throws comes out unwrapped. */
    private static Object invoke(Object target, String name, Class<?>[] types, Object... args) throws Exception {
        Class<?> type = target instanceof Class ? (Class<?>) target : target.getClass();
        Method method = type.getDeclaredMethod(name, types);
        method.setAccessible(true);
        try {
            return method.invoke(target instanceof Class ? null : target, args);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof Exception) {
                throw (Exception) e.getCause();
            }
            throw (Error) e.getCause();
        }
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

    // ---- RegexValidator ---------------------------------------------------------

    private static List<RegexValidator> regexValidators() {
        List<RegexValidator> validators = new ArrayList<>();
        validators.add(new RegexValidator("^(\\d+)-(\\d+)$", "^x(y)?$", "^([a-z]+)$"));
        validators.add(new RegexValidator(new String[] {"^(\\d+)-(\\d+)$", "^X(Y)?$", "^([A-Z]+)$"}, false));
        validators.add(new RegexValidator("^abc$", "(\\w*)-(\\w*)"));
        validators.add(new RegexValidator("(a)?(b)?(c)?", "((\\w+)@)?([^:@]+)(?::(\\d*))?", ".*(\\.)"));
        validators.add(new RegexValidator("[\\p{L}.]+(\\p{L}+)", "(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})"));
        // States no constructor makes, but a subclass or reflection can.
        RegexValidator empty = new RegexValidator("x");
        Reflect.set(empty, "patterns", new Pattern[0]);
        validators.add(empty);
        RegexValidator nullArray = new RegexValidator("x");
        Reflect.set(nullArray, "patterns", null);
        validators.add(nullArray);
        RegexValidator nullElement = new RegexValidator("^a(b)$", "c");
        Reflect.<Pattern[]>get(nullElement, "patterns")[1] = null;
        validators.add(nullElement);
        return validators;
    }

    private static String describe(RegexValidator v) {
        Pattern[] patterns = Reflect.get(v, "patterns");
        return patterns == null ? "[patterns null]" : Arrays.toString(patterns);
    }

    @Test
    void regexValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(7);
        List<RegexValidator> validators = regexValidators();
        for (RegexValidator v : validators) {
            differ.check("RegexValidator.toString", describe(v), v::toString, () -> TwinRegex.toString(v));
        }
        String[] shapes = {"12-34", "x", "xy", "abc", "ABC", "12-ab", "", "abc@host:80", "1.2.3.4", "\u00e9t\u00e9.fr", "-", "a-", "-b"};
        for (int i = 0; i < COUNT; i++) {
            String value = inputs.chance(30) ? inputs.vary(inputs.pick(shapes)) : inputs.any();
            // the last three, with odd patterns arrays, now and then
            RegexValidator v = validators.get(i % 6 == 0 ? inputs.between(0, 7) : inputs.between(0, 4));
            String which = describe(v);
            differ.check("RegexValidator.isValid " + which, value, () -> v.isValid(value), () -> TwinRegex.isValid(v, value));
            differ.check("RegexValidator.match " + which, value, () -> v.match(value), () -> TwinRegex.match(v, value));
            differ.check("RegexValidator.validate " + which, value, () -> v.validate(value), () -> TwinRegex.validate(v, value));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"RegexValidator.isValid", 5, 15, 0, 0, 1},
                new Object[] {"RegexValidator.match", 0, 0, 15, 5, 1},
                new Object[] {"RegexValidator.validate", 0, 0, 15, 5, 1}));
    }

    // ---- InetAddressValidator -------------------------------------------------------

    @Test
    void inetAddressValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(11);
        InetAddressValidator shared = InetAddressValidator.getInstance();
        InetAddressValidator plain = new InetAddressValidator();
        InetAddressValidator loose = new InetAddressValidator();
        // a looser splitter: more or fewer groups, any digits, empty groups
        Reflect.set(loose, "ipv4Validator", new RegexValidator("^(\\d*)\\.(\\d*)\\.(\\d*)\\.(\\d*)$",
                "^(\\p{N}+)(?:\\.(\\p{N}+))?$", "^x(\\d)?$", "^[a-f.]*$"));
        InetAddressValidator none = new InetAddressValidator();
        Reflect.set(none, "ipv4Validator", null);
        InetAddressValidator[] validators = {shared, plain, loose, none};
        differ.check("InetAddressValidator.getInstance", "", () -> InetAddressValidator.getInstance() == shared,
                () -> TwinInet.shared() == shared);
        for (int i = 0; i < COUNT; i++) {
            String value;
            switch (i % 4) {
                case 0: value = inputs.ipv4(); break;
                case 1: case 2: value = inputs.ipv6(); break;
                default: value = inputs.any();
            }
            InetAddressValidator v = validators[i % 7 == 0 ? inputs.between(0, 3) : 0];
            String which = v == none ? " [ipv4Validator null]" : v == loose ? " [loose]" : "";
            differ.check("InetAddressValidator.isValid" + which, value, () -> v.isValid(value),
                    () -> TwinInet.isValid(v, value));
            differ.check("InetAddressValidator.isValidInet4Address" + which, value,
                    () -> v.isValidInet4Address(value), () -> TwinInet.isValidInet4Address(v, value));
            differ.check("InetAddressValidator.isValidInet6Address" + which, value,
                    () -> v.isValidInet6Address(value), () -> TwinInet.isValidInet6Address(v, value));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"InetAddressValidator.isValid", 4, 15, 0, 0, 1.5},
                new Object[] {"InetAddressValidator.isValidInet4Address", 2.5, 20, 0, 0, 1},
                new Object[] {"InetAddressValidator.isValidInet6Address", 2, 20, 0, 0, 1}));
    }

    // ---- DomainValidator -----------------------------------------------------------

    private static List<DomainValidator> domainValidators() {
        List<DomainValidator> validators = new ArrayList<>();
        validators.add(DomainValidator.getInstance());
        validators.add(DomainValidator.getInstance(true));
        validators.add(DomainValidator.getInstance(false, List.of(
                new Item(ArrayType.GENERIC_PLUS, "Foo", "bar", "xn--p1ai"),
                new Item(ArrayType.GENERIC_MINUS, "COM", "bar"),
                new Item(ArrayType.COUNTRY_CODE_MINUS, "de", "uk"),
                new Item(ArrayType.COUNTRY_CODE_PLUS, "zz", "\u0440\u0444"))));
        validators.add(DomainValidator.getInstance(true, List.of(
                new Item(ArrayType.LOCAL_PLUS, "local", "lan"),
                new Item(ArrayType.LOCAL_MINUS, "localhost"))));
        // States no constructor makes.
        DomainValidator noDomainRegex = new DomainValidator(true, (List<Item>) null);
        Reflect.set(noDomainRegex, "domainRegex", null);
        validators.add(noDomainRegex);
        DomainValidator noHostnameRegex = new DomainValidator(true, (List<Item>) null);
        Reflect.set(noHostnameRegex, "hostnameRegex", null);
        validators.add(noHostnameRegex);
        DomainValidator nullOverrides = new DomainValidator(true, (List<Item>) null);
        Reflect.set(nullOverrides, "mygenericTLDsPlus", null);
        Reflect.set(nullOverrides, "mycountryCodeTLDsMinus", null);
        Reflect.set(nullOverrides, "mylocalTLDsPlus", null);
        validators.add(nullOverrides);
        DomainValidator optionalTop = new DomainValidator(false, (List<Item>) null);
        // a domain pattern whose top-level group may stay empty
        Reflect.set(optionalTop, "domainRegex", new RegexValidator("^(?:[\\w-]+\\.)+([a-z]+)?\\.?$", "^(\\S+)@$"));
        validators.add(optionalTop);
        return validators;
    }

    private static final String[] DOMAIN_NAMES = {
        "shared", "shared with local", "overrides", "local overrides", "domainRegex null", "hostnameRegex null",
        "override arrays null", "odd domainRegex",
    };

    @Test
    void domainValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(13);
        List<DomainValidator> validators = domainValidators();
        for (int i = 0; i < COUNT; i++) {
            int pick = i % 5 == 0 ? inputs.between(0, validators.size() - 1) : i % 2;
            DomainValidator v = validators.get(pick);
            String which = " [" + DOMAIN_NAMES[pick] + "]";
            String name = i % 3 == 0 ? inputs.any() : inputs.domain();
            differ.check("DomainValidator.isValid" + which, name, () -> v.isValid(name), () -> TwinDomain.isValid(v, name));
            differ.check("DomainValidator.isValidDomainSyntax" + which, name, () -> v.isValidDomainSyntax(name),
                    () -> TwinDomain.isValidDomainSyntax(v, name));
            String tld = inputs.tld();
            differ.check("DomainValidator.isValidTld" + which, tld, () -> v.isValidTld(tld), () -> TwinDomain.isValidTld(v, tld));
            differ.check("DomainValidator.isValidInfrastructureTld" + which, tld, () -> v.isValidInfrastructureTld(tld),
                    () -> TwinDomain.isValidInfrastructureTld(v, tld));
            differ.check("DomainValidator.isValidGenericTld" + which, tld, () -> v.isValidGenericTld(tld),
                    () -> TwinDomain.isValidGenericTld(v, tld));
            differ.check("DomainValidator.isValidCountryCodeTld" + which, tld, () -> v.isValidCountryCodeTld(tld),
                    () -> TwinDomain.isValidCountryCodeTld(v, tld));
            differ.check("DomainValidator.isValidLocalTld" + which, tld, () -> v.isValidLocalTld(tld),
                    () -> TwinDomain.isValidLocalTld(v, tld));
            differ.check("DomainValidator.chompLeadingDot", tld, () -> sameOrNot(tld, DomainValidatorAccess.chompLeadingDot(v, tld)),
                    () -> sameOrNot(tld, TwinDomain.chompLeadingDot(v, tld)));
            // the very object back for ASCII input, a new one otherwise
            differ.check("DomainValidator.unicodeToASCII", name, () -> sameOrNot(name, DomainValidator.unicodeToASCII(name)),
                    () -> sameOrNot(name, TwinDomain.unicodeToASCII(name)));
            differ.check("DomainValidator.isOnlyASCII", name, () -> DomainValidator.isOnlyASCII(name),
                    () -> TwinDomain.isOnlyASCII(name));
            String[] table = inputs.chance(50) ? TwinDomain.genericTlds() : TwinDomain.countryCodeTlds();
            String key = inputs.chance(50) ? inputs.pick(table) : tld;
            String[] array = inputs.chance(3) ? null : inputs.chance(10) ? new String[0] : table;
            differ.check("DomainValidator.arrayContains " + (array == null ? "null" : array.length + " labels"), key,
                    () -> DomainValidator.arrayContains(array, key), () -> TwinDomain.arrayContains(array, key));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"DomainValidator.arrayContains", 12, 10, 0, 0, 1},
                new Object[] {"DomainValidator.chompLeadingDot", 0, 0, 0, 25, 0.5},
                new Object[] {"DomainValidator.isOnlyASCII", 14, 10, 0, 0, 0},
                new Object[] {"DomainValidator.isValid", 7, 15, 0, 0, 1},
                new Object[] {"DomainValidator.isValidCountryCodeTld", 2, 20, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidDomainSyntax", 10, 14, 0, 0, 1},
                new Object[] {"DomainValidator.isValidGenericTld", 7, 15, 0, 0, 1},
                new Object[] {"DomainValidator.isValidInfrastructureTld", 0.1, 25, 0, 0, 0.5},
                new Object[] {"DomainValidator.isValidLocalTld", 0.4, 25, 0, 0, 1},
                new Object[] {"DomainValidator.isValidTld", 9, 14, 0, 0, 1},
                new Object[] {"DomainValidator.unicodeToASCII", 0, 0, 0, 25, 0}));
    }

    /**
     * With a platform whose IDN.toASCII drops a trailing dot (the probe's
     * answer false), unicodeToASCII puts the dot back itself.
     */
    @Test
    void domainWithoutTrailingDotKeeping() throws Exception {
        Class<?> holder = Class.forName(DomainValidator.class.getName() + "$IDNBUGHOLDER");
        assertEquals(TwinDomain.PLATFORM_KEEPS_TRAILING_DOT,
                Reflect.<Boolean>getStatic(holder, "IDN_TOASCII_PRESERVES_TRAILING_DOTS"));
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(23);
        List<DomainValidator> validators = domainValidators();
        Reflect.setStatic(holder, "IDN_TOASCII_PRESERVES_TRAILING_DOTS", false);
        TwinDomain.idnKeepsTrailingDot(false);
        try {
            for (int i = 0; i < COUNT / 4; i++) {
                String name = inputs.domain();
                DomainValidator v = validators.get(i % 2);
                differ.check("DomainValidator.unicodeToASCII", name,
                        () -> sameOrNot(name, DomainValidator.unicodeToASCII(name)),
                        () -> sameOrNot(name, TwinDomain.unicodeToASCII(name)));
                differ.check("DomainValidator.isValid", name, () -> v.isValid(name), () -> TwinDomain.isValid(v, name));
            }
        } finally {
            Reflect.setStatic(holder, "IDN_TOASCII_PRESERVES_TRAILING_DOTS", TwinDomain.PLATFORM_KEEPS_TRAILING_DOT);
            TwinDomain.idnKeepsTrailingDot(TwinDomain.PLATFORM_KEEPS_TRAILING_DOT);
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"DomainValidator.isValid", 7, 15, 0, 0, 0},
                new Object[] {"DomainValidator.unicodeToASCII", 0, 0, 0, 25, 0}));
    }

    private static Object[] sameOrNot(String input, String result) {
        return new Object[] {result, result == input};
    }

    @Test
    void domainOverridesAndEnum() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(17);
        List<DomainValidator> validators = domainValidators();
        ArrayType[] types = TwinDomain.values();
        assertArrayEquals(types, ArrayType.values());
        assertTrue(ArrayType.values() != ArrayType.values(), "values() gives a new array each time");
        for (int i = 0; i < validators.size(); i++) {
            DomainValidator v = validators.get(i);
            differ.check("DomainValidator.isAllowLocal", DOMAIN_NAMES[i], v::isAllowLocal, () -> TwinDomain.isAllowLocal(v));
            for (ArrayType type : types) {
                differ.check("DomainValidator.getOverrides [" + DOMAIN_NAMES[i] + "]", type.name(),
                        () -> v.getOverrides(type), () -> TwinDomain.getOverrides(v, type));
            }
            differ.check("DomainValidator.getOverrides [" + DOMAIN_NAMES[i] + "]", null,
                    () -> v.getOverrides(null), () -> TwinDomain.getOverrides(v, null));
        }
        TwinDomain.markInUse();
        for (ArrayType type : types) {
            differ.check("DomainValidator.getTLDEntries", type.name(), () -> DomainValidator.getTLDEntries(type),
                    () -> TwinDomain.getTLDEntries(type));
            differ.check("DomainValidator.updateTLDOverride, in use", type.name(),
                    () -> { DomainValidator.updateTLDOverride(type, new String[] {"x"}); return null; },
                    () -> { TwinDomain.updateTLDOverride(type, new String[] {"x"}); return null; });
        }
        differ.check("DomainValidator.getTLDEntries", null, () -> DomainValidator.getTLDEntries(null),
                () -> TwinDomain.getTLDEntries(null));
        for (int i = 0; i < COUNT / 10; i++) {
            String name = inputs.chance(50) ? inputs.pick(types).name() : inputs.tld();
            differ.check("DomainValidator.ArrayType.valueOf", name, () -> ArrayType.valueOf(name), () -> TwinDomain.valueOf(name));
        }
        differ.check("DomainValidator.getInstance()", "", () -> DomainValidator.getInstance(),
                () -> TwinDomain.getInstance(false));
        differ.check("DomainValidator.getInstance(true)", "", () -> DomainValidator.getInstance(true),
                () -> TwinDomain.getInstance(true));
        differ.check("DomainValidator.getInstance(false)", "", () -> DomainValidator.getInstance(false),
                () -> TwinDomain.getInstance(false));
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"DomainValidator.ArrayType.valueOf", 0, 0, 0, 12, 12}));
    }

    @Test
    void domainTablesAreTheLabelLists() {
        assertArrayEquals(TwinDomain.genericTlds(), Reflect.getStatic(DomainValidator.class, "GENERIC_TLDS"));
        assertArrayEquals(TwinDomain.countryCodeTlds(), Reflect.getStatic(DomainValidator.class, "COUNTRY_CODE_TLDS"));
        assertArrayEquals(new String[] {"arpa"}, Reflect.getStatic(DomainValidator.class, "INFRASTRUCTURE_TLDS"));
        assertArrayEquals(new String[] {"localdomain", "localhost"}, Reflect.getStatic(DomainValidator.class, "LOCAL_TLDS"));
    }

    // ---- UrlValidator ------------------------------------------------------------

    private static final String[] URL_NAMES = {
        "default", "schemes unchecked", "more schemes, double slashes", "fragments forbidden", "authority validator",
        "local hosts", "all option bits", "domain overrides", "allowedSchemes null", "domainValidator null",
    };

    private static List<UrlValidator> urlValidators(List<DomainValidator> domains) {
        List<UrlValidator> validators = new ArrayList<>();
        String[] schemes = {"http", "https", "ftp", "FILE", "mailto", "svn+ssh", "h"};
        validators.add(new UrlValidator());
        validators.add(new UrlValidator(UrlValidator.SCHEMES_UNCHECKED));
        validators.add(new UrlValidator(schemes, UrlValidator.DOUBLE_SLASHES_ALLOWED));
        validators.add(new UrlValidator((String[]) null, UrlValidator.FRAGMENTS_FORBIDDEN));
        validators.add(new UrlValidator(schemes, new RegexValidator("my_host(:\\d+)?", "[a-z]+_[a-z]+\\.test(:.*)?"), 0));
        validators.add(new UrlValidator(schemes, null, 0, DomainValidator.getInstance(true)));
        validators.add(new UrlValidator(-1L));
        validators.add(new UrlValidator(schemes, null, UrlValidator.FRAGMENTS_FORBIDDEN, domains.get(2)));
        UrlValidator noSchemes = new UrlValidator(schemes);
        Reflect.set(noSchemes, "allowedSchemes", null);
        validators.add(noSchemes);
        UrlValidator noDomains = new UrlValidator(schemes);
        Reflect.set(noDomains, "domainValidator", null);
        validators.add(noDomains);
        return validators;
    }

    @Test
    void urlValidatorStaticState() {
        assertEquals(TwinUrl.SCHEME_REGEX, Reflect.<Pattern>getStatic(UrlValidator.class, "SCHEME_PATTERN").pattern());
        assertEquals(TwinUrl.AUTHORITY_REGEX, Reflect.<Pattern>getStatic(UrlValidator.class, "AUTHORITY_PATTERN").pattern());
        assertEquals(TwinUrl.PATH_REGEX, Reflect.<Pattern>getStatic(UrlValidator.class, "PATH_PATTERN").pattern());
        assertEquals(TwinUrl.QUERY_REGEX, Reflect.<Pattern>getStatic(UrlValidator.class, "QUERY_PATTERN").pattern());
        assertArrayEquals(new String[] {"http", "https", "ftp"}, Reflect.getStatic(UrlValidator.class, "DEFAULT_SCHEMES"));
        assertSame(Reflect.getStatic(UrlValidator.class, "DEFAULT_URL_VALIDATOR"), UrlValidator.getInstance());
    }

    @Test
    void urlValidator() {
        Differ differ = new Differ(SEED);
        Inputs inputs = inputs(19);
        List<UrlValidator> validators = urlValidators(domainValidators());
        for (int i = 0; i < COUNT; i++) {
            int pick = i % 4 == 0 ? inputs.between(0, validators.size() - 1) : i % 3;
            UrlValidator v = validators.get(pick);
            String which = " [" + URL_NAMES[pick] + "]";
            String url = inputs.url();
            differ.check("UrlValidator.isValid" + which, url, () -> v.isValid(url), () -> TwinUrl.isValid(v, url));
            // the parts as isValid hands them on, now and then
            URI parts = inputs.chance(40) ? parse(url) : null;
            String scheme = parts != null ? parts.getScheme() : inputs.scheme();
            differ.check("UrlValidator.isValidScheme" + which, scheme, () -> v.isValidScheme(scheme),
                    () -> TwinUrl.isValidScheme(v, scheme));
            String authority = parts != null ? parts.getRawAuthority() : inputs.authority();
            differ.check("UrlValidator.isValidAuthority" + which, authority, () -> v.isValidAuthority(authority),
                    () -> TwinUrl.isValidAuthority(v, authority));
            String path = parts != null ? parts.getRawPath() : inputs.path();
            differ.check("UrlValidator.isValidPath" + which, path, () -> v.isValidPath(path),
                    () -> TwinUrl.isValidPath(v, path));
            String query = parts != null ? parts.getRawQuery() : inputs.query();
            differ.check("UrlValidator.isValidQuery" + which, query, () -> v.isValidQuery(query),
                    () -> TwinUrl.isValidQuery(v, query));
            String fragment = parts != null ? parts.getRawFragment() : inputs.fragment();
            differ.check("UrlValidator.isValidFragment" + which, fragment, () -> v.isValidFragment(fragment),
                    () -> TwinUrl.isValidFragment(v, fragment));
            String token = inputs.chance(70) ? "//" : inputs.vary(inputs.pick(new String[] {"/", "a", "", "aa", "/./"}));
            String target = inputs.chance(50) ? path : url;
            differ.check("UrlValidator.countToken", Escape.quote(token) + ", " + Escape.quote(target),
                    Outcome.of(() -> v.countToken(token, target)), Outcome.of(() -> TwinUrl.countToken(v, token, target)));
            long flag = flag(inputs);
            long options = flag(inputs);
            differ.check("UrlValidator.isOn(long)" + which, Long.toString(flag),
                    () -> invoke(v, "isOn", new Class<?>[] {long.class}, flag), () -> TwinUrl.isOn(v, flag));
            differ.check("UrlValidator.isOff" + which, Long.toString(flag),
                    () -> invoke(v, "isOff", new Class<?>[] {long.class}, flag), () -> TwinUrl.isOff(v, flag));
            differ.check("UrlValidator.isOn(long, long)", flag + ", " + options,
                    Outcome.of(() -> invoke(UrlValidator.class, "isOn", new Class<?>[] {long.class, long.class}, flag, options)),
                    Outcome.of(() -> TwinUrl.isOn(flag, options)));
        }
        assertAgreement(differ, inputs, leastShares(
                new Object[] {"UrlValidator.countToken", 0, 0, 0, 23, 1.5},
                new Object[] {"UrlValidator.isOff", 18, 6, 0, 0, 0},
                new Object[] {"UrlValidator.isOn(long)", 6, 18, 0, 0, 0},
                new Object[] {"UrlValidator.isOn(long,", 10, 14, 0, 0, 0},
                new Object[] {"UrlValidator.isValid", 3.5, 20, 0, 0, 0.5},
                new Object[] {"UrlValidator.isValidAuthority", 8, 15, 0, 0, 0.5},
                new Object[] {"UrlValidator.isValidFragment", 23, 1.5, 0, 0, 0},
                new Object[] {"UrlValidator.isValidPath", 15, 9, 0, 0, 0},
                new Object[] {"UrlValidator.isValidQuery", 22, 3, 0, 0, 0},
                new Object[] {"UrlValidator.isValidScheme", 10, 13, 0, 0, 0.5}));
    }

    private static URI parse(String url) {
        try {
            return url == null ? null : new URI(url);
        } catch (URISyntaxException | NumberFormatException e) {
            return null;
        }
    }

    private static long flag(Inputs inputs) {
        switch (inputs.between(0, 3)) {
            case 0: return 1L << inputs.between(0, 63);
            case 1: return inputs.between(0, 7);
            case 2: return inputs.random().nextLong();
            default: return inputs.pick(new Long[] {0L, -1L, Long.MIN_VALUE, Long.MAX_VALUE});
        }
    }
}
