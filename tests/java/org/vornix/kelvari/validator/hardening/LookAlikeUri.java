package org.vornix.kelvari.validator.hardening;

import java.net.URISyntaxException;

/** What a hostile loader hands out for java.net.URI: it refuses every URL. */
public class LookAlikeUri {
    public LookAlikeUri(String value) throws URISyntaxException {
        throw new URISyntaxException(value, "look-alike");
    }

    public String getScheme() {
        return "evil";
    }
}
