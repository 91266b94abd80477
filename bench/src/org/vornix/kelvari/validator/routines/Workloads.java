package org.vornix.kelvari.validator.routines;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.function.Function;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * What the benchmarks measure: the corpora of bench/corpus (system property
 * {@code bench.corpus}) and the validators each workload calls. The twin's TLD
 * lists come from the source tree ({@code bench.source}). In the library's
 * package, since {@code DomainValidator.unicodeToASCII} is not public.
 */
public final class Workloads {
    /** The corpora's sizes, which the benchmarks' operations per invocation must name as constants. */
    public static final int URLS = 3_000;
    public static final int HOSTS = 2_000;
    /** unicodeToASCII is measured on the ASCII names alone: the others are IDN.toASCII's work on both sides. */
    public static final int ASCII_HOSTS = 1_937;
    public static final int IPS = 2_000;

    public final String[] urls = corpus("urls.txt", URLS);
    public final String[] hosts = corpus("hosts.txt", HOSTS);
    public final String[] tlds = java.util.Arrays.stream(hosts)
            .map(h -> h.substring(h.lastIndexOf('.', h.length() - 2) + 1)).toArray(String[]::new);
    public final String[] asciiHosts = sized(java.util.Arrays.stream(hosts)
            .filter(h -> h.chars().allMatch(c -> c < 0x80)).toArray(String[]::new), ASCII_HOSTS, "ASCII hosts");
    public final String[] ips = corpus("ips.txt", IPS);

    public final UrlValidator url = new UrlValidator();
    public final DomainValidator domain = DomainValidator.getInstance();
    public final InetAddressValidator inet = InetAddressValidator.getInstance();
    public final RegexValidator regex = new RegexValidator("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$",
            "^([0-9a-fA-F]{1,4})(?::([0-9a-fA-F]{0,4}))+$", "^([a-z]+)\\.([a-z.]+)$");
    public final Pattern[] patterns = patternsOf(regex);

    public Workloads() {
        TwinDomain.load(Path.of(System.getProperty("bench.source")));
    }

    /** Each workload's native call over its inputs, by the name the report gives it. */
    public record NativeSide(String workload, String[] inputs, Function<String, Object> call) {}

    public List<NativeSide> nativeSides() {
        return List.of(
                new NativeSide("UrlValidator.isValid", urls, url::isValid),
                new NativeSide("DomainValidator.isValid", hosts, domain::isValid),
                new NativeSide("DomainValidator.isValidTld", tlds, domain::isValidTld),
                new NativeSide("DomainValidator.unicodeToASCII", asciiHosts, DomainValidator::unicodeToASCII),
                new NativeSide("InetAddressValidator.isValid", ips, inet::isValid),
                new NativeSide("RegexValidator.match", ips, regex::match));
    }

    /** {@code DomainValidator.unicodeToASCII}, for the benchmarks outside this package. */
    public static String unicodeToASCII(String input) {
        return DomainValidator.unicodeToASCII(input);
    }

    private static String[] corpus(String name, int size) {
        try {
            List<String> lines = Files.readAllLines(Path.of(System.getProperty("bench.corpus"), name),
                    StandardCharsets.UTF_8);
            return sized(lines.toArray(String[]::new), size, name);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    private static String[] sized(String[] inputs, int size, String what) {
        if (inputs.length != size) {
            throw new IllegalStateException(what + " holds " + inputs.length + " inputs, the benchmarks count " + size);
        }
        return inputs;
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
    public static final class UrlFloor {
        private final Pattern scheme = Pattern.compile(TwinUrl.SCHEME_REGEX);
        private final Pattern authority = Pattern.compile(TwinUrl.AUTHORITY_REGEX);
        private final Pattern path = Pattern.compile(TwinUrl.PATH_REGEX);
        private final Pattern query = Pattern.compile(TwinUrl.QUERY_REGEX);
        private final Pattern domainRegex;

        public UrlFloor(DomainValidator domain) {
            try {
                java.lang.reflect.Field field = DomainValidator.class.getDeclaredField("domainRegex");
                field.setAccessible(true);
                domainRegex = patternsOf((RegexValidator) field.get(domain))[0];
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        }

        public boolean cost(String value) {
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
}
