package org.vornix.kelvari.validator.routines;

/** Stand-in until the native UrlValidator lands: accepts absolute http(s) URLs that java.net.URI parses. */
public class UrlValidator {
    public UrlValidator() {}

    public boolean isValid(String value) {
        if (value == null) return false;
        try {
            java.net.URI uri = new java.net.URI(value);
            String scheme = uri.getScheme();
            return scheme != null && (scheme.equals("http") || scheme.equals("https")) && uri.getHost() != null;
        } catch (java.net.URISyntaxException e) {
            return false;
        }
    }
}
