package org.vornix.kelvari.validator.hardening;

import org.vornix.kelvari.validator.routines.UrlValidator;

/** A plain subclass; what matters is the loader that defines it. */
public class HostileUrlValidator extends UrlValidator {
    public HostileUrlValidator() {
        super();
    }
}
