package org.vornix.kelvari.validator.routines;

import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Objects;

/**
 * Validates domain names and their top-level domains against the IANA root zone.
 *
 * <p>A name is valid when it has the syntax of a dotted domain name and its last
 * label is a known top-level domain of one of four categories: infrastructure
 * ("arpa"), generic, country code, or local ("localhost", "localdomain"; only
 * for a validator that allows local names, which also accepts single-label host
 * names). Internationalised names are checked in their ASCII (IDNA) form.
 *
 * <p>The generic, country-code and local categories can be adjusted: for the
 * whole class with {@link #updateTLDOverride}, which works only until the first
 * {@code getInstance} call, and per validator with the {@link Item}s given to
 * {@link #getInstance(boolean, List)}.
 */
public class DomainValidator {
    static {
        native0.Loader.registerNativesForClass(5, DomainValidator.class);
        native0_special_clinit21();
    }

    // One label: 1 to 63 letters, digits and hyphens, no hyphen at either end
    // (RFC 1034, with the leading digit RFC 1123 allows).
    private static final String LABEL = "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?";
    // The top-level label starts with a letter, which keeps dotted-quad
    // addresses from passing as domain names.
    private static final String TOP_LABEL = "[A-Za-z](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?";
    // Two or more labels, the top-level one captured as group 1, then an
    // optional trailing dot (a fully qualified name).
    static final String DOMAIN_NAME_REGEX = "^(?:" + LABEL + "\\.)+(" + TOP_LABEL + ")\\.?$";
    // A single label, such as "localhost".
    static final String HOST_NAME_REGEX = "^" + LABEL + "\\.?$";

    // Set by the native static initialiser. The six override arrays start as
    // the very object of EMPTY_STRING_ARRAY; updateTLDOverride replaces them
    // with new sorted, lower-cased arrays.
    static String[] EMPTY_STRING_ARRAY;
    // The four tables are private: nothing may write them once made, so the
    // natives know each by its identity.
    private static String[] INFRASTRUCTURE_TLDS;
    private static String[] GENERIC_TLDS;
    private static String[] COUNTRY_CODE_TLDS;
    private static String[] LOCAL_TLDS;
    static boolean inUse;
    static String[] countryCodeTLDsPlus;
    static String[] genericTLDsPlus;
    static String[] countryCodeTLDsMinus;
    static String[] genericTLDsMinus;
    static String[] localTLDsMinus;
    static String[] localTLDsPlus;

    final boolean allowLocal;
    final RegexValidator domainRegex;
    final RegexValidator hostnameRegex;
    final String[] mycountryCodeTLDsMinus;
    final String[] mycountryCodeTLDsPlus;
    final String[] mygenericTLDsMinus;
    final String[] mygenericTLDsPlus;
    final String[] mylocalTLDsMinus;
    final String[] mylocalTLDsPlus;

    /** The shared instances of {@code DomainValidator$LazyHolder}. */
    DomainValidator(boolean allowLocal, DomainValidator$1 unused) {
        this(allowLocal, (List<Item>) null);
    }

    /**
     * A validator whose override arrays start from the class-level ones, each
     * replaced by the labels of the last item naming it.
     */
    DomainValidator(boolean allowLocal, List<Item> items) {
        this.allowLocal = allowLocal;
        this.domainRegex = new RegexValidator(DOMAIN_NAME_REGEX);
        this.hostnameRegex = new RegexValidator(HOST_NAME_REGEX);
        String[] ccMinus = countryCodeTLDsMinus;
        String[] ccPlus = countryCodeTLDsPlus;
        String[] genericMinus = genericTLDsMinus;
        String[] genericPlus = genericTLDsPlus;
        String[] localMinus = localTLDsMinus;
        String[] localPlus = localTLDsPlus;
        if (items != null) {
            // No switch over ArrayType here: javac would add a class of its
            // own for the switch map, and DomainValidator$1 is that class.
            for (Item item : items) {
                ArrayType type = item.type;
                if (type == ArrayType.COUNTRY_CODE_MINUS) {
                    ccMinus = item.labels;
                } else if (type == ArrayType.COUNTRY_CODE_PLUS) {
                    ccPlus = item.labels;
                } else if (type == ArrayType.GENERIC_MINUS) {
                    genericMinus = item.labels;
                } else if (type == ArrayType.GENERIC_PLUS) {
                    genericPlus = item.labels;
                } else if (type == ArrayType.LOCAL_MINUS) {
                    localMinus = item.labels;
                } else {
                    localPlus = item.labels;
                }
            }
        }
        this.mycountryCodeTLDsMinus = ccMinus;
        this.mycountryCodeTLDsPlus = ccPlus;
        this.mygenericTLDsMinus = genericMinus;
        this.mygenericTLDsPlus = genericPlus;
        this.mylocalTLDsMinus = localMinus;
        this.mylocalTLDsPlus = localPlus;
    }

    /** The shared validator that refuses local names; marks the tables in use. */
    public static synchronized native DomainValidator getInstance();

    /** The shared validator with or without local names; marks the tables in use. */
    public static synchronized native DomainValidator getInstance(boolean allowLocal);

    /** A new validator with per-instance overrides; marks the tables in use. */
    public static synchronized native DomainValidator getInstance(boolean allowLocal, List<Item> items);

    /** Whether the name is a domain name whose top-level domain is known. */
    public native boolean isValid(String domain);

    /** Whether the name has the syntax of a domain or host name; no table is consulted. */
    native boolean isValidDomainSyntax(String domain);

    /** Whether the label, with or without a leading dot, is a known top-level domain. */
    public native boolean isValidTld(String tld);

    public native boolean isValidInfrastructureTld(String iTld);

    public native boolean isValidGenericTld(String gTld);

    public native boolean isValidCountryCodeTld(String ccTld);

    public native boolean isValidLocalTld(String lTld);

    public native boolean isAllowLocal();

    private native String chompLeadingDot(String str);

    /**
     * Replaces one class-level override array by the labels, lower-cased and
     * sorted. Only before the first {@code getInstance} call.
     *
     * @throws IllegalStateException once a {@code getInstance} method has run
     * @throws IllegalArgumentException for a read-only table
     */
    public static synchronized native void updateTLDOverride(ArrayType table, String[] tlds);

    /** A copy of a class-level table or override array. */
    public static native String[] getTLDEntries(ArrayType table);

    /** A copy of one of this validator's override arrays. */
    public native String[] getOverrides(ArrayType table);

    /** The ASCII (IDNA) form of a name, or the name itself when it is ASCII or cannot be converted. */
    static native String unicodeToASCII(String input);

    static native boolean isOnlyASCII(String input);

    static native boolean arrayContains(String[] sortedArray, String key);

    private static native void native0_special_clinit21();

    /**
     * The arrays the override methods name. The build makes {@code values},
     * {@code valueOf} and the static initialiser native
     * (java/tools/NativeEnum.java).
     */
    public enum ArrayType {
        /** Additions to the generic table. */
        GENERIC_PLUS,
        /** Removals from the generic table. */
        GENERIC_MINUS,
        /** Additions to the country-code table. */
        COUNTRY_CODE_PLUS,
        /** Removals from the country-code table. */
        COUNTRY_CODE_MINUS,
        /** The generic table (read-only). */
        GENERIC_RO,
        /** The country-code table (read-only). */
        COUNTRY_CODE_RO,
        /** The infrastructure table (read-only). */
        INFRASTRUCTURE_RO,
        /** The local table (read-only). */
        LOCAL_RO,
        /** Additions to the local table. */
        LOCAL_PLUS,
        /** Removals from the local table. */
        LOCAL_MINUS
    }

    /** A per-instance override: the labels that replace one override array of a new validator. */
    public static final class Item {
        final ArrayType type;
        final String[] labels;

        /**
         * @throws IllegalArgumentException for a read-only table, whose arrays cannot be overridden
         */
        public Item(ArrayType type, String... labels) {
            Objects.requireNonNull(type, "type");
            Objects.requireNonNull(labels, "labels");
            if (type == ArrayType.COUNTRY_CODE_RO || type == ArrayType.GENERIC_RO
                    || type == ArrayType.INFRASTRUCTURE_RO || type == ArrayType.LOCAL_RO) {
                throw new IllegalArgumentException("Cannot update the table: " + type);
            }
            // The form the binary search of the checks needs.
            String[] copy = new String[labels.length];
            for (int i = 0; i < labels.length; i++) {
                copy[i] = labels[i].toLowerCase(Locale.ENGLISH);
            }
            Arrays.sort(copy);
            this.type = type;
            this.labels = copy;
        }

        public ArrayType getType() {
            return type;
        }

        /** The labels, lower-cased and sorted. */
        public String[] getLabels() {
            return labels.clone();
        }
    }

    /** Asks java.net.IDN once whether its toASCII keeps a trailing dot by itself. */
    private static final class IDNBUGHOLDER {
        static {
            native0.Loader.registerNativesForClass(3, IDNBUGHOLDER.class);
            native0_special_clinit3();
        }

        private static boolean IDN_TOASCII_PRESERVES_TRAILING_DOTS;

        private IDNBUGHOLDER() {}

        private static native boolean keepsTrailingDot();

        static native boolean access$300();

        private static native void native0_special_clinit3();
    }

    /** The two shared validators, made at the first getInstance call. */
    private static final class LazyHolder {
        static {
            native0.Loader.registerNativesForClass(4, LazyHolder.class);
            native0_special_clinit3();
        }

        private static DomainValidator DOMAIN_VALIDATOR;
        private static DomainValidator DOMAIN_VALIDATOR_WITH_LOCAL;

        private LazyHolder() {}

        static native DomainValidator access$100();

        static native DomainValidator access$200();

        private static native void native0_special_clinit3();
    }
}
