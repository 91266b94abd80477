package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.List;
import java.util.Locale;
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

    /**
     * The category checks work an ASCII label's key out from its characters;
     * upper case, leading dots, labels longer than any table's, non-ASCII
     * labels and override arrays (searched with the key as a String) must
     * all answer as the calls do, on an instance and on a subclass.
     */
    @Test
    void categoryChecksAnswerAsTheCallsDo() throws Exception {
        String[] labels = {"com", "COM", ".com", ".COM", "..com", "com.", ".", "", "NewTld", ".newtld", "NET",
            "net", "uk", "UK", "Arpa", "LOCALHOST", "localdomain", "a".repeat(63), "a".repeat(64), "a".repeat(65),
            "\uff23\uff2f\uff2d", "\u0440\u0444", "xn--p1ai", "XN--P1AI", "co\u0130", "\u0131t", "a\u0000"};
        DomainValidator plain = new DomainValidator(true, (List<DomainValidator.Item>) null);
        DomainValidator subclass = new DomainValidator(true, (List<DomainValidator.Item>) null) {};
        for (DomainValidator validator : new DomainValidator[] {plain, subclass}) {
            for (String[] plusMinus : new String[][] {{}, {"newtld", "zz"}, {"net"}}) {
                Reflect.set(validator, "mygenericTLDsPlus", plusMinus.length == 2 ? plusMinus : new String[0]);
                Reflect.set(validator, "mygenericTLDsMinus", plusMinus.length == 1 ? plusMinus : new String[0]);
                Reflect.set(validator, "mycountryCodeTLDsMinus", plusMinus.length == 1 ? new String[] {"uk"} : new String[0]);
                for (String label : labels) {
                    String what = label + " with " + Arrays.toString(plusMinus) + " on " + validator.getClass();
                    boolean generic = listed(validator, label, "GENERIC_TLDS", "mygenericTLDsPlus", "mygenericTLDsMinus");
                    boolean countryCode = listed(validator, label, "COUNTRY_CODE_TLDS", "mycountryCodeTLDsPlus",
                            "mycountryCodeTLDsMinus");
                    boolean infrastructure = listed(validator, label, "INFRASTRUCTURE_TLDS", null, null);
                    boolean local = listed(validator, label, "LOCAL_TLDS", "mylocalTLDsPlus", "mylocalTLDsMinus");
                    assertEquals(generic, validator.isValidGenericTld(label), what);
                    assertEquals(countryCode, validator.isValidCountryCodeTld(label), what);
                    assertEquals(infrastructure, validator.isValidInfrastructureTld(label), what);
                    assertEquals(local, validator.isValidLocalTld(label), what);
                    assertEquals(local || infrastructure || generic || countryCode, validator.isValidTld(label), what);
                }
            }
        }
        assertTrue(plain.isValidGenericTld(".COM"));
        assertThrows(NullPointerException.class, () -> plain.isValidGenericTld(null));
    }

    /** A category check as Java writes it, over the arrays the instance holds. */
    private static boolean listed(DomainValidator validator, String label, String table, String plus, String minus) {
        String key = DomainValidator.unicodeToASCII(label).toLowerCase(Locale.ENGLISH);
        key = key.startsWith(".") ? key.substring(1) : key;
        String[] tableArray = Reflect.getStatic(DomainValidator.class, table);
        boolean found = Arrays.binarySearch(tableArray, key) >= 0
                || (plus != null && Arrays.binarySearch(Reflect.<String[]>get(validator, plus), key) >= 0);
        return found && (minus == null || Arrays.binarySearch(Reflect.<String[]>get(validator, minus), key) < 0);
    }
}
