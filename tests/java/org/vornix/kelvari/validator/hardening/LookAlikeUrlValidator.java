package org.vornix.kelvari.validator.hardening;

/** Declares natives with UrlValidator's names, and nothing else of it. */
public class LookAlikeUrlValidator {
    public int[] options = new int[1];

    public native boolean isValid(String value);

    protected native boolean isValidScheme(String scheme);
}
