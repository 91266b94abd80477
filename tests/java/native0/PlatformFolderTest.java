package native0;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Which bundled folder each platform's JVM looks in, read from os.name and os.arch as that JVM reports them. */
class PlatformFolderTest {

    @BeforeAll
    static void loadWithTheRealPlatform() throws ClassNotFoundException {
        // Loader loads the library in its initializer, which must see the real properties.
        Class.forName(Loader.class.getName());
    }

    @ParameterizedTest(name = "{0} / {1} -> {2}")
    @CsvSource(nullValues = "none", value = {
        "Linux,      amd64,   linux-x86_64",
        "Linux,      x86_64,  linux-x86_64",
        "Linux,      aarch64, linux-aarch64",
        "Windows 11, amd64,   windows-x86_64",
        "Windows 10, aarch64, none",
        "Mac OS X,   aarch64, none",
        "Mac OS X,   x86_64,  none",
        "Linux,      arm,     none",
        "Linux,      riscv64, none",
    })
    void folderOfPlatform(String osName, String osArch, String folder) {
        String realName = System.getProperty("os.name");
        String realArch = System.getProperty("os.arch");
        System.setProperty("os.name", osName);
        System.setProperty("os.arch", osArch);
        try {
            assertEquals(folder, Loader.platformFolder());
        } finally {
            System.setProperty("os.name", realName);
            System.setProperty("os.arch", realArch);
        }
    }
}
