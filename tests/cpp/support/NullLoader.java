/** A loader that answers every loadClass with null, as a broken loader may. */
public class NullLoader extends ClassLoader {
    @Override
    public Class<?> loadClass(String name) {
        return null;
    }
}
