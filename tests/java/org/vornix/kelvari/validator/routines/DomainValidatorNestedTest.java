package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.net.IDN;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.DomainValidator.Item;

/** ArrayType, the switch map, the IDN probe, the shared instances and per-instance overrides. */
class DomainValidatorNestedTest {
    private static final String PACKAGE = "org.vornix.kelvari.validator.routines.";

    private static Object invokeStatic(String className, String method) throws Exception {
        Method m = Class.forName(PACKAGE + className).getDeclaredMethod(method);
        m.setAccessible(true);
        return m.invoke(null);
    }

    private static Object readStatic(String className, String field) throws Exception {
        Field f = Class.forName(PACKAGE + className).getDeclaredField(field);
        f.setAccessible(true);
        return f.get(null);
    }

    private static void assertNpe(String message, int line, Runnable call) {
        NullPointerException e = assertThrows(NullPointerException.class, call::run);
        assertEquals("\"" + message + "\" on " + line, e.getMessage());
    }

    @Test
    void valuesAreTheConstantsInOrderInANewArrayEachCall() {
        ArrayType[] values = ArrayType.values();
        String[] names = new String[values.length];
        for (int i = 0; i < values.length; i++) {
            assertEquals(i, values[i].ordinal());
            names[i] = values[i].name();
        }
        assertArrayEquals(new String[] {"GENERIC_PLUS", "GENERIC_MINUS", "COUNTRY_CODE_PLUS", "COUNTRY_CODE_MINUS",
            "GENERIC_RO", "COUNTRY_CODE_RO", "INFRASTRUCTURE_RO", "LOCAL_RO", "LOCAL_PLUS", "LOCAL_MINUS"}, names);
        assertSame(ArrayType.LOCAL_RO, values[7]);
        ArrayType[] again = ArrayType.values();
        assertNotSame(values, again);
        values[0] = null;
        assertSame(ArrayType.GENERIC_PLUS, ArrayType.values()[0]);
    }

    @Test
    void constantNamesAreInternedLiterals() {
        for (ArrayType type : ArrayType.values()) assertSame(type.name().intern(), type.name());
    }

    @Test
    void valueOfFindsConstantsByExactName() {
        assertSame(ArrayType.LOCAL_RO, ArrayType.valueOf("LOCAL_RO"));
        assertThrows(IllegalArgumentException.class, () -> ArrayType.valueOf("local_ro"));
        assertThrows(NullPointerException.class, () -> ArrayType.valueOf(null));
        // The platform's own lookups go through the native values().
        assertSame(ArrayType.GENERIC_MINUS, Enum.valueOf(ArrayType.class, "GENERIC_MINUS"));
        assertEquals(10, ArrayType.class.getEnumConstants().length);
    }

    @Test
    void switchMapGivesTheCaseNumbers() throws Exception {
        int[] map = (int[]) readStatic("DomainValidator$1",
                "$SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType");
        assertArrayEquals(new int[] {4, 3, 2, 1, 8, 7, 9, 10, 6, 5}, map);
    }

    @Test
    void idnProbeMatchesThePlatform() throws Exception {
        boolean platform = "a.".equals(IDN.toASCII("a."));
        assertEquals(platform, invokeStatic("DomainValidator$IDNBUGHOLDER", "keepsTrailingDot"));
        assertEquals(platform, readStatic("DomainValidator$IDNBUGHOLDER", "IDN_TOASCII_PRESERVES_TRAILING_DOTS"));
        assertEquals(platform, invokeStatic("DomainValidator$IDNBUGHOLDER", "access$300"));
        assertEquals(platform, invokeStatic("DomainValidator$IDNBUGHOLDER", "access$300"));
    }

    @Test
    void lazyHolderServesTheTwoSharedInstances() throws Exception {
        DomainValidator strict = (DomainValidator) invokeStatic("DomainValidator$LazyHolder", "access$100");
        DomainValidator local = (DomainValidator) invokeStatic("DomainValidator$LazyHolder", "access$200");
        assertNotSame(strict, local);
        assertFalse(strict.isAllowLocal());
        assertTrue(local.isAllowLocal());
        assertSame(strict, invokeStatic("DomainValidator$LazyHolder", "access$100"));
        assertSame(local, invokeStatic("DomainValidator$LazyHolder", "access$200"));
        assertSame(strict, DomainValidator.getInstance());
        assertSame(local, DomainValidator.getInstance(true));
    }

    @Test
    void itemsOverrideTheirArrayForOneValidator() {
        DomainValidator validator = DomainValidator.getInstance(false, List.of(
                new Item(ArrayType.GENERIC_PLUS, "Shop2", "corp"),
                new Item(ArrayType.GENERIC_MINUS, "com", "CORP"),
                new Item(ArrayType.COUNTRY_CODE_MINUS, "de")));
        assertArrayEquals(new String[] {"corp", "shop2"}, validator.getOverrides(ArrayType.GENERIC_PLUS));
        assertArrayEquals(new String[] {"com", "corp"}, validator.getOverrides(ArrayType.GENERIC_MINUS));
        assertTrue(validator.isValid("example.shop2"));
        assertFalse(validator.isValid("example.corp"));
        assertFalse(validator.isValid("example.com"));
        assertFalse(validator.isValid("example.de"));
        assertTrue(validator.isValid("example.net"));
        assertTrue(DomainValidator.getInstance().isValid("example.com"));
        assertFalse(DomainValidator.getInstance().isValid("example.shop2"));
    }

    @Test
    void laterItemForTheSameArrayWins() {
        DomainValidator validator = DomainValidator.getInstance(true, List.of(
                new Item(ArrayType.LOCAL_PLUS, "zzfirst"), new Item(ArrayType.LOCAL_PLUS, "zzsecond")));
        assertArrayEquals(new String[] {"zzsecond"}, validator.getOverrides(ArrayType.LOCAL_PLUS));
        assertTrue(validator.isValid("host.zzsecond"));
        assertFalse(validator.isValid("host.zzfirst"));
    }

    @ParameterizedTest
    @EnumSource(value = ArrayType.class, names = ".*_RO", mode = EnumSource.Mode.MATCH_ANY)
    void readOnlyTablesHaveNoItemsAndNoOverrides(ArrayType table) {
        IllegalArgumentException item = assertThrows(IllegalArgumentException.class, () -> new Item(table, "x"));
        assertEquals("Cannot update the table: " + table, item.getMessage());
        IllegalArgumentException overrides = assertThrows(IllegalArgumentException.class,
                () -> DomainValidator.getInstance().getOverrides(table));
        assertEquals("Unexpected enum value: " + table, overrides.getMessage());
    }

    @Test
    void getOverridesCopiesAndChecksItsArguments() throws Exception {
        DomainValidator validator = DomainValidator.getInstance(false, List.of(new Item(ArrayType.LOCAL_MINUS, "b", "a")));
        String[] first = validator.getOverrides(ArrayType.LOCAL_MINUS);
        first[0] = "changed";
        assertArrayEquals(new String[] {"a", "b"}, validator.getOverrides(ArrayType.LOCAL_MINUS));
        assertNpe("INVOKEVIRTUAL Int npe", 2212, () -> validator.getOverrides(null));

        DomainValidator broken = new DomainValidator(false, (List<Item>) null);
        Field field = DomainValidator.class.getDeclaredField("mylocalTLDsPlus");
        field.setAccessible(true);
        field.set(broken, null);
        assertNpe("ARRAYLENGTH npe", 2234, () -> broken.getOverrides(ArrayType.LOCAL_PLUS));
    }
}
