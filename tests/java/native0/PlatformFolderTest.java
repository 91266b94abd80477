package native0;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Which bundled folder each platform's JVM looks in, from os.name and os.arch as that JVM reports them. */
class PlatformFolderTest {

    @BeforeAll
    static void loadWithTheRealPlatform() throws ClassNotFoundException {
        // Loader loads the library in its initializer, which must see the real properties.
        Class.forName(Loader.class.getName());
    }

    @ParameterizedTest(name = "{0} / {1} / musl {2} -> {3}")
    @CsvSource(nullValues = "none", value = {
        "Linux,               amd64,   false, linux-x86_64",
        "Linux,               x86_64,  false, linux-x86_64",
        "Linux,               aarch64, false, linux-aarch64",
        "Linux,               s390x,   false, linux-s390x",
        "Linux,               ppc64le, false, linux-ppc64le",
        "Linux,               riscv64, false, linux-riscv64",
        "Linux,               amd64,   true,  linux-musl-x86_64",
        "Linux,               aarch64, true,  linux-musl-aarch64",
        "Mac OS X,            aarch64, false, macos-aarch64",
        "Mac OS X,            x86_64,  false, macos-x86_64",
        "Windows 10,          amd64,   false, windows-x86_64",
        "Windows Server 2022, AMD64,   false, windows-x86_64",
        // A musl flag where no musl library can be is no reason to miss the folder.
        "Windows 11,          amd64,   true,  windows-x86_64",
        "Windows 10,          aarch64, false, none",
        "Windows 11,          x86,     false, none",
        "Linux,               arm,     false, none",
        "Linux,               ppc64,   false, none",
        "Linux,               s390x,   true,  none",
        "FreeBSD,             amd64,   false, none",
    })
    void folderOfPlatform(String osName, String osArch, boolean musl, String folder) {
        Loader.Platform platform = Loader.platform(osName, osArch, musl);
        assertEquals(folder, platform == null ? null : platform.folder);
    }

    /** The jar's native/ folders, read from the jar file itself. */
    @Test
    void platformsInThisJarAreTheJarsNativeFolders() throws IOException, URISyntaxException {
        Path jar = Path.of(Loader.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        TreeSet<String> folders;
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            folders = zip.stream().map(entry -> entry.getName().split("/"))
                    .filter(parts -> parts.length == 3 && parts[0].equals("native"))
                    .map(parts -> parts[1]).collect(Collectors.toCollection(TreeSet::new));
        }
        assertTrue(folders.contains("linux-x86_64"), folders.toString());
        assertEquals(folders, new TreeSet<>(Loader.platformsInThisJar()));
        // And each holds the file its platform loads.
        for (Loader.Platform platform : Loader.Platform.values()) {
            if (folders.contains(platform.folder)) assertNotNull(Loader.class.getResource(platform.resource()));
        }
    }

    // ---- the C library ------------------------------------------------------

    private static final String GLIBC_JVM = """
            55d3c1e6a000-55d3c1e6b000 r--p 00000000 fe:00 3017520   /usr/lib/jvm/java-17-openjdk-amd64/bin/java
            7f0b6c000000-7f0b6c021000 rw-p 00000000 00:00 0
            7f0b70a00000-7f0b70a28000 r--p 00000000 fe:00 9962061   /usr/lib/x86_64-linux-gnu/libc.so.6
            7f0b70c4b000-7f0b70c4f000 r--p 00000000 fe:00 3017645   /usr/lib/jvm/java-17-openjdk-amd64/lib/libjli.so
            7f0b70d4b000-7f0b70d4f000 r-xp 00000000 fe:00 3017660   /tmp/native_library-123/libnative_library.so (deleted)
            7f0b70e19000-7f0b70e1a000 r--p 00000000 fe:00 9962043   /usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2
            7f0b70e3b000-7f0b70e3d000 rw-p 00000000 00:00 0         [stack]
            """;
    // Alpine's OpenJDK: musl's loader is the C library, under its own name.
    private static final String ALPINE_JVM = """
            5593c7f1e000-5593c7f1f000 r--p 00000000 08:01 1837      /usr/lib/jvm/java-17-openjdk/bin/java
            7f2a8e54b000-7f2a8e54f000 r--p 00000000 08:01 1850      /usr/lib/jvm/java-17-openjdk/lib/libjli.so
            7f2a8e5b1000-7f2a8e5c5000 r--p 00000000 08:01 46        /lib/ld-musl-x86_64.so.1
            7f2a8e5c5000-7f2a8e611000 r-xp 00014000 08:01 46        /lib/ld-musl-x86_64.so.1
            """;
    private static final String ALPINE_AARCH64_COMPAT_NAME = """
            ffff8e5b1000-ffff8e5c5000 r-xp 00000000 08:01 47        /lib/libc.musl-aarch64.so.1
            """;
    // As captured from a program run by Debian's musl loader (/lib/ld-musl-x86_64.so.1 links here); Void's is /usr/lib/libc.so.
    private static final String DEBIAN_MUSL = """
            00200000-00201000 r--p 00000000 fe:00 11026440          /tmp/muslrep/m
            2bd56000-2bd57000 ---p 00000000 00:00 0                  [heap]
            7f4677b2e000-7f4677b30000 r-xp 00000000 00:00 0          [vdso]
            7f4677b30000-7f4677b45000 r--p 00000000 fe:00 9953284    /usr/lib/x86_64-linux-musl/libc.so
            7f4677b45000-7f4677ba8000 r-xp 00015000 fe:00 9953284    /usr/lib/x86_64-linux-musl/libc.so
            """;
    // Files that only look related: a glibc process mapping them is still glibc.
    private static final String LOOKALIKES = """
            7f0b70a00000-7f0b70a28000 r--p 00000000 fe:00 9962061   /usr/lib/x86_64-linux-gnu/libc.so.6
            7f0b70b00000-7f0b70b28000 r--p 00000000 fe:00 9962062   /opt/ld-musl-x86_64.so.1.bak
            7f0b70c00000-7f0b70c28000 r--p 00000000 fe:00 9962063   /opt/libc.so.txt
            7f0b70d00000-7f0b70d28000 r--p 00000000 fe:00 9962064   /opt/x86_64-linux-musl/libstdc++.so
            7f0b70e00000-7f0b70e28000 rw-p 00000000 00:00 0         [anon:libc.so]
            """;

    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "GLIBC_JVM, false",
        "LOOKALIKES, false",
        "ALPINE_JVM, true",
        "ALPINE_AARCH64_COMPAT_NAME, true",
        "DEBIAN_MUSL, true",
    })
    void muslIsToldFromTheMappedCLibrary(String fixture, boolean musl) throws ReflectiveOperationException {
        String maps = (String) PlatformFolderTest.class.getDeclaredField(fixture).get(null);
        assertEquals(musl, Loader.mapsMusl(Arrays.asList(maps.split("\n"))));
    }

    @Test
    void thisGlibcJvmIsNotTakenForMusl() throws IOException {
        List<String> maps = Files.readAllLines(Path.of("/proc/self/maps"));
        assertTrue(maps.stream().anyMatch(line -> line.endsWith("/libc.so.6")), "a glibc JVM expected");
        assertFalse(Loader.runsOnMusl());
        assertEquals("linux-x86_64", Loader.platform().folder);
    }
}
