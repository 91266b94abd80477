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

    /** Makes a new validator; {@link #getInstance()} gives the shared one. */
    public InetAddressValidator() {
        ipv4Validator = new RegexValidator(IPV4_REGEX);
    }

    /**
     * Returns the shared validator, which any number of threads may use at once.
     *
     * @return the shared instance
     */
    public static native InetAddressValidator getInstance();

    /**
     * Decides whether the text is a valid IPv4 or IPv6 address.
     *
     * @param inetAddress the text to check
     * @return true if {@link #isValidInet4Address} or
     *     {@link #isValidInet6Address} accepts it
     * @throws NullPointerException if {@code inetAddress} is null
     */
    public native boolean isValid(String inetAddress);

    /**
     * Decides whether the text is a dotted-decimal IPv4 address: four decimal
     * numbers from 0 to 255, without leading zeros, separated by dots.
     *
     * @param inet4Address the text to check; null is not valid
     * @return true if it is a valid IPv4 address
     */
    public native boolean isValidInet4Address(String inet4Address);

    /**
     * Decides whether the text is an IPv6 address: eight groups of one to four
     * hexadecimal digits separated by colons, or fewer with one "::" standing
     * for the rest; the last two may be an IPv4 address; then optionally a "%" zone and a "/" prefix length from 0
     * to 128.
     *
     * @param inet6Address the text to check
     * @return true if it is a valid IPv6 address
     * @throws NullPointerException if {@code inet6Address} is null
     */
    public native boolean isValidInet6Address(String inet6Address);

    private static native void native0_special_clinit5();
}
