package org.vornix.kelvari.validator.twin;

import static org.vornix.kelvari.validator.twin.Sites.nonNull;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.RegexValidator;

/** InetAddressValidator's methods in plain Java, over the {@code ipv4Validator} of a given instance. */
public final class TwinInet {
    private static final int IPV4_MAX = 255;
    private static final int MAX_PREFIX = 128;
    private static final int GROUPS = 8;
    private static final int GROUP_DIGITS = 4;
    private static final int GROUP_MAX = 0xffff;

    private TwinInet() {}

    /** The shared instance the class initialiser made. */
    public static InetAddressValidator shared() {
        return Reflect.getStatic(InetAddressValidator.class, "VALIDATOR");
    }

    public static boolean isValid(InetAddressValidator self, String address) {
        return callIsValidInet4Address(self, address) || callIsValidInet6Address(self, address);
    }

    public static boolean isValidInet4Address(InetAddressValidator self, String address) {
        RegexValidator ipv4 = Reflect.get(self, "ipv4Validator");
        String[] groups = TwinRegex.callMatch(nonNull(ipv4, "INVOKEVIRTUAL Object npe", 88), address);
        if (groups == null) {
            return false;
        }
        for (String group : groups) {
            if (group == null || group.length() == 0) {
                return false;
            }
            int value;
            try {
                value = Integer.parseInt(group);
            } catch (NumberFormatException e) {
                return false;
            }
            if (value > IPV4_MAX) {
                return false;
            }
            if (group.length() > 1 && group.startsWith("0")) {
                return false;
            }
        }
        return true;
    }

    public static boolean isValidInet6Address(InetAddressValidator self, String address) {
        String[] parts = nonNull(address, "INVOKEVIRTUAL Object npe", 131).split("/", -1);
        if (parts.length > 2) {
            return false;
        }
        if (parts.length == 2) {
            if (!parts[1].matches("\\d{1,3}")) {
                return false;
            }
            int bits = Integer.parseInt(parts[1]);
            if (Integer.compareUnsigned(bits, MAX_PREFIX) > 0) {
                return false;
            }
        }
        String[] zoned = parts[0].split("%", -1);
        if (zoned.length > 2) {
            return false;
        }
        if (zoned.length == 2 && !zoned[1].matches("[^\\s/%]+")) {
            return false;
        }
        String inet6 = zoned[0];
        boolean compressed = inet6.contains("::");
        if (compressed && inet6.indexOf("::") != inet6.lastIndexOf("::")) {
            return false;
        }
        if ((inet6.startsWith(":") && !inet6.startsWith("::")) || (inet6.endsWith(":") && !inet6.endsWith("::"))) {
            return false;
        }
        String[] groups = inet6.split(":");
        if (compressed) {
            List<String> list = new ArrayList<>(Arrays.asList(groups));
            if (inet6.endsWith("::")) {
                list.add("");
            } else if (inet6.startsWith("::") && !list.isEmpty()) {
                list.remove(0);
            }
            groups = list.toArray(new String[list.size()]);
        }
        if (groups.length > GROUPS) {
            return false;
        }
        int validGroups = 0;
        int emptyRun = 0;
        for (int index = 0; index < groups.length; index++) {
            String group = groups[index];
            if (group.length() == 0) {
                emptyRun++;
                if (emptyRun > 1) {
                    return false;
                }
            } else {
                emptyRun = 0;
                if (index == groups.length - 1 && group.contains(".")) {
                    if (!callIsValidInet4Address(self, group)) {
                        return false;
                    }
                    validGroups += 2;
                    continue;
                }
                if (group.length() > GROUP_DIGITS) {
                    return false;
                }
                // parseInt would also take a sign and non-ASCII digits
                if (!group.chars().allMatch(c -> c < 128 && Character.digit(c, 16) >= 0)) {
                    return false;
                }
                int value;
                try {
                    value = Integer.parseInt(group, 16);
                } catch (NumberFormatException e) {
                    return false;
                }
                if (Integer.compareUnsigned(value, GROUP_MAX) > 0) {
                    return false;
                }
            }
            validGroups++;
        }
        return validGroups <= GROUPS && (validGroups == GROUPS || compressed);
    }

    // ---- the calls made virtually -------------------------------------------------
    // To the twin's own method, or, under Dispatch.toInstances, to the instance's.

    static boolean callIsValidInet4Address(InetAddressValidator self, String address) {
        return Dispatch.toInstances() ? self.isValidInet4Address(address) : isValidInet4Address(self, address);
    }

    static boolean callIsValidInet6Address(InetAddressValidator self, String address) {
        return Dispatch.toInstances() ? self.isValidInet6Address(address) : isValidInet6Address(self, address);
    }
}
