package native0;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class LoaderTest {

    /** Runs HelloWorldClient.main with System.out captured. */
    static String runClient(String[] args) {
        PrintStream original = System.out;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setOut(new PrintStream(captured, true, StandardCharsets.UTF_8));
        try {
            HelloWorldClientAccess.main(args);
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

    @Test
    void bundledLibraryIsExtractedIntoAPrivateDirectory() throws IOException {
        HelloWorldClientAccess.clientClass();  // makes sure the library is loaded
        assertEquals("linux-x86_64", Loader.platformFolder());
        List<String> maps = Files.readAllLines(Path.of("/proc/self/maps"));
        Path library = maps.stream()
                .filter(line -> line.endsWith("/libnative_library.so"))
                .map(line -> Path.of(line.substring(line.indexOf('/'))))
                .findFirst().orElseThrow();
        Path directory = library.getParent();
        assertTrue(directory.getFileName().toString().startsWith("native_library-"), directory.toString());
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(directory)));
        assertEquals("r-x------", PosixFilePermissions.toString(Files.getPosixFilePermissions(library)));
    }
}
