package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.List;
import java.util.Locale;
import java.util.stream.IntStream;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;

/**
 * The class-level overrides and the inUse state machine: the tests run in
 * order, those before the first getInstance call first. Own JVM.
 */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class DomainValidatorOverridesTest {
    private static void assertNpe(String message, int line, Runnable call) {
        NullPointerException e = assertThrows(NullPointerException.class, call::run);
        assertEquals("\"" + message + "\" on " + line, e.getMessage());
    }

    @Test
    @Order(1)
    void replacementIsALowerCasedSortedCopy() {
        String[] labels = {"Ab", "aa", "x", "x"};
        DomainValidator.updateTLDOverride(ArrayType.GENERIC_PLUS, labels);
        assertArrayEquals(new String[] {"aa", "ab", "x", "x"}, DomainValidator.getTLDEntries(ArrayType.GENERIC_PLUS));
        assertArrayEquals(new String[] {"Ab", "aa", "x", "x"}, labels);
        labels[0] = "zz";
        assertArrayEquals(new String[] {"aa", "ab", "x", "x"}, DomainValidator.genericTLDsPlus);
    }

    @Test
    @Order(2)
    void lowerCasingIgnoresTheDefaultLocale() {
        Locale saved = Locale.getDefault();
        try {
            Locale.setDefault(new Locale("tr", "TR"));
            DomainValidator.updateTLDOverride(ArrayType.LOCAL_PLUS, new String[] {"INTRANET"});
        } finally {
            Locale.setDefault(saved);
        }
        assertArrayEquals(new String[] {"intranet"}, DomainValidator.getTLDEntries(ArrayType.LOCAL_PLUS));
    }

    @Test
    @Order(3)
    void emptyReplacementIsANewArray() {
        DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_MINUS, new String[0]);
        assertEquals(0, DomainValidator.countryCodeTLDsMinus.length);
        assertNotSame(DomainValidator.EMPTY_STRING_ARRAY, DomainValidator.countryCodeTLDsMinus);
    }

    @Test
    @Order(4)
    void largeReplacement() {
        String[] labels = IntStream.range(0, 3000).mapToObj(i -> "L" + (2999 - i)).toArray(String[]::new);
        DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_PLUS, labels);
        String[] stored = DomainValidator.getTLDEntries(ArrayType.COUNTRY_CODE_PLUS);
        assertEquals(3000, stored.length);
        assertEquals("l0", stored[0]);
        assertEquals("l999", stored[2999]);
        DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_PLUS, new String[0]);
    }

    @ParameterizedTest
    @Order(5)
    @EnumSource(value = ArrayType.class, names = ".*_RO", mode = EnumSource.Mode.MATCH_ANY)
    void readOnlyTablesCannotBeReplaced(ArrayType table) {
        String[] before = DomainValidator.getTLDEntries(table);
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> DomainValidator.updateTLDOverride(table, new String[] {"zzz"}));
        assertEquals("Cannot update the table: " + table, e.getMessage());
        assertArrayEquals(before, DomainValidator.getTLDEntries(table));
    }

    @Test
    @Order(6)
    void badArgumentsChangeNothing() {
        String[] before = DomainValidator.getTLDEntries(ArrayType.GENERIC_MINUS);
        assertNpe("ARRAYLENGTH npe", 2122, () -> DomainValidator.updateTLDOverride(ArrayType.GENERIC_MINUS, null));
        assertNpe("INVOKEVIRTUAL Object npe", 2125,
                () -> DomainValidator.updateTLDOverride(ArrayType.GENERIC_MINUS, new String[] {"a", null}));
        assertNpe("INVOKEVIRTUAL Int npe", 2128, () -> DomainValidator.updateTLDOverride(null, new String[] {"b"}));
        assertArrayEquals(before, DomainValidator.getTLDEntries(ArrayType.GENERIC_MINUS));
        assertNpe("INVOKEVIRTUAL Int npe", 2166, () -> DomainValidator.getTLDEntries(null));
    }

    @Test
    @Order(7)
    void updatesBeforeFirstUseReachTheSharedValidators() {
        DomainValidator.updateTLDOverride(ArrayType.GENERIC_PLUS, new String[] {"Internal"});
        DomainValidator.updateTLDOverride(ArrayType.GENERIC_MINUS, new String[] {"COM"});
        DomainValidator.updateTLDOverride(ArrayType.COUNTRY_CODE_MINUS, new String[] {"uk"});
        DomainValidator.updateTLDOverride(ArrayType.LOCAL_MINUS, new String[] {"localhost"});
        assertFalse(DomainValidator.inUse);

        DomainValidator validator = DomainValidator.getInstance();
        assertTrue(DomainValidator.inUse);
        assertTrue(validator.isValid("example.internal"));
        assertFalse(validator.isValid("example.com"));
        assertFalse(validator.isValid("example.co.uk"));
        assertTrue(validator.isValid("example.net"));
        DomainValidator local = DomainValidator.getInstance(true);
        assertTrue(local.isValid("server.intranet"));
        assertFalse(local.isValidTld("localhost"));
        assertTrue(local.isValidTld("localdomain"));
        assertArrayEquals(new String[] {"internal"}, validator.getOverrides(ArrayType.GENERIC_PLUS));
        assertArrayEquals(new String[] {"com"}, local.getOverrides(ArrayType.GENERIC_MINUS));
    }

    @ParameterizedTest
    @Order(8)
    @EnumSource(ArrayType.class)
    void afterFirstUseEveryUpdateIsRefused(ArrayType table) {
        String[] before = DomainValidator.getTLDEntries(table);
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> DomainValidator.updateTLDOverride(table, new String[] {"zzz"}));
        assertEquals("Can only invoke this method before calling getInstance", e.getMessage());
        assertArrayEquals(before, DomainValidator.getTLDEntries(table));
        assertTrue(DomainValidator.inUse);
    }

    @Test
    @Order(9)
    void factoriesAndUpdateAreSynchronizedOnTheClass() throws NoSuchMethodException {
        // The test of inUse and the store of the new array must not be split by a factory call.
        Method[] guarded = {
            DomainValidator.class.getMethod("getInstance"),
            DomainValidator.class.getMethod("getInstance", boolean.class),
            DomainValidator.class.getMethod("getInstance", boolean.class, List.class),
            DomainValidator.class.getMethod("updateTLDOverride", ArrayType.class, String[].class),
        };
        for (Method method : guarded) {
            assertTrue(Modifier.isSynchronized(method.getModifiers()), method.toString());
        }
    }

    @Test
    @Order(10)
    void sharedInstancesAreFixedAndListFactoryMakesNewOnes() {
        DomainValidator strict = DomainValidator.getInstance();
        assertSame(strict, DomainValidator.getInstance(false));
        assertSame(DomainValidator.getInstance(true), DomainValidator.getInstance(true));
        assertNotSame(strict, DomainValidator.getInstance(true));
        assertFalse(strict.isAllowLocal());
        assertTrue(DomainValidator.getInstance(true).isAllowLocal());
        DomainValidator first = DomainValidator.getInstance(true, List.of());
        DomainValidator second = DomainValidator.getInstance(true, null);
        assertNotSame(first, second);
        assertTrue(first.isAllowLocal());
        assertFalse(DomainValidator.getInstance(false, null).isAllowLocal());
    }
}
