package org.vornix.kelvari.consumer;

import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;
import java.util.List;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.RegexValidator;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * Calls every validator from outside the library's module (or from the class
 * path) and prints one line per result, for the test to compare. Each
 * argument names a resource of the library's jar to read from here.
 */
public final class CheckInputs {
    private CheckInputs() {}

    /** URLs whose host ends in ".corp" pass, whatever the TLD tables say. */
    static final class IntranetUrls extends UrlValidator {
        IntranetUrls() {
            super(new String[] {"https"}, 0L);
        }

        @Override
        protected boolean isValidAuthority(String authority) {
            return authority != null && authority.endsWith(".corp") || super.isValidAuthority(authority);
        }
    }

    public static void main(String[] args) throws IOException {
        Module library = UrlValidator.class.getModule();
        print("library module", library.isNamed() ? library.getName() : "unnamed");
        for (String resource : args) {
            print("readable from here: " + resource, readable(library, resource));
        }

        // Class-level overrides work only before the first getInstance.
        DomainValidator.updateTLDOverride(ArrayType.valueOf("GENERIC_PLUS"), new String[] {"Intranet"});

        UrlValidator urls = new UrlValidator(new String[] {"http", "https"}, UrlValidator.FRAGMENTS_FORBIDDEN);
        print("url https://www.example.com/a?b=c", urls.isValid("https://www.example.com/a?b=c"));
        print("url https://www.example.com/#top", urls.isValid("https://www.example.com/#top"));
        print("url ftp://ftp.example.com/", urls.isValid("ftp://ftp.example.com/"));
        print("subclass url https://build.corp/", new IntranetUrls().isValid("https://build.corp/"));
        print("subclass url https://build.example/", new IntranetUrls().isValid("https://build.example/"));

        DomainValidator domains = DomainValidator.getInstance();
        print("domain www.example.com", domains.isValid("www.example.com"));
        print("domain www.example.invalid", domains.isValid("www.example.invalid"));
        print("domain wiki.intranet (class override)", domains.isValid("wiki.intranet"));
        print("tld .de", domains.isValidTld(".de"));
        DomainValidator withLocal = DomainValidator.getInstance(true,
                List.of(new DomainValidator.Item(ArrayType.COUNTRY_CODE_MINUS, "DE")));
        print("domain localhost (local, de removed)", withLocal.isValid("localhost"));
        print("domain example.de (local, de removed)", withLocal.isValid("example.de"));
        print("local tlds", Arrays.toString(DomainValidator.getTLDEntries(ArrayType.LOCAL_RO)));
        print("array types", ArrayType.values().length);
        try {
            DomainValidator.updateTLDOverride(ArrayType.GENERIC_PLUS, new String[] {"late"});
            print("late override", "accepted");
        } catch (IllegalStateException e) {
            print("late override", e.getClass().getSimpleName());
        }

        InetAddressValidator addresses = InetAddressValidator.getInstance();
        print("ip 192.168.0.1", addresses.isValid("192.168.0.1"));
        print("ip 256.1.1.1", addresses.isValid("256.1.1.1"));
        print("ip fe80::1%eth0", addresses.isValid("fe80::1%eth0"));

        RegexValidator codes = new RegexValidator(new String[] {"^([A-Z]{3})-(\\d{4})$", "^(\\d{7})$"}, false);
        print("regex match abc-1234", Arrays.toString(codes.match("abc-1234")));
        print("regex validate 7654321", codes.validate("7654321"));
        print("regex abc-12", codes.isValid("abc-12"));
        try {
            new RegexValidator(new String[0], true);
            print("regex of no expression", "accepted");
        } catch (IllegalArgumentException e) {
            print("regex of no expression", e.getMessage());
        }
    }

    private static boolean readable(Module module, String resource) throws IOException {
        try (InputStream in = module.getResourceAsStream(resource)) {
            return in != null && in.read() != -1;
        }
    }

    private static void print(String what, Object result) {
        System.out.println(what + ": " + result);
    }
}
