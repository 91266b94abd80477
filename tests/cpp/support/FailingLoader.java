/** A loader whose every load fails with its own exception. */
public class FailingLoader extends ClassLoader {
    @Override
    public Class<?> loadClass(String name) throws ClassNotFoundException {
        throw new ClassNotFoundException("no class " + name + " here");
    }
}
