package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.vornix.kelvari.validator.twin.Reflect;

/**
 * The four tables are searched natively only while the array in hand is the
 * very one the initialiser made; any other array, an empty one, or a null key
 * gives what Arrays.binarySearch gives. Runs in a JVM of its own: it replaces
 * a table field.
 */
class TldTableIdentityTest {
    private static final String[] KEYS = {"com", "co", "comm", "COM", "aaa", "zuerich", "zz", "", "a", "\u00e9",
        "xn--p1ai", "zw", "ac", "arpa", "localhost", "localdomain", "local", "\uffff"};

    @Test
    void eachTableAnswersAsAnEqualCopyDoes() {
        for (String name : new String[] {"GENERIC_TLDS", "COUNTRY_CODE_TLDS", "INFRASTRUCTURE_TLDS", "LOCAL_TLDS"}) {
            String[] table = Reflect.getStatic(DomainValidator.class, name);
            String[] copy = Arrays.copyOf(table, table.length);
            for (String key : KEYS) {
                assertEquals(Arrays.binarySearch(copy, key) >= 0, DomainValidator.arrayContains(table, key),
                        name + " " + key);
                assertEquals(DomainValidator.arrayContains(copy, key), DomainValidator.arrayContains(table, key));
            }
            assertThrows(NullPointerException.class, () -> DomainValidator.arrayContains(table, null));
        }
    }

    @Test
    void otherArraysAreSearchedByTheRealCall() {
        String[] generic = Reflect.getStatic(DomainValidator.class, "GENERIC_TLDS");
        String[] withoutCom = Arrays.stream(generic).filter(label -> !label.equals("com")).toArray(String[]::new);
        assertFalse(DomainValidator.arrayContains(withoutCom, "com"));
        assertTrue(DomainValidator.arrayContains(new String[] {"zz"}, "zz"));
        assertFalse(DomainValidator.arrayContains(new String[0], null), "an empty array holds nothing");
        assertThrows(NullPointerException.class, () -> DomainValidator.arrayContains(null, "com"));
    }

    @Test
    void aReplacedTableFieldIsHonoured() throws Exception {
        java.lang.reflect.Field field = DomainValidator.class.getDeclaredField("GENERIC_TLDS");
        field.setAccessible(true);
        Object original = field.get(null);
        try {
            field.set(null, new String[] {"onlyone"});
            DomainValidator validator = new DomainValidator(false, (java.util.List<DomainValidator.Item>) null);
            assertTrue(validator.isValidGenericTld("onlyone"));
            assertFalse(validator.isValidGenericTld("com"));
        } finally {
            field.set(null, original);
        }
        assertTrue(new DomainValidator(false, (java.util.List<DomainValidator.Item>) null).isValidGenericTld("com"));
    }
}
