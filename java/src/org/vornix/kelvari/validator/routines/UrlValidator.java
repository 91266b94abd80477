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

    /** http, https and ftp URLs, no option set. */
    public UrlValidator() {
        this((String[]) null);
    }

    /** URLs of the given schemes (null: http, https and ftp), no option set. */
    public UrlValidator(String[] schemes) {
        this(schemes, 0L);
    }

    /** http, https and ftp URLs under the given option bits. */
    public UrlValidator(long options) {
        this(null, null, options);
    }

    /** URLs of the given schemes (null: http, https and ftp) under the given option bits. */
    public UrlValidator(String[] schemes, long options) {
        this(schemes, null, options);
    }

    /**
     * http, https and ftp URLs under the given option bits; an authority that
     * {@code authorityValidator} accepts is valid without further checks.
     */
    public UrlValidator(RegexValidator authorityValidator, long options) {
        this(null, authorityValidator, options);
    }

    /**
     * URLs of the given schemes (null: http, https and ftp) under the given
     * option bits; an authority that {@code authorityValidator} (may be null)
     * accepts is valid without further checks.
     */
    public UrlValidator(String[] schemes, RegexValidator authorityValidator, long options) {
        this(schemes, authorityValidator, options, DomainValidator.getInstance());
    }

    /**
     * As {@link #UrlValidator(String[], RegexValidator, long)}, with host
     * names judged by {@code domainValidator}.
     *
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

    /** The shared instance made by {@code new UrlValidator()}. */
    public static native UrlValidator getInstance();

    /** Whether {@code value} is a valid URL under this instance's schemes and options. */
    public native boolean isValid(String value);

    protected native boolean isValidScheme(String scheme);

    protected native boolean isValidAuthority(String authority);

    protected native boolean isValidPath(String path);

    protected native boolean isValidQuery(String query);

    protected native boolean isValidFragment(String fragment);

    /** The number of places, overlapping ones included, at which {@code token} occurs in {@code target}. */
    protected native int countToken(String token, String target);

    private native boolean isOn(long flag);

    private static native boolean isOn(long flag, long options);

    // Private: the checks call it non-virtually, so a subclass cannot change it.
    private native boolean isOff(long flag);

    private static native void native0_special_clinit18();
}
