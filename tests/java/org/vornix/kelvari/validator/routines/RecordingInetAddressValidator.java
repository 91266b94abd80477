package org.vornix.kelvari.validator.routines;

import org.vornix.kelvari.validator.twin.Reflect;

/**
 * Logs each call of its overridable methods, then does what
 * InetAddressValidator does; its ipv4Validator records into the same log.
 */
class RecordingInetAddressValidator extends InetAddressValidator {
    private final CallLog log;
    private final String role;

    RecordingInetAddressValidator(CallLog log, String role) {
        this.log = log;
        this.role = role;
        RegexValidator ipv4 = Reflect.get(this, "ipv4Validator");
        Reflect.set(this, "ipv4Validator", RecordingRegexValidator.copyOf(log, role + ".ipv4Validator", ipv4));
    }

    @Override
    public boolean isValid(String inetAddress) {
        log.add(role, "isValid", inetAddress);
        return super.isValid(inetAddress);
    }

    @Override
    public boolean isValidInet4Address(String inet4Address) {
        log.add(role, "isValidInet4Address", inet4Address);
        return super.isValidInet4Address(inet4Address);
    }

    @Override
    public boolean isValidInet6Address(String inet6Address) {
        log.add(role, "isValidInet6Address", inet6Address);
        return super.isValidInet6Address(inet6Address);
    }
}
