package org.vornix.kelvari.validator.hardening;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Method;
import java.util.List;
import native0.Loader;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.UrlValidator;

/** The hooks of the Java side bind and initialise only what they are meant for. */
class RegistrationHookTest {
    private static final String URL_VALIDATOR = UrlValidator.class.getName();

    private static String refusal(int number, Class<?> clazz) {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> Loader.registerNativesForClass(number, clazz));
        return e.getMessage();
    }

    @ParameterizedTest
    @ValueSource(classes = {int.class, void.class, long[].class, UrlValidator[].class, String.class,
            DomainValidator.class, LookAlikeUrlValidator.class})
    void onlyTheTranslatedClassOfTheNumberIsBound(Class<?> clazz) {
        assertTrue(new UrlValidator().isValid("http://example.com/"));
        assertEquals("class number 8 is " + URL_VALIDATOR + " of native0.Loader's class loader, not "
                + clazz.getName(), refusal(8, clazz));
        assertTrue(new UrlValidator().isValid("http://example.com/"), "the real class is still bound");
    }

    @Test
    void aLookAlikeGetsNoNatives() {
        refusal(8, LookAlikeUrlValidator.class);
        assertThrows(UnsatisfiedLinkError.class, () -> new LookAlikeUrlValidator().isValid("http://example.com/"));
    }

    @Test
    void theRightNameInAnotherLoaderIsRefused() throws Exception {
        try (JarLoader other = new JarLoader((l, name) -> JarLoader.PASS)) {
            Class<?> foreign = Class.forName(URL_VALIDATOR, false, other);
            assertEquals(URL_VALIDATOR, foreign.getName());
            assertEquals("class number 8 is " + URL_VALIDATOR + " of native0.Loader's class loader, not "
                    + URL_VALIDATOR + " of another class loader", refusal(8, foreign));
        }
    }

    @Test
    void eachStubHasExactlyOneNumberAndEachNumberOneStub() throws Exception {
        String[] stubs = {"HelloWorldClient", "org.vornix.kelvari.validator.routines.DomainValidator$1",
            "org.vornix.kelvari.validator.routines.DomainValidator$ArrayType",
            "org.vornix.kelvari.validator.routines.DomainValidator$IDNBUGHOLDER",
            "org.vornix.kelvari.validator.routines.DomainValidator$LazyHolder",
            "org.vornix.kelvari.validator.routines.DomainValidator",
            "org.vornix.kelvari.validator.routines.InetAddressValidator",
            "org.vornix.kelvari.validator.routines.RegexValidator", URL_VALIDATOR};
        java.util.Set<Integer> taken = new java.util.TreeSet<>();
        for (String stub : stubs) {
            // Initialising the stub registers it under the number it names; the
            // library accepts a class only under the number it declares for it.
            Class<?> clazz = Class.forName(stub, true, RegistrationHookTest.class.getClassLoader());
            java.util.List<Integer> accepted = new java.util.ArrayList<>();
            for (int number = 0; number < 9; number++) {
                try {
                    Loader.registerNativesForClass(number, clazz);
                    accepted.add(number);
                } catch (IllegalArgumentException refused) {
                    // another class's number
                }
            }
            assertEquals(1, accepted.size(), stub + " accepted under " + accepted);
            taken.add(accepted.get(0));
        }
        assertEquals(9, taken.size(), "numbers " + taken);
    }

    @Test
    void registeringAgainKeepsTheClassWorking() {
        for (int i = 0; i < 100; i++) Loader.registerNativesForClass(8, UrlValidator.class);
        assertTrue(new UrlValidator().isValid("http://example.com/"));
    }

    private static void rerun(Class<?> clazz, String hook) throws Exception {
        Method method = clazz.getDeclaredMethod(hook);
        method.setAccessible(true);
        method.invoke(null);
    }

    @Test
    void aStaticInitialiserHookRunsOnce() throws Exception {
        ArrayType before = ArrayType.GENERIC_PLUS;
        DomainValidator.Item item = new DomainValidator.Item(ArrayType.GENERIC_PLUS, "zzhook");
        rerun(ArrayType.class, "native0_special_clinit3");
        assertSame(before, ArrayType.GENERIC_PLUS);
        assertSame(before, ArrayType.valueOf("GENERIC_PLUS"));
        assertSame(before, ArrayType.values()[before.ordinal()]);
        DomainValidator withItem = DomainValidator.getInstance(false, List.of(item));
        assertArrayEquals(new String[] {"zzhook"}, withItem.getOverrides(ArrayType.GENERIC_PLUS));
        assertTrue(withItem.isValidTld("zzhook"));

        // Run again, DomainValidator's would clear inUse and let the tables be changed under the instances.
        DomainValidator.getInstance();
        rerun(DomainValidator.class, "native0_special_clinit21");
        assertThrows(IllegalStateException.class,
                () -> DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_PLUS, new String[] {"zzcc"}));
    }
}
