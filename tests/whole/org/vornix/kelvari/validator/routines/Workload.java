package org.vornix.kelvari.validator.routines;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Function;

/** Every validator's entry points over a fixed mix of valid and invalid inputs. */
final class Workload {
    private Workload() {}

    /** One call: a name and what it does with an input. */
    record Call(String name, Function<String, Object> body) {
        /** The result, or the exception's class and message, as comparable text. */
        String outcome(String input) {
            try {
                Object result = body.apply(input);
                return result instanceof Object[] array ? Arrays.toString(array) : String.valueOf(result);
            } catch (RuntimeException e) {
                return e.getClass().getName() + ": " + e.getMessage();
            }
        }
    }

    static final List<String> INPUTS = Arrays.asList(
            "http://www.example.com", "https://user:pw@example.org:8443/a/b?c=d#e", "ftp://ftp.example.net/pub/",
            "HTTP://EXAMPLE.COM/../x", "http://[::1]:80/", "http://[::ffff:1.2.3.4]/", "http://192.168.0.1:65536/",
            "http://bücher.de/straße", "file:///etc/hosts", "mailto:someone@example.com", "http://a b.com",
            "example.com", "www.example.co.uk", "localhost", "xn--bcher-kva.de", "bücher.de.", "a..b.com",
            "com", "zz", "ab-.com", "-ab.com", "1.2.3.4", "256.1.1.1", "01.2.3.4", "::", "::1", "1::2::3",
            "fe80::1%eth0", "2001:db8::/64", "::ffff:1.2.3.4", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8:9",
            "gggg::", "", " ", "\u0000", "\uD800", "\u3002", "a\u3002com\uFF0E", "x".repeat(300), null);

    static List<Call> calls() {
        UrlValidator urls = new UrlValidator();
        UrlValidator lenient = new UrlValidator(null, null,
                UrlValidator.SCHEMES_UNCHECKED | UrlValidator.DOUBLE_SLASHES_ALLOWED);
        DomainValidator domains = DomainValidator.getInstance();
        DomainValidator local = DomainValidator.getInstance(true);
        InetAddressValidator addresses = InetAddressValidator.getInstance();
        RegexValidator regex = new RegexValidator("^([a-z]+)-(\\d+)$", "^(x)?(y)$", "^[A-Z]{2}$");
        List<Call> calls = new ArrayList<>();
        calls.add(new Call("UrlValidator.isValid", urls::isValid));
        calls.add(new Call("UrlValidator(lenient).isValid", lenient::isValid));
        calls.add(new Call("UrlValidator.isValidAuthority", urls::isValidAuthority));
        calls.add(new Call("UrlValidator.isValidPath", urls::isValidPath));
        calls.add(new Call("UrlValidator.countToken", s -> urls.countToken("/", s)));
        calls.add(new Call("DomainValidator.isValid", domains::isValid));
        calls.add(new Call("DomainValidator(local).isValid", local::isValid));
        calls.add(new Call("DomainValidator.isValidTld", domains::isValidTld));
        calls.add(new Call("DomainValidator.unicodeToASCII", DomainValidator::unicodeToASCII));
        calls.add(new Call("InetAddressValidator.isValid", addresses::isValid));
        calls.add(new Call("InetAddressValidator.isValidInet6Address", addresses::isValidInet6Address));
        calls.add(new Call("RegexValidator.isValid", regex::isValid));
        calls.add(new Call("RegexValidator.match", regex::match));
        calls.add(new Call("RegexValidator.validate", regex::validate));
        return calls;
    }
}
