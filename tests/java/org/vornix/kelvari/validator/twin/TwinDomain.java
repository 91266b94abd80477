package org.vornix.kelvari.validator.twin;

import static org.vornix.kelvari.validator.twin.Sites.length;
import static org.vornix.kelvari.validator.twin.Sites.nonNull;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.net.IDN;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.EnumMap;
import java.util.Locale;
import java.util.Map;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.RegexValidator;

/**
 * DomainValidator's methods in plain Java. The instance methods work over the
 * fields of a given instance (its patterns, allowLocal and override arrays);
 * the class-level state (the four tables from the label lists, the six
 * class-level override arrays and inUse) is the twin's own, kept as the
 * class keeps it.
 */
public final class TwinDomain {
    private static final int MAX_LENGTH = 253;
    private static final String[] INFRASTRUCTURE = {"arpa"};
    private static final String[] LOCAL = {"localdomain", "localhost"};
    /** Whether the platform's IDN.toASCII keeps a trailing dot by itself. */
    public static final boolean PLATFORM_KEEPS_TRAILING_DOT = IDN.toASCII("a.").equals("a.");

    private static boolean idnKeepsTrailingDot = PLATFORM_KEEPS_TRAILING_DOT;

    private static String[] generic;
    private static String[] countryCode;
    private static final Map<ArrayType, String[]> overrides = new EnumMap<>(ArrayType.class);
    private static boolean inUse;

    private TwinDomain() {}

    /** Loads the tables from the label lists in the source tree and resets the class-level state. */
    public static void load(Path sourceRoot) {
        generic = readLabels(sourceRoot.resolve("routines/domain/tld-generic.txt"));
        countryCode = readLabels(sourceRoot.resolve("routines/domain/tld-country-code.txt"));
        for (ArrayType type : new ArrayType[] {ArrayType.COUNTRY_CODE_MINUS, ArrayType.COUNTRY_CODE_PLUS,
                ArrayType.GENERIC_MINUS, ArrayType.GENERIC_PLUS, ArrayType.LOCAL_MINUS, ArrayType.LOCAL_PLUS}) {
            overrides.put(type, new String[0]);
        }
        inUse = false;
    }

    private static String[] readLabels(Path file) {
        try {
            return Files.readAllLines(file, StandardCharsets.UTF_8).stream()
                    .map(String::trim).filter(s -> !s.isEmpty()).toArray(String[]::new);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** Follows the class's probe result when a test changes it. */
    public static void idnKeepsTrailingDot(boolean keeps) {
        idnKeepsTrailingDot = keeps;
    }

    public static String[] genericTlds() {
        return generic.clone();
    }

    public static String[] countryCodeTlds() {
        return countryCode.clone();
    }

    // ---- checks -----------------------------------------------------------------

    // The ASCII form of a name, or null for a null name or one too long.
    private static String bounded(String domain) {
        if (domain == null) {
            return null;
        }
        String ascii = unicodeToASCII(domain);
        return ascii.length() > MAX_LENGTH ? null : ascii;
    }

    private static String[] domainGroups(DomainValidator self, String ascii, int line) {
        RegexValidator domainRegex = Reflect.get(self, "domainRegex");
        return TwinRegex.callMatch(nonNull(domainRegex, "INVOKEVIRTUAL Object npe", line), ascii);
    }

    private static boolean isHostName(DomainValidator self, String ascii, int line) {
        RegexValidator hostnameRegex = Reflect.get(self, "hostnameRegex");
        return TwinRegex.callIsValid(nonNull(hostnameRegex, "INVOKEVIRTUAL Boolean npe", line), ascii);
    }

    public static boolean isValid(DomainValidator self, String domain) {
        String ascii = bounded(domain);
        if (ascii == null) {
            return false;
        }
        String[] groups = domainGroups(self, ascii, 284);
        if (groups != null && groups.length > 0) {
            return callIsValidTld(self, groups[0]);
        }
        return Reflect.<Boolean>get(self, "allowLocal") && isHostName(self, ascii, 288);
    }

    public static boolean isValidDomainSyntax(DomainValidator self, String domain) {
        String ascii = bounded(domain);
        if (ascii == null) {
            return false;
        }
        String[] groups = domainGroups(self, ascii, 305);
        return groups != null && groups.length > 0 || isHostName(self, ascii, 306);
    }

    public static boolean isValidTld(DomainValidator self, String tld) {
        if (Reflect.<Boolean>get(self, "allowLocal") && callIsValidLocalTld(self, tld)) {
            return true;
        }
        return callIsValidInfrastructureTld(self, tld) || callIsValidGenericTld(self, tld)
                || callIsValidCountryCodeTld(self, tld);
    }

    private static String key(DomainValidator self, String label, int line) {
        String ascii = unicodeToASCII(label);
        return chompLeadingDot(self, nonNull(ascii, "INVOKEVIRTUAL Object npe", line).toLowerCase(Locale.ENGLISH));
    }

    public static boolean isValidInfrastructureTld(DomainValidator self, String tld) {
        return arrayContains(INFRASTRUCTURE, key(self, tld, 338));
    }

    private static boolean inCategory(DomainValidator self, String tld, String[] table, String plus, String minus,
            int line) {
        String key = key(self, tld, line);
        if (!arrayContains(table, key) && !arrayContains(Reflect.get(self, plus), key)) {
            return false;
        }
        return !arrayContains(Reflect.get(self, minus), key);
    }

    public static boolean isValidGenericTld(DomainValidator self, String tld) {
        return inCategory(self, tld, generic, "mygenericTLDsPlus", "mygenericTLDsMinus", 350);
    }

    public static boolean isValidCountryCodeTld(DomainValidator self, String tld) {
        return inCategory(self, tld, countryCode, "mycountryCodeTLDsPlus", "mycountryCodeTLDsMinus", 363);
    }

    public static boolean isValidLocalTld(DomainValidator self, String tld) {
        return inCategory(self, tld, LOCAL, "mylocalTLDsPlus", "mylocalTLDsMinus", 376);
    }

    // ---- the calls made virtually --------------------------------------------------
    // To the twin's own method, or, under Dispatch.toInstances, to the instance's.

    static boolean callIsValid(DomainValidator self, String domain) {
        return Dispatch.toInstances() ? self.isValid(domain) : isValid(self, domain);
    }

    private static boolean callIsValidTld(DomainValidator self, String tld) {
        return Dispatch.toInstances() ? self.isValidTld(tld) : isValidTld(self, tld);
    }

    private static boolean callIsValidLocalTld(DomainValidator self, String tld) {
        return Dispatch.toInstances() ? self.isValidLocalTld(tld) : isValidLocalTld(self, tld);
    }

    private static boolean callIsValidInfrastructureTld(DomainValidator self, String tld) {
        return Dispatch.toInstances() ? self.isValidInfrastructureTld(tld) : isValidInfrastructureTld(self, tld);
    }

    private static boolean callIsValidGenericTld(DomainValidator self, String tld) {
        return Dispatch.toInstances() ? self.isValidGenericTld(tld) : isValidGenericTld(self, tld);
    }

    private static boolean callIsValidCountryCodeTld(DomainValidator self, String tld) {
        return Dispatch.toInstances() ? self.isValidCountryCodeTld(tld) : isValidCountryCodeTld(self, tld);
    }

    // ---- private and static: no subclass changes these ------------------------------

    public static String chompLeadingDot(DomainValidator self, String str) {
        if (nonNull(str, "INVOKEVIRTUAL Boolean npe", 392).startsWith(".")) {
            return str.substring(1);
        }
        return str;
    }

    public static String unicodeToASCII(String input) {
        if (isOnlyASCII(input)) {
            return input;
        }
        try {
            String ascii = IDN.toASCII(input);
            if (idnKeepsTrailingDot) {
                return ascii;
            }
            int length = input.length();
            if (length == 0) {
                return input;
            }
            char last = input.charAt(length - 1);
            switch (last) {
                case '\u002E':
                case '\u3002':
                case '\uFF0E':
                case '\uFF61':
                    return ascii + ".";
                default:
                    return ascii;
            }
        } catch (IllegalArgumentException e) {
            return input;
        }
    }

    public static boolean isOnlyASCII(String input) {
        if (input == null) {
            return true;
        }
        for (int i = 0; i < input.length(); i++) {
            if (input.charAt(i) > 0x7F) {
                return false;
            }
        }
        return true;
    }

    public static boolean arrayContains(String[] sortedArray, String key) {
        return Arrays.binarySearch(sortedArray, key) >= 0;
    }

    // ---- instances and overrides --------------------------------------------------

    /** The case number the class's switch map gives each constant. */
    private static int caseOf(ArrayType type, int line) {
        switch (nonNull(type, "INVOKEVIRTUAL Int npe", line).name()) {
            case "COUNTRY_CODE_MINUS": return 1;
            case "COUNTRY_CODE_PLUS": return 2;
            case "GENERIC_MINUS": return 3;
            case "GENERIC_PLUS": return 4;
            case "LOCAL_MINUS": return 5;
            case "LOCAL_PLUS": return 6;
            case "COUNTRY_CODE_RO": return 7;
            case "GENERIC_RO": return 8;
            case "INFRASTRUCTURE_RO": return 9;
            case "LOCAL_RO": return 10;
            default: return 0;
        }
    }

    public static boolean inUse() {
        return inUse;
    }

    /** What getInstance() and getInstance(boolean) return: the holder's shared instances. */
    public static DomainValidator getInstance(boolean allowLocal) {
        inUse = true;
        Class<?> holder = nested("LazyHolder");
        return Reflect.getStatic(holder, allowLocal ? "DOMAIN_VALIDATOR_WITH_LOCAL" : "DOMAIN_VALIDATOR");
    }

    private static Class<?> nested(String name) {
        try {
            return Class.forName(DomainValidator.class.getName() + "$" + name);
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The factory that takes a list marks the tables in use as the others do. */
    public static void markInUse() {
        inUse = true;
    }

    public static boolean isAllowLocal(DomainValidator self) {
        return Reflect.get(self, "allowLocal");
    }

    public static void updateTLDOverride(ArrayType table, String[] tlds) {
        if (inUse) {
            throw new IllegalStateException("Can only invoke this method before calling getInstance");
        }
        String[] copy = new String[length(tlds, 2122)];
        for (int i = 0; i < length(tlds, 2124); i++) {
            copy[i] = nonNull(tlds[i], "INVOKEVIRTUAL Object npe", 2125).toLowerCase(Locale.ENGLISH);
        }
        Arrays.sort(copy);
        int kind = caseOf(table, 2128);
        if (kind >= 1 && kind <= 6) {
            overrides.put(table, copy);
        } else if (kind >= 7 && kind <= 10) {
            throw new IllegalArgumentException("Cannot update the table: " + table);
        } else {
            throw new IllegalArgumentException("Unexpected enum value: " + table);
        }
    }

    public static String[] getTLDEntries(ArrayType table) {
        String[] array;
        switch (caseOf(table, 2166)) {
            case 1: case 2: case 3: case 4: case 5: case 6:
                array = overrides.get(table);
                break;
            case 7: array = countryCode; break;
            case 8: array = generic; break;
            case 9: array = INFRASTRUCTURE; break;
            case 10: array = LOCAL; break;
            default: throw new IllegalArgumentException("Unexpected enum value: " + table);
        }
        return Arrays.copyOf(array, array.length);
    }

    public static String[] getOverrides(DomainValidator self, ArrayType table) {
        String field;
        switch (caseOf(table, 2212)) {
            case 1: field = "mycountryCodeTLDsMinus"; break;
            case 2: field = "mycountryCodeTLDsPlus"; break;
            case 3: field = "mygenericTLDsMinus"; break;
            case 4: field = "mygenericTLDsPlus"; break;
            case 5: field = "mylocalTLDsMinus"; break;
            case 6: field = "mylocalTLDsPlus"; break;
            default: throw new IllegalArgumentException("Unexpected enum value: " + table);
        }
        String[] array = Reflect.get(self, field);
        return Arrays.copyOf(array, length(array, 2234));
    }

    // ---- ArrayType ------------------------------------------------------------

    private static final String[] CONSTANTS = {
        "GENERIC_PLUS", "GENERIC_MINUS", "COUNTRY_CODE_PLUS", "COUNTRY_CODE_MINUS", "GENERIC_RO",
        "COUNTRY_CODE_RO", "INFRASTRUCTURE_RO", "LOCAL_RO", "LOCAL_PLUS", "LOCAL_MINUS",
    };

    /** The constants in declaration order, read from their static fields. */
    public static ArrayType[] values() {
        ArrayType[] values = new ArrayType[CONSTANTS.length];
        for (int i = 0; i < CONSTANTS.length; i++) {
            values[i] = Reflect.getStatic(ArrayType.class, CONSTANTS[i]);
        }
        return values;
    }

    public static ArrayType valueOf(String name) {
        for (int i = 0; i < CONSTANTS.length; i++) {
            if (CONSTANTS[i].equals(name)) {
                return Reflect.getStatic(ArrayType.class, CONSTANTS[i]);
            }
        }
        if (name == null) {
            throw new NullPointerException("Name is null");
        }
        throw new IllegalArgumentException("No enum constant " + ArrayType.class.getCanonicalName() + "." + name);
    }
}
