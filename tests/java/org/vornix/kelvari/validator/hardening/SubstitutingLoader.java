package org.vornix.kelvari.validator.hardening;

import java.io.IOException;
import java.io.InputStream;

/**
 * Defines HostileUrlValidator itself and answers java.util.regex.Matcher
 * (and, if asked, java.net.URI) with look-alike classes.
 */
class SubstitutingLoader extends ClassLoader {
    static final String HOSTILE = HostileUrlValidator.class.getName();

    private final boolean substituteUri;

    SubstitutingLoader(boolean substituteUri) {
        super(SubstitutingLoader.class.getClassLoader());
        this.substituteUri = substituteUri;
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        if (substituteUri && name.equals("java.net.URI")) return LookAlikeUri.class;
        if (name.equals("java.util.regex.Matcher")) return LookAlikeMatcher.class;
        if (!name.equals(HOSTILE)) return super.loadClass(name, resolve);
        synchronized (getClassLoadingLock(name)) {
            Class<?> loaded = findLoadedClass(name);
            if (loaded != null) return loaded;
            String resource = name.replace('.', '/') + ".class";
            try (InputStream in = getParent().getResourceAsStream(resource)) {
                byte[] bytes = in.readAllBytes();
                return defineClass(name, bytes, 0, bytes.length);
            } catch (IOException e) {
                throw new ClassNotFoundException(name, e);
            }
        }
    }
}
