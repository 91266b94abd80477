package org.vornix.kelvari.validator.hardening;

/** What a hostile loader hands out for java.util.regex.Matcher: same members, another class. */
public class LookAlikeMatcher {
    private Object[] padding = new Object[64];

    public boolean matches() {
        return padding.length == 0;
    }

    public String group(int group) {
        return "evil";
    }
}
