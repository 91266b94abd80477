package org.vornix.kelvari.validator.hardening;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.ref.WeakReference;
import org.junit.jupiter.api.Test;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * A subclass defined by a loader that substitutes platform classes must not
 * change what the natives resolve, for itself or for anyone after it. Runs
 * in a JVM of its own, so the hostile instance is the first caller.
 */
class HostileLoaderTest {
    private static final Object[][] CASES = {
        {"http://example.com/", true},
        {"https://www.example.com:8080/a/b?c=d#e", true},
        {"http://[::1]:80/", true},
        {"http://192.168.0.1/index.html", true},
        {"http://exa mple.com/", false},
        {"http://example.com:99999/", false},
        {"notaurl", false},
    };

    private static void assertVerdicts(UrlValidator validator, String who) {
        for (Object[] c : CASES) assertEquals(c[1], validator.isValid((String) c[0]), who + ": " + c[0]);
    }

    private static UrlValidator hostile(ClassLoader loader) throws Exception {
        UrlValidator hostile = (UrlValidator) loader.loadClass(SubstitutingLoader.HOSTILE)
                .getConstructor().newInstance();
        assertEquals(loader, hostile.getClass().getClassLoader());
        return hostile;
    }

    @Test
    void substitutedPlatformClassesChangeNothing() throws Exception {
        // Matcher alone first: its identifiers used on a real Matcher would crash.
        SubstitutingLoader matcherOnly = new SubstitutingLoader(false);
        assertVerdicts(hostile(matcherOnly), "subclass with a look-alike Matcher");
        SubstitutingLoader loader = new SubstitutingLoader(true);
        assertVerdicts(hostile(loader), "subclass with look-alike URI and Matcher");
        assertVerdicts(new UrlValidator(), "plain instance afterwards");

        WeakReference<ClassLoader> collected = new WeakReference<>(loader);
        loader = null;
        matcherOnly = null;
        for (int i = 0; i < 50 && collected.get() != null; i++) {
            System.gc();
            Thread.sleep(20);
        }
        assertTrue(collected.get() == null, "the hostile loader was never collected");
        assertVerdicts(new UrlValidator(), "plain instance after the loader is gone");
    }
}
