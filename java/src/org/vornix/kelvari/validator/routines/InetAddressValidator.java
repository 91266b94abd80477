package org.vornix.kelvari.validator.routines;

/**
 * Validates textual IPv4 addresses (dotted decimal) and IPv6 addresses
 * (hexadecimal groups with optional "::" compression, embedded IPv4 tail,
 * "%" zone and "/" prefix length).
 */
public class InetAddressValidator {
    static {
        native0.Loader.registerNativesForClass(6, InetAddressValidator.class);
        native0_special_clinit5();
    }

    // Four dot-separated groups of one to three decimal digits; the numeric
    // checks are left to isValidInet4Address.
    private static final String IPV4_REGEX = "^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$";

    /** The shared instance; set by the static initialiser. */
    private static InetAddressValidator VALIDATOR;

    private final RegexValidator ipv4Validator;

    /** A new validator; {@link #getInstance()} gives the shared one. */
    public InetAddressValidator() {
        ipv4Validator = new RegexValidator(IPV4_REGEX);
    }

    /** The shared instance. */
    public static native InetAddressValidator getInstance();

    /** Whether the text is a valid IPv4 or IPv6 address. */
    public native boolean isValid(String inetAddress);

    /** Whether the text is a valid dotted-decimal IPv4 address. */
    public native boolean isValidInet4Address(String inet4Address);

    /** Whether the text is a valid IPv6 address, with optional zone and prefix length. */
    public native boolean isValidInet6Address(String inet6Address);

    private static native void native0_special_clinit5();
}
