package org.vornix.kelvari.validator.hardening;

import java.net.URISyntaxException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * Loads the library jar's classes (and so its own copy of the native
 * library) apart from the application's, with a hook on every loadClass.
 */
class JarLoader extends URLClassLoader {
    /** Answers a loadClass call in place of the normal delegation, or returns {@code PASS}. */
    interface Hook {
        Object answer(JarLoader loader, String name) throws ClassNotFoundException;
    }

    static final Object PASS = new Object();

    private final Hook hook;

    JarLoader(Hook hook) {
        super(new URL[] {jarUrl()}, ClassLoader.getPlatformClassLoader());
        this.hook = hook;
    }

    static URL jarUrl() {
        try {
            return UrlValidator.class.getProtectionDomain().getCodeSource().getLocation().toURI().toURL();
        } catch (URISyntaxException | java.net.MalformedURLException e) {
            throw new AssertionError(e);
        }
    }

    static Path jarPath() {
        try {
            return Path.of(jarUrl().toURI());
        } catch (URISyntaxException e) {
            throw new AssertionError(e);
        }
    }

    Class<?> passThrough(String name) throws ClassNotFoundException {
        return super.loadClass(name, false);
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        Object answer = hook.answer(this, name);
        return answer == PASS ? super.loadClass(name, resolve) : (Class<?>) answer;
    }

    /** Calls a public method of one of this loader's classes by reflection. */
    Object call(String className, String method, Object... args) throws Throwable {
        Class<?> clazz = loadClass(className);
        Object target = clazz.getConstructor().newInstance();
        Class<?>[] types = new Class<?>[args.length];
        for (int i = 0; i < args.length; i++) types[i] = args[i].getClass();
        try {
            return clazz.getMethod(method, types).invoke(target, args);
        } catch (java.lang.reflect.InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
