package org.vornix.kelvari.validator.routines;

import java.util.Collections;
import java.util.HashSet;
import java.util.Locale;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * Decides whether a string is a valid absolute URL: {@link java.net.URI}
 * splits it, then scheme, authority, path, query and fragment are judged one
 * by one under the option bits given at construction.
 *
 * <p>The component checks are protected and may be overridden; an instance
 * is immutable and may be shared between threads.
 */
public class UrlValidator {

    /** Accept every scheme that is syntactically valid, not only the allowed ones. */
    public static final long SCHEMES_UNCHECKED = 1L;

    /** Accept "//" inside a path. */
    public static final long DOUBLE_SLASHES_ALLOWED = 2L;

    /** Refuse every URL that has a fragment, even an empty one. */
    public static final long FRAGMENTS_FORBIDDEN = 4L;

    // Set by native0_special_clinit18.
    private static Pattern SCHEME_PATTERN;
    private static Pattern AUTHORITY_PATTERN;
    private static Pattern PATH_PATTERN;
    private static Pattern QUERY_PATTERN;
    private static String[] DEFAULT_SCHEMES;
    private static UrlValidator DEFAULT_URL_VALIDATOR;

    static {
        native0.Loader.registerNativesForClass(8, UrlValidator.class);
        native0_special_clinit18();
    }

    private final long options;
    private final Set<String> allowedSchemes;
    private final RegexValidator authorityValidator;
    private final DomainValidator domainValidator;

    /** Makes a validator of http, https and ftp URLs, with no option set. */
    public UrlValidator() {
        this((String[]) null);
    }

    /**
     * Makes a validator of URLs of the given schemes, with no option set.
     *
     * @param schemes the schemes allowed, in any case; null for http, https and ftp
     * @throws IllegalArgumentException if a scheme is null or empty
     */
    public UrlValidator(String[] schemes) {
        this(schemes, 0L);
    }

    /**
     * Makes a validator of http, https and ftp URLs under the given options.
     *
     * @param options the sum of the option constants wanted, such as
     *     {@link #FRAGMENTS_FORBIDDEN}; 0 for none
     */
    public UrlValidator(long options) {
        this(null, null, options);
    }

    /**
     * Makes a validator of URLs of the given schemes under the given options.
     *
     * @param schemes the schemes allowed, in any case; null for http, https and
     *     ftp; ignored under {@link #SCHEMES_UNCHECKED}
     * @param options the sum of the option constants wanted; 0 for none
     * @throws IllegalArgumentException if a scheme is null or empty
     */
    public UrlValidator(String[] schemes, long options) {
        this(schemes, null, options);
    }

    /**
     * Makes a validator of http, https and ftp URLs under the given options
     * that accepts, beside the host names and addresses it knows, the
     * authorities that {@code authorityValidator} accepts.
     *
     * @param authorityValidator the extra authorities allowed; null for none
     * @param options the sum of the option constants wanted; 0 for none
     */
    public UrlValidator(RegexValidator authorityValidator, long options) {
        this(null, authorityValidator, options);
    }

    /**
     * Makes a validator of URLs of the given schemes under the given options
     * that accepts, beside the host names and addresses it knows, the
     * authorities that {@code authorityValidator} accepts.
     *
     * @param schemes the schemes allowed, in any case; null for http, https and
     *     ftp; ignored under {@link #SCHEMES_UNCHECKED}
     * @param authorityValidator the extra authorities allowed; null for none
     * @param options the sum of the option constants wanted; 0 for none
     * @throws IllegalArgumentException if a scheme is null or empty
     */
    public UrlValidator(String[] schemes, RegexValidator authorityValidator, long options) {
        this(schemes, authorityValidator, options, DomainValidator.getInstance());
    }

    /**
     * As {@link #UrlValidator(String[], RegexValidator, long)}, with host
     * names judged by {@code domainValidator}, for example one with local
     * names allowed or top-level domains of its own.
     *
     * @param schemes the schemes allowed, in any case; null for http, https and
     *     ftp; ignored under {@link #SCHEMES_UNCHECKED}
     * @param authorityValidator the extra authorities allowed; null for none
     * @param options the sum of the option constants wanted; 0 for none
     * @param domainValidator the validator of host names
     * @throws IllegalArgumentException if a scheme is null or empty, or
     *     {@code domainValidator} is null
     */
    public UrlValidator(String[] schemes, RegexValidator authorityValidator, long options,
            DomainValidator domainValidator) {
        if (domainValidator == null) {
            throw new IllegalArgumentException("DomainValidator must not be null");
        }
        this.options = options;
        if (isOn(SCHEMES_UNCHECKED, options)) {
            this.allowedSchemes = Collections.emptySet();
        } else {
            if (schemes == null) {
                schemes = DEFAULT_SCHEMES;
            }
            Set<String> lowerCased = new HashSet<>(schemes.length * 2);
            for (int i = 0; i < schemes.length; i++) {
                String scheme = schemes[i];
                if (scheme == null || scheme.isEmpty()) {
                    throw new IllegalArgumentException("Scheme " + i + " must not be null or empty");
                }
                // The checks look schemes up lower-cased under the same locale.
                lowerCased.add(scheme.toLowerCase(Locale.ENGLISH));
            }
            this.allowedSchemes = Collections.unmodifiableSet(lowerCased);
        }
        this.authorityValidator = authorityValidator;
        this.domainValidator = domainValidator;
    }

    /**
     * Returns the shared validator of http, https and ftp URLs with no option set.
     *
     * @return the shared instance, as made by {@code new UrlValidator()}
     */
    public static native UrlValidator getInstance();

    /**
     * Decides whether the value is a valid absolute URL: {@link java.net.URI}
     * must parse it, and its scheme, authority, path, query and fragment must
     * pass the checks below (a "file" URL may have no authority).
     *
     * @param value the text to check; null is not valid
     * @return true if it is a valid URL under this validator's schemes and options
     */
    public native boolean isValid(String value);

    /**
     * Decides whether the scheme is valid: a letter, then letters, digits,
     * '+', '-' and '.', and one of the allowed schemes unless
     * {@link #SCHEMES_UNCHECKED} is set.
     *
     * @param scheme the scheme, without its ':'; null is not valid
     * @return true if it is valid
     */
    protected native boolean isValidScheme(String scheme);

    /**
     * Decides whether the authority is valid: one the authority validator
     * given at construction accepts, or a host name the domain validator
     * accepts (optionally after user information and an '@'), an IPv4
     * address or a bracketed IPv6 address, then an optional port from 0 to
     * 65535, and nothing else.
     *
     * @param authority the authority, as it stands in the URL; null is not valid
     * @return true if it is valid
     */
    protected native boolean isValidAuthority(String authority);

    /**
     * Decides whether the path is valid: its characters are allowed, it does
     * not climb above the root with "..", and it holds no "//" unless
     * {@link #DOUBLE_SLASHES_ALLOWED} is set.
     *
     * @param path the path, as it stands in the URL; null is not valid
     * @return true if it is valid
     */
    protected native boolean isValidPath(String path);

    /**
     * Decides whether the query is valid: absent, or without white space.
     *
     * @param query the query, as it stands in the URL; null when absent
     * @return true if it is valid
     */
    protected native boolean isValidQuery(String query);

    /**
     * Decides whether the fragment is valid: absent, or allowed because
     * {@link #FRAGMENTS_FORBIDDEN} is not set.
     *
     * @param fragment the fragment, as it stands in the URL; null when absent
     * @return true if it is valid
     */
    protected native boolean isValidFragment(String fragment);

    /**
     * Counts the places, overlapping ones included, at which {@code token}
     * occurs in {@code target}.
     *
     * @param token the text to look for
     * @param target the text to search
     * @return the number of occurrences
     * @throws IllegalArgumentException if {@code token} is empty
     * @throws NullPointerException if {@code token} or {@code target} is null
     */
    protected native int countToken(String token, String target);

    private native boolean isOn(long flag);

    private static native boolean isOn(long flag, long options);

    // Private: the checks call it non-virtually, so a subclass cannot change it.
    private native boolean isOff(long flag);

    private static native void native0_special_clinit18();
}
