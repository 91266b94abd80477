import java.util.concurrent.atomic.AtomicInteger;

/** Delegates to its parent and counts loadClass calls; slow, so that racing callers overlap. */
public class CountingLoader extends ClassLoader {
    public final AtomicInteger loads = new AtomicInteger();

    public CountingLoader(ClassLoader parent) {
        super(parent);
    }

    @Override
    public Class<?> loadClass(String name) throws ClassNotFoundException {
        loads.incrementAndGet();
        try {
            Thread.sleep(100);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        return super.loadClass(name);
    }
}
