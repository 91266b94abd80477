package org.vornix.kelvari.validator.hardening;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * An engine cancels a task by interrupting its thread, which may be inside
 * the library's first load in that class loader. The load must neither fail
 * nor swallow the interrupt: a failed static initialiser would make every
 * later use in the loader a NoClassDefFoundError for the life of the
 * executor.
 */
class InterruptedLoadTest {
    private static final String INET = "org.vornix.kelvari.validator.routines.InetAddressValidator";

    /** What a first use in a fresh copy says: its verdict, then whether the thread is still interrupted. */
    private static String firstUse(JarLoader loader) {
        try {
            Object validator = loader.loadClass(INET).getMethod("getInstance").invoke(null);
            Object verdict = validator.getClass().getMethod("isValid", String.class).invoke(validator, "192.0.2.1");
            return verdict + (Thread.currentThread().isInterrupted() ? ", interrupted" : ", not interrupted");
        } catch (ReflectiveOperationException | LinkageError e) {
            return e.toString() + (e.getCause() == null ? "" : " caused by " + e.getCause());
        }
    }

    @Test
    void aPendingInterruptNeitherFailsTheLoadNorIsLost() throws Exception {
        try (JarLoader loader = new JarLoader((l, name) -> JarLoader.PASS)) {
            String[] outcome = new String[1];
            Thread task = new Thread(() -> {
                Thread.currentThread().interrupt();
                outcome[0] = firstUse(loader);
            });
            task.start();
            task.join();
            assertEquals("true, interrupted", outcome[0]);
            assertEquals("true, not interrupted", firstUse(loader), "the loader's next user");
        }
    }

    @Test
    void interruptsAtAnyInstantOfTheLoadLeaveTheClassUsable() throws Exception {
        List<String> failures = new ArrayList<>();
        for (int attempt = 0; attempt < 30; attempt++) {
            try (JarLoader loader = new JarLoader((l, name) -> JarLoader.PASS)) {
                String[] outcome = new String[1];
                Thread task = new Thread(() -> outcome[0] = firstUse(loader));
                task.start();
                // From a later instant each time, then without pause until the load has ended.
                long from = System.nanoTime() + attempt * 100_000L;
                while (System.nanoTime() < from && task.isAlive()) Thread.onSpinWait();
                while (task.isAlive()) task.interrupt();
                task.join();
                String after = firstUse(loader);
                if (!outcome[0].startsWith("true") || !after.equals("true, not interrupted")) {
                    failures.add("attempt " + attempt + ": " + outcome[0] + "; next user: " + after);
                }
            }
        }
        assertEquals(0, failures.size(), () -> failures.size() + " of 30 failed, the first: " + failures.get(0));
    }
}
