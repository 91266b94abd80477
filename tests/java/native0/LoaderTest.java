package native0;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class LoaderTest {

    /** Runs HelloWorldClient.main with System.out captured. */
    static String runClient(String[] args) {
        return printedBy(() -> HelloWorldClientAccess.main(args));
    }

    static String printedBy(Runnable action) {
        PrintStream original = System.out;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setOut(new PrintStream(captured, true, StandardCharsets.UTF_8));
        try {
            action.run();
        } finally {
            System.setOut(original);
        }
        return captured.toString(StandardCharsets.UTF_8);
    }

    @ParameterizedTest
    @ValueSource(ints = {-1, 9, 100, Integer.MIN_VALUE, Integer.MAX_VALUE})
    void classNumbersOutsideTheTableAreRefused(int number) {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> Loader.registerNativesForClass(number, Object.class));
        assertEquals("no translated class has the number " + number, e.getMessage());
    }

    @Test
    void nativeAccessIsAskedForTheClassPath() {
        assertEquals("ALL-UNNAMED", Loader.nativeAccessName());
    }

    /**
     * From Java 24 on the multi-release jar gives JarPrivileges without
     * AccessController, which a later Java may remove; before 24 the one
     * that runs the loading as the jar.
     */
    @Test
    void privilegesComeFromTheJarsClassesForThisRelease() throws IOException {
        URL used = Loader.class.getResource("JarPrivileges.class");
        assertTrue(used.getPath().contains("native_library.jar!/"), used.toString());
        boolean release24On = Runtime.version().feature() >= 24;
        assertEquals(release24On, used.getPath().contains("!/META-INF/versions/24/native0/"), used.toString());
        String constants;
        try (var in = used.openStream()) {
            constants = new String(in.readAllBytes(), StandardCharsets.ISO_8859_1);
        }
        assertEquals(!release24On, constants.contains("java/security/AccessController"), used.toString());
    }

    @Test
    void registeringAClassAgainLeavesItUsable() {
        assertEquals("Is URL valid: true" + System.lineSeparator(), runClient(new String[0]));
        Loader.registerNativesForClass(0, HelloWorldClientAccess.clientClass());
        assertEquals("Is URL valid: true" + System.lineSeparator(), runClient(new String[] {"ignored", "args"}));
        assertEquals("Is URL valid: true" + System.lineSeparator(), runClient(null));
    }

    @Test
    void nullClassBindsNothing() {
        assertDoesNotThrow(() -> Loader.registerNativesForClass(0, null));
        assertEquals("Is URL valid: true" + System.lineSeparator(), runClient(new String[0]));
    }

    @Test
    void clientWithoutSystemOutFailsAtThePrintingLine() {
        PrintStream original = System.out;
        System.setOut(null);
        try {
            NullPointerException e = assertThrows(NullPointerException.class,
                    () -> HelloWorldClientAccess.main(new String[0]));
            assertEquals("\"INVOKEVIRTUAL Void npe\" on 9", e.getMessage());
        } finally {
            System.setOut(original);
        }
    }

    /** The distinct paths this process maps the library from, as /proc/self/maps shows them. */
    static Set<String> mappedLibraries() throws IOException {
        return Files.readAllLines(Path.of("/proc/self/maps")).stream()
                .filter(line -> line.contains("/libnative_library.so"))
                .map(line -> line.substring(line.indexOf('/')))
                .collect(Collectors.toCollection(TreeSet::new));
    }

    /** Asserts the library was loaded from an extraction directory that is gone now. */
    static void assertExtractedAndRemoved(String mapped) {
        assertTrue(mapped.endsWith("/libnative_library.so (deleted)"), mapped);
        Path directory = Path.of(mapped).getParent();
        assertTrue(directory.getFileName().toString().startsWith("native_library-"), mapped);
        assertFalse(Files.exists(directory, LinkOption.NOFOLLOW_LINKS), directory + " is left behind");
    }

    @Test
    void bundledLibraryIsRemovedOnceLoaded() throws IOException {
        HelloWorldClientAccess.clientClass();  // makes sure the library is loaded
        assertEquals("linux-x86_64", Loader.platform().folder);
        Set<String> mapped = mappedLibraries();
        assertEquals(1, mapped.size(), mapped.toString());
        assertExtractedAndRemoved(mapped.iterator().next());
    }

    @Test
    void eachClassLoaderLoadsItsOwnCopyAndLeavesNothing() throws Exception {
        HelloWorldClientAccess.clientClass();
        Set<String> before = mappedLibraries();
        URL jar = Loader.class.getProtectionDomain().getCodeSource().getLocation();
        URL clientJar = HelloWorldClientAccess.clientClass().getProtectionDomain().getCodeSource().getLocation();
        try (URLClassLoader second = new URLClassLoader(new URL[] {jar, clientJar},
                ClassLoader.getPlatformClassLoader())) {
            Method clientMain = Class.forName("HelloWorldClient", true, second).getMethod("main", String[].class);
            assertEquals(second, Class.forName("native0.Loader", false, second).getClassLoader());
            assertEquals("Is URL valid: true" + System.lineSeparator(), printedBy(() -> {
                try {
                    clientMain.invoke(null, (Object) new String[0]);
                } catch (ReflectiveOperationException e) {
                    throw new AssertionError(e);
                }
            }));
        }
        Set<String> added = new TreeSet<>(mappedLibraries());
        added.removeAll(before);
        assertEquals(1, added.size(), "one more copy mapped: " + added);
        assertExtractedAndRemoved(added.iterator().next());
    }
}
