package org.vornix.kelvari.validator.twin;

import static org.vornix.kelvari.validator.twin.Sites.nonNull;

import java.lang.reflect.Method;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.RegexValidator;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * UrlValidator's methods in plain Java, over the fields of a given instance
 * (options, allowedSchemes, authorityValidator, domainValidator), with the
 * twins of DomainValidator, InetAddressValidator and RegexValidator as its
 * collaborators. The four expressions are the twin's own.
 */
public final class TwinUrl {
    public static final String SCHEME_REGEX = "^\\p{Alpha}[\\p{Alnum}\\+\\-\\.]*";
    // A bracketed address is any run of hexadecimal digits, colons and dots;
    // the IPv6 check judges it.
    public static final String AUTHORITY_REGEX =
            "(?:\\[([0-9a-fA-F:.]+)\\]|(?:(?:[a-zA-Z0-9%-._~!$&'()*+,;=]+(?::[a-zA-Z0-9%-._~!$&'()*+,;=]*)?@)?"
            + "([\\p{Alnum}\\-\\.]*)))(?::(\\d*))?(.*)?";
    public static final String PATH_REGEX = "^(/[-\\w:@&?=+,.!/~*'%$_;\\(\\)]*)?$";
    public static final String QUERY_REGEX = "^(\\S*)$";

    private static final Pattern SCHEME = Pattern.compile(SCHEME_REGEX);
    private static final Pattern AUTHORITY = Pattern.compile(AUTHORITY_REGEX);
    private static final Pattern PATH = Pattern.compile(PATH_REGEX);
    private static final Pattern QUERY = Pattern.compile(QUERY_REGEX);
    // Set by a test that puts Patterns of its own in UrlValidator's fields:
    // the twin then matches with what the fields hold, as Java would.
    private static boolean patternsFromFields;

    private static final long SCHEMES_UNCHECKED = 1;
    private static final long DOUBLE_SLASHES_ALLOWED = 2;
    private static final long FRAGMENTS_FORBIDDEN = 4;
    private static final int MAX_PORT = 65535;

    private TwinUrl() {}

    /** Whether the twin matches with the Patterns in UrlValidator's fields in place of its own. */
    public static void matchWithFields(boolean on) {
        patternsFromFields = on;
    }

    private static Pattern pattern(Pattern own, String field) {
        return patternsFromFields ? Reflect.getStatic(UrlValidator.class, field) : own;
    }

    public static boolean isValid(UrlValidator self, String value) {
        if (value == null) {
            return false;
        }
        URI uri;
        try {
            uri = new URI(value);
        } catch (URISyntaxException | NumberFormatException e) {
            return false;
        }
        String scheme = uri.getScheme();
        if (!callIsValidScheme(self, scheme)) {
            return false;
        }
        String authority = uri.getRawAuthority();
        if ("file".equals(scheme) && (authority == null || "".equals(authority))) {
            return true;
        }
        if ("file".equals(scheme) && authority != null && authority.contains(":")) {
            return false;
        }
        return callIsValidAuthority(self, authority)
                && callIsValidPath(self, uri.getRawPath())
                && callIsValidQuery(self, uri.getRawQuery())
                && callIsValidFragment(self, uri.getRawFragment());
    }

    public static boolean isValidScheme(UrlValidator self, String scheme) {
        if (scheme == null) {
            return false;
        }
        if (!pattern(SCHEME, "SCHEME_PATTERN").matcher(scheme).matches()) {
            return false;
        }
        if (isOff(self, SCHEMES_UNCHECKED)) {
            Set<?> allowed = Reflect.get(self, "allowedSchemes");
            String lower = scheme.toLowerCase(Locale.ENGLISH);
            return nonNull(allowed, "INVOKEINTERFACE Boolean npe", 362).contains(lower);
        }
        return true;
    }

    public static boolean isValidAuthority(UrlValidator self, String authority) {
        if (authority == null) {
            return false;
        }
        RegexValidator authorityValidator = Reflect.get(self, "authorityValidator");
        if (authorityValidator != null && TwinRegex.callIsValid(authorityValidator, authority)) {
            return true;
        }
        String ascii = TwinDomain.unicodeToASCII(authority);
        Matcher matcher = pattern(AUTHORITY, "AUTHORITY_PATTERN").matcher(ascii);
        if (!matcher.matches()) {
            return false;
        }
        String inet6 = matcher.group(1);
        if (inet6 != null) {
            InetAddressValidator inet = nonNull(TwinInet.shared(), "INVOKEVIRTUAL Boolean npe", 400);
            if (!TwinInet.callIsValidInet6Address(inet, inet6)) {
                return false;
            }
        } else {
            String host = matcher.group(2);
            DomainValidator domains = Reflect.get(self, "domainValidator");
            if (!TwinDomain.callIsValid(nonNull(domains, "INVOKEVIRTUAL Boolean npe", 407), host)) {
                InetAddressValidator inet = nonNull(TwinInet.shared(), "INVOKEVIRTUAL Boolean npe", 410);
                if (!TwinInet.callIsValidInet4Address(inet, host)) {
                    return false;
                }
            }
        }
        // The port is checked after a bracketed address as after a host name.
        String port = matcher.group(3);
        if (port != null && port.length() > 0) {
            try {
                int number = Integer.parseInt(port);
                if (number < 0 || number > MAX_PORT) {
                    return false;
                }
            } catch (NumberFormatException e) {
                return false;
            }
        }
        String rest = matcher.group(4);
        return rest == null || rest.trim().length() == 0;
    }

    public static boolean isValidPath(UrlValidator self, String path) {
        if (path == null) {
            return false;
        }
        if (!pattern(PATH, "PATH_PATTERN").matcher(path).matches()) {
            return false;
        }
        try {
            URI probe = new URI(null, "localhost", path, null);
            String normalized = probe.normalize().getPath();
            if (nonNull(normalized, "INVOKEVIRTUAL Boolean npe", 454).startsWith("/../") || normalized.equals("/..")) {
                return false;
            }
        } catch (URISyntaxException e) {
            return false;
        }
        int slashes = callCountToken(self, "//", path);
        return !(isOff(self, DOUBLE_SLASHES_ALLOWED) && slashes > 0);
    }

    public static boolean isValidQuery(UrlValidator self, String query) {
        return query == null || pattern(QUERY, "QUERY_PATTERN").matcher(query).matches();
    }

    public static boolean isValidFragment(UrlValidator self, String fragment) {
        return fragment == null || isOff(self, FRAGMENTS_FORBIDDEN);
    }

    public static int countToken(UrlValidator self, String token, String target) {
        // An empty token would match everywhere, for ever.
        if ("".equals(token)) {
            throw new IllegalArgumentException("token must not be empty");
        }
        int index = 0;
        int count = 0;
        while (index != -1) {
            index = nonNull(target, "INVOKEVIRTUAL Int npe", 506).indexOf(token, index);
            if (index > -1) {
                index++;
                count++;
            }
        }
        return count;
    }

    // ---- the calls made virtually --------------------------------------------------
    // To the twin's own method, or, under Dispatch.toInstances, to the instance's,
    // by reflection since they are protected.

    private static final Method IS_VALID_SCHEME = Reflect.method(UrlValidator.class, "isValidScheme", String.class);
    private static final Method IS_VALID_AUTHORITY = Reflect.method(UrlValidator.class, "isValidAuthority", String.class);
    private static final Method IS_VALID_PATH = Reflect.method(UrlValidator.class, "isValidPath", String.class);
    private static final Method IS_VALID_QUERY = Reflect.method(UrlValidator.class, "isValidQuery", String.class);
    private static final Method IS_VALID_FRAGMENT = Reflect.method(UrlValidator.class, "isValidFragment", String.class);
    private static final Method COUNT_TOKEN =
            Reflect.method(UrlValidator.class, "countToken", String.class, String.class);

    private static boolean callIsValidScheme(UrlValidator self, String scheme) {
        return Dispatch.toInstances() ? Reflect.<Boolean>invoke(IS_VALID_SCHEME, self, scheme) : isValidScheme(self, scheme);
    }

    private static boolean callIsValidAuthority(UrlValidator self, String authority) {
        return Dispatch.toInstances() ? Reflect.<Boolean>invoke(IS_VALID_AUTHORITY, self, authority)
                : isValidAuthority(self, authority);
    }

    private static boolean callIsValidPath(UrlValidator self, String path) {
        return Dispatch.toInstances() ? Reflect.<Boolean>invoke(IS_VALID_PATH, self, path) : isValidPath(self, path);
    }

    private static boolean callIsValidQuery(UrlValidator self, String query) {
        return Dispatch.toInstances() ? Reflect.<Boolean>invoke(IS_VALID_QUERY, self, query) : isValidQuery(self, query);
    }

    private static boolean callIsValidFragment(UrlValidator self, String fragment) {
        return Dispatch.toInstances() ? Reflect.<Boolean>invoke(IS_VALID_FRAGMENT, self, fragment)
                : isValidFragment(self, fragment);
    }

    private static int callCountToken(UrlValidator self, String token, String target) {
        return Dispatch.toInstances() ? Reflect.<Integer>invoke(COUNT_TOKEN, self, token, target)
                : countToken(self, token, target);
    }

    // ---- the option bits (private: no subclass changes them) -----------------------

    private static long options(UrlValidator self) {
        return Reflect.<Long>get(self, "options");
    }

    public static boolean isOn(UrlValidator self, long flag) {
        return isOn(flag, options(self));
    }

    public static boolean isOn(long flag, long options) {
        return (options & flag) > 0;
    }

    public static boolean isOff(UrlValidator self, long flag) {
        return (options(self) & flag) == 0;
    }
}
