package org.vornix.kelvari.validator.routines;

import java.util.List;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;

/**
 * Enters every native of the library at least once, on one thread, for the
 * recording that the Windows DLL is replayed against: valid and invalid
 * inputs, null arguments, exception handlers and the override paths. What a
 * call returns or throws does not matter here: the replay compares it.
 */
public final class ReplayWorkload {
    private ReplayWorkload() {}

    interface Step {
        Object run() throws Exception;
    }

    private static int steps;

    // Private: the natives call it non-virtually; reached here by reflection.
    private static final java.lang.reflect.Method CHOMP;

    static {
        try {
            CHOMP = DomainValidator.class.getDeclaredMethod("chompLeadingDot", String.class);
            CHOMP.setAccessible(true);
        } catch (NoSuchMethodException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    private static void attempt(Step step) {
        steps++;
        try {
            step.run();
        } catch (Exception | Error e) {
            // An outcome like any other.
        }
    }

    private static void attemptEach(String[] inputs, java.util.function.Function<String, Object> check) {
        for (String input : inputs) attempt(() -> check.apply(input));
    }

    public static void main(String[] args) throws Exception {
        String[] hosts = {"www.example.com", "example.co.uk", "localhost", "localhost.", "xn--bcher-kva.de",
            "bücher.de.", "a..b.com", "-ab.com", "com", ".com", "zz", "1.2.3.4", "a\u3002com\uFF0E", "", null};
        String[] addresses = {"192.168.0.1", "256.1.1.1", "01.2.3.4", "::", "::1", "1::2::3", "fe80::1%eth0",
            "2001:db8::/64", "2001:db8::/129", "::ffff:1.2.3.4", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8:9", "gggg::",
            "", null};
        String[] urls = {"http://www.example.com", "https://user:pw@example.org:8443/a/b?c=d#e",
            "ftp://ftp.example.net/pub/", "HTTP://EXAMPLE.COM/../x", "http://[::1]:80/", "http://192.168.0.1:65536/",
            "http://bücher.de/straße", "file:///etc/hosts", "http://a b.com", "http://exa mple.com/%zz",
            "http://example.com//a", "http://example.com/#frag", "http://localhost/", "", null};

        // Class-level overrides work only before the first getInstance.
        attempt(() -> DomainValidator.getTLDEntries(ArrayType.GENERIC_PLUS));
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.GENERIC_PLUS, new String[] {"ZZNEW", "aaa"}); return null; });
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_MINUS, new String[] {"uk"}); return null; });
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.LOCAL_PLUS, new String[] {"lan"}); return null; });
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.GENERIC_RO, new String[] {"x"}); return null; });
        attempt(() -> { DomainValidator.updateTLDOverride(null, new String[] {"x"}); return null; });
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.GENERIC_MINUS, null); return null; });
        for (ArrayType type : ArrayType.values()) attempt(() -> DomainValidator.getTLDEntries(type));
        attempt(() -> ArrayType.valueOf("LOCAL_MINUS"));
        attempt(() -> ArrayType.valueOf("NO_SUCH_TABLE"));
        attempt(() -> ArrayType.valueOf(null));
        attempt(() -> DomainValidator.getTLDEntries(null));

        DomainValidator domains = DomainValidator.getInstance();
        DomainValidator local = DomainValidator.getInstance(true);
        DomainValidator plain = DomainValidator.getInstance(false);
        DomainValidator custom = DomainValidator.getInstance(true, List.of(
                new Item(ArrayType.GENERIC_PLUS, "mytld"), new Item(ArrayType.LOCAL_MINUS, "localhost"),
                new Item(ArrayType.COUNTRY_CODE_PLUS, "qq")));
        DomainValidator empty = DomainValidator.getInstance(false, List.of());
        attempt(() -> DomainValidator.getInstance(false, null));
        attempt(() -> { DomainValidator.updateTLDOverride(ArrayType.GENERIC_PLUS, new String[] {"late"}); return null; });
        for (DomainValidator validator : new DomainValidator[] {domains, local, plain, custom, empty}) {
            attempt(validator::isAllowLocal);
            attemptEach(hosts, validator::isValid);
            attemptEach(hosts, validator::isValidDomainSyntax);
            attemptEach(hosts, host -> {
                try {
                    return CHOMP.invoke(validator, host);
                } catch (ReflectiveOperationException e) {
                    return e;
                }
            });
            for (String tld : new String[] {"com", ".COM", "arpa", "uk", "qq", "mytld", "zznew", "localhost", "lan",
                    "nope", "", null}) {
                attempt(() -> validator.isValidTld(tld));
                attempt(() -> validator.isValidInfrastructureTld(tld));
                attempt(() -> validator.isValidGenericTld(tld));
                attempt(() -> validator.isValidCountryCodeTld(tld));
                attempt(() -> validator.isValidLocalTld(tld));
            }
            for (ArrayType type : ArrayType.values()) attempt(() -> validator.getOverrides(type));
            attempt(() -> validator.getOverrides(null));
        }
        attemptEach(hosts, DomainValidator::unicodeToASCII);
        attemptEach(hosts, DomainValidator::isOnlyASCII);
        String[] sorted = {"alpha", "beta", "gamma"};
        for (String key : new String[] {"beta", "delta", null}) {
            attempt(() -> DomainValidator.arrayContains(sorted, key));
            attempt(() -> DomainValidator.arrayContains(new String[0], key));
        }
        attempt(() -> DomainValidator.arrayContains(null, "x"));

        InetAddressValidator inet = InetAddressValidator.getInstance();
        for (InetAddressValidator validator : new InetAddressValidator[] {inet, new InetAddressValidator()}) {
            attemptEach(addresses, validator::isValid);
            attemptEach(addresses, validator::isValidInet4Address);
            attemptEach(addresses, validator::isValidInet6Address);
        }

        RegexValidator regex = new RegexValidator(new String[] {"^([a-z]+)-(\\d+)$", "^(x)?(y)$", "^[A-Z]{2}$"}, false);
        RegexValidator single = new RegexValidator("^(\\w+)$");
        attempt(() -> new RegexValidator(new String[0]));
        for (RegexValidator validator : new RegexValidator[] {regex, single}) {
            String[] values = {"abc-12", "y", "xy", "AB", "ab", "!", "", null};
            attemptEach(values, validator::isValid);
            attemptEach(values, validator::match);
            attemptEach(values, validator::validate);
            attempt(validator::toString);
        }

        UrlValidator standard = UrlValidator.getInstance();
        UrlValidator lenient = new UrlValidator(null, null,
                UrlValidator.SCHEMES_UNCHECKED | UrlValidator.DOUBLE_SLASHES_ALLOWED);
        UrlValidator strict = new UrlValidator(new String[] {"https", "FILE"}, UrlValidator.FRAGMENTS_FORBIDDEN);
        UrlValidator byAuthority = new UrlValidator(new RegexValidator("^[a-z ]+$"), 0L);
        UrlValidator localDomains = new UrlValidator(null, null, 0L, local);
        // Overridden checks are Java; the native isValid calls them virtually.
        UrlValidator overriding = new UrlValidator() {
            @Override
            protected boolean isValidPath(String path) {
                return path != null && !path.contains("forbidden");
            }
        };
        for (UrlValidator validator : new UrlValidator[] {standard, lenient, strict, byAuthority, localDomains,
                overriding}) {
            attemptEach(urls, validator::isValid);
            attemptEach(new String[] {"http", "HTTPS", "1ttp", "", null}, validator::isValidScheme);
            attemptEach(new String[] {"example.com:80", "[::1]", "user@host", "a b", "", null},
                    validator::isValidAuthority);
            attemptEach(new String[] {"/a/b", "/../x", "//a", "/%zz", "", null}, validator::isValidPath);
            attemptEach(new String[] {"a=b", "a b", "", null}, validator::isValidQuery);
            attemptEach(new String[] {"frag", "", null}, validator::isValidFragment);
        }
        attempt(() -> standard.countToken("/", "/a//b/"));
        attempt(() -> standard.countToken("aa", "aaaa"));
        attempt(() -> standard.countToken(null, "x"));
        attempt(() -> standard.countToken("x", null));
        // Private natives that no other body calls.
        for (String name : new String[] {"isOn", "isOff"}) {
            java.lang.reflect.Method check = UrlValidator.class.getDeclaredMethod(name, long.class);
            check.setAccessible(true);
            for (long flag : new long[] {UrlValidator.FRAGMENTS_FORBIDDEN, UrlValidator.SCHEMES_UNCHECKED}) {
                attempt(() -> check.invoke(strict, flag));
            }
        }

        // Natives that other natives now call directly, never through the
        // virtual machine: entered here by reflection.
        for (String[] holder : new String[][] {{"DomainValidator$LazyHolder", "access$100"},
                {"DomainValidator$LazyHolder", "access$200"}, {"DomainValidator$IDNBUGHOLDER", "access$300"}}) {
            java.lang.reflect.Method access = Class.forName("org.vornix.kelvari.validator.routines." + holder[0])
                    .getDeclaredMethod(holder[1]);
            access.setAccessible(true);
            attempt(() -> access.invoke(null));
        }

        // The client, and the loader's refusal of a class number it does not know.
        attempt(() -> Class.forName("HelloWorldClient").getMethod("main", String[].class)
                .invoke(null, (Object) new String[0]));
        attempt(() -> { native0.Loader.registerNativesForClass(-1, Object.class); return null; });
        attempt(() -> { native0.Loader.registerNativesForClass(9, Object.class); return null; });
        System.out.println("replay workload: " + steps + " steps");
    }
}
