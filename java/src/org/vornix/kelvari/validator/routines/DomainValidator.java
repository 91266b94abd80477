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

    /**
     * Returns the shared validator that refuses local names. From this call on,
     * {@link #updateTLDOverride} throws.
     *
     * @return the shared validator without local names
     */
    public static synchronized native DomainValidator getInstance();

    /**
     * Returns the shared validator with or without local names. From this call
     * on, {@link #updateTLDOverride} throws.
     *
     * @param allowLocal true to accept the local top-level domains and
     *     single-label host names such as "localhost"
     * @return the shared validator of that kind
     */
    public static synchronized native DomainValidator getInstance(boolean allowLocal);

    /**
     * Makes a validator whose override arrays start from the class-wide ones,
     * each replaced by the labels of the last item naming it. From this call
     * on, {@link #updateTLDOverride} throws.
     *
     * @param allowLocal true to accept the local top-level domains and
     *     single-label host names such as "localhost"
     * @param items the overrides; null for none
     * @return a new validator
     * @throws NullPointerException if an item is null
     */
    public static synchronized native DomainValidator getInstance(boolean allowLocal, List<Item> items);

    /**
     * Decides whether the name is a domain name whose top-level domain is
     * known: two or more labels of letters, digits and inner hyphens of up to
     * 63 characters each, at most 253 characters in all, optionally ending in a
     * dot; a validator that allows local names also accepts a single label.
     * A Unicode name is checked in its ASCII (IDNA) form.
     *
     * @param domain the name to check; null is not valid
     * @return true if it is a valid domain name
     */
    public native boolean isValid(String domain);

    /** Whether the name has the syntax of a domain or host name; no table is consulted. */
    native boolean isValidDomainSyntax(String domain);

    /**
     * Decides whether the label is a known top-level domain of any category
     * (the local one only for a validator that allows local names), under
     * this validator's overrides.
     *
     * @param tld the label, with or without a leading dot; in Unicode or ASCII form
     * @return true if it is a known top-level domain
     * @throws NullPointerException if {@code tld} is null
     */
    public native boolean isValidTld(String tld);

    /**
     * Decides whether the label is an infrastructure top-level domain ("arpa").
     *
     * @param iTld the label, with or without a leading dot; in Unicode or ASCII form
     * @return true if it is one
     * @throws NullPointerException if {@code iTld} is null
     */
    public native boolean isValidInfrastructureTld(String iTld);

    /**
     * Decides whether the label is a generic top-level domain, counting this
     * validator's additions and removals.
     *
     * @param gTld the label, with or without a leading dot; in Unicode or ASCII form
     * @return true if it is one
     * @throws NullPointerException if {@code gTld} is null
     */
    public native boolean isValidGenericTld(String gTld);

    /**
     * Decides whether the label is a country-code top-level domain, counting
     * this validator's additions and removals.
     *
     * @param ccTld the label, with or without a leading dot; in Unicode or ASCII form
     * @return true if it is one
     * @throws NullPointerException if {@code ccTld} is null
     */
    public native boolean isValidCountryCodeTld(String ccTld);

    /**
     * Decides whether the label is a local top-level domain ("localhost",
     * "localdomain"), counting this validator's additions and removals; the
     * answer does not depend on whether the validator allows local names.
     *
     * @param lTld the label, with or without a leading dot; in Unicode or ASCII form
     * @return true if it is one
     * @throws NullPointerException if {@code lTld} is null
     */
    public native boolean isValidLocalTld(String lTld);

    /**
     * Tells whether this validator accepts local names.
     *
     * @return true if it accepts the local top-level domains and single-label host names
     */
    public native boolean isAllowLocal();

    private native String chompLeadingDot(String str);

    /**
     * Replaces one class-wide override array by the labels, lower-cased and
     * sorted. Validators made afterwards start from it; it works only before
     * the first {@code getInstance} call.
     *
     * @param table the override array to replace: one of the {@code _PLUS} and
     *     {@code _MINUS} constants
     * @param tlds the labels
     * @throws IllegalStateException once a {@code getInstance} method has run
     * @throws IllegalArgumentException if {@code table} is a read-only table
     * @throws NullPointerException if {@code table}, {@code tlds} or a label is null
     */
    public static synchronized native void updateTLDOverride(ArrayType table, String[] tlds);

    /**
     * Returns a copy of a class-wide table or override array.
     *
     * @param table the table ({@code _RO} constants) or class-wide override
     *     array ({@code _PLUS} and {@code _MINUS} constants)
     * @return a copy of its labels, sorted
     * @throws NullPointerException if {@code table} is null
     */
    public static native String[] getTLDEntries(ArrayType table);

    /**
     * Returns a copy of one of this validator's override arrays.
     *
     * @param table one of the {@code _PLUS} and {@code _MINUS} constants
     * @return a copy of its labels, sorted
     * @throws IllegalArgumentException if {@code table} is a read-only table
     * @throws NullPointerException if {@code table} is null
     */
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

    /**
     * A per-instance override for {@link DomainValidator#getInstance(boolean, List)}:
     * the labels that replace one override array of the new validator.
     */
    public static final class Item {
        final ArrayType type;
        final String[] labels;

        /**
         * Makes an override of one array.
         *
         * @param type the override array to replace: one of the {@code _PLUS}
         *     and {@code _MINUS} constants
         * @param labels the labels, in any case and order
         * @throws IllegalArgumentException if {@code type} is a read-only table
         * @throws NullPointerException if {@code type}, {@code labels} or a label is null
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

        /**
         * Tells which override array this item replaces.
         *
         * @return the array's constant
         */
        public ArrayType getType() {
            return type;
        }

        /**
         * Returns the labels of this override.
         *
         * @return a copy of the labels, lower-cased and sorted
         */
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
