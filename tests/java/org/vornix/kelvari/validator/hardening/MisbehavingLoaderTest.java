package org.vornix.kelvari.validator.hardening;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.Test;

/**
 * The library jar loaded by a loader that misbehaves when the natives
 * resolve java.net.URI: a Java error, never a hang or a silent answer.
 */
class MisbehavingLoaderTest {
    private static final String URL_VALIDATOR = "org.vornix.kelvari.validator.routines.UrlValidator";
    private static final String URL = "http://example.com/";

    /** Runs the call on a thread of its own, so that a hang fails the test instead of the build. */
    private static Object outcome(JarLoader loader) throws InterruptedException {
        AtomicReference<Object> result = new AtomicReference<>();
        Thread caller = new Thread(() -> {
            try {
                result.set(loader.call(URL_VALIDATOR, "isValid", URL));
            } catch (Throwable t) {
                result.set(t);
            }
        });
        caller.setDaemon(true);
        caller.start();
        caller.join(30_000);
        assertFalse(caller.isAlive(), "isValid hangs");
        return result.get();
    }

    private static boolean causedBy(Throwable t, Class<? extends Throwable> type) {
        for (; t != null; t = t.getCause()) if (type.isInstance(t)) return true;
        return false;
    }

    @SuppressWarnings("unchecked")
    private static <T extends Throwable> RuntimeException sneakyThrow(Throwable t) throws T {
        throw (T) t;
    }

    @Test
    void loaderAnsweringNullGivesNoClassDefFoundError() throws Exception {
        try (JarLoader loader = new JarLoader((l, name) -> name.equals("java.net.URI") ? null : JarLoader.PASS)) {
            NoClassDefFoundError e = assertInstanceOf(NoClassDefFoundError.class, outcome(loader));
            assertEquals("java/net/URI", e.getMessage().replace('.', '/'));
        }
    }

    @Test
    void loaderCallingBackAndRecoveringGetsAResult() throws Throwable {
        AtomicReference<Object> inner = new AtomicReference<>();
        JarLoader.Hook hook = (l, name) -> {
            if (!name.equals("java.net.URI") || inner.get() != null) return JarLoader.PASS;
            inner.set("calling");
            try {
                inner.set(l.call(URL_VALIDATOR, "isValid", URL));
            } catch (Throwable t) {
                inner.set(t);
            }
            return l.passThrough(name);
        };
        try (JarLoader loader = new JarLoader(hook)) {
            assertEquals(true, outcome(loader));
            assertNotNull(inner.get());
            assertInstanceOf(ClassCircularityError.class, inner.get(), String.valueOf(inner.get()));
            assertEquals(true, loader.call(URL_VALIDATOR, "isValid", URL), "resolved once it is known");
        }
    }

    @Test
    void loaderCallingBackAndFailingGivesTheCircularity() throws Exception {
        JarLoader.Hook hook = (l, name) -> {
            if (!name.equals("java.net.URI")) return JarLoader.PASS;
            try {
                l.call(URL_VALIDATOR, "isValid", URL);
            } catch (Throwable t) {
                throw MisbehavingLoaderTest.<RuntimeException>sneakyThrow(t);
            }
            return l.passThrough(name);
        };
        try (JarLoader loader = new JarLoader(hook)) {
            Object outcome = outcome(loader);
            assertInstanceOf(LinkageError.class, outcome, String.valueOf(outcome));
            assertTrue(causedBy((Throwable) outcome, ClassCircularityError.class), String.valueOf(outcome));
        }
    }
}
