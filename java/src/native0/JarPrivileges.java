package native0;

import java.security.AccessController;
import java.security.PrivilegedAction;

/**
 * Runs an action with the permissions of this jar alone, so that a security
 * manager judges the jar and not whichever caller touched a validator first.
 * From Java 24 on no security manager can be enabled and the jar carries a
 * variant of this class without {@code AccessController}.
 */
final class JarPrivileges {
    private JarPrivileges() {}

    @SuppressWarnings("removal")
    static void run(Runnable action) {
        AccessController.doPrivileged((PrivilegedAction<Void>) () -> {
            action.run();
            return null;
        });
    }
}
