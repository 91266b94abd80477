package native0;

/** Reaches HelloWorldClient, which lives in the unnamed package, by reflection. */
final class HelloWorldClientAccess {
    private HelloWorldClientAccess() {}

    static Class<?> clientClass() {
        try {
            return Class.forName("HelloWorldClient");
        } catch (ClassNotFoundException e) {
            throw new AssertionError(e);
        }
    }

    static void main(String[] args) {
        try {
            clientClass().getMethod("main", String[].class).invoke(null, (Object) args);
        } catch (java.lang.reflect.InvocationTargetException e) {
            if (e.getCause() instanceof RuntimeException) throw (RuntimeException) e.getCause();
            throw new AssertionError(e.getCause());
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }
}
