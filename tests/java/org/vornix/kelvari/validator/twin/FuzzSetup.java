package org.vornix.kelvari.validator.twin;

import java.util.Locale;
import org.junit.jupiter.api.extension.AfterAllCallback;
import org.junit.jupiter.api.extension.BeforeAllCallback;
import org.junit.jupiter.api.extension.ExtensionContext;

/**
 * Prepares a fuzz test class: the twin's TLD tables, and a Turkish default
 * locale for its run, since lower-casing must not follow the default locale
 * ("I" is not "i" in Turkish).
 */
public final class FuzzSetup implements BeforeAllCallback, AfterAllCallback {
    private Locale saved;

    @Override
    public void beforeAll(ExtensionContext context) {
        TwinDomain.load(FuzzSettings.sourceRoot());
        saved = Locale.getDefault();
        Locale.setDefault(new Locale("tr", "TR"));
    }

    @Override
    public void afterAll(ExtensionContext context) {
        Locale.setDefault(saved);
    }
}
