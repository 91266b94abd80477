package native0;

/**
 * Java 24 and later: no security manager can be enabled, so every caller
 * already has the jar's permissions and the action simply runs. Packed under
 * META-INF/versions/24 of the multi-release jar, so that nothing loaded there
 * links against {@code java.security.AccessController}.
 */
final class JarPrivileges {
    private JarPrivileges() {}

    static void run(Runnable action) {
        action.run();
    }
}
