package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The class-level state the native static initialiser builds. No getInstance call runs in this JVM. */
class DomainValidatorTablesTest {
    /** A private table, read by reflection as the twin reads it. */
    static String[] table(String name) {
        return org.vornix.kelvari.validator.twin.Reflect.getStatic(DomainValidator.class, name);
    }

    static Stream<String[]> tables() {
        return Stream.of(table("INFRASTRUCTURE_TLDS"), table("GENERIC_TLDS"),
                table("COUNTRY_CODE_TLDS"), table("LOCAL_TLDS"));
    }

    static Stream<Arguments> tableArguments() {
        return tables().map(table -> Arguments.of((Object) table));
    }

    static Stream<Arguments> overrideArrays() {
        return Stream.of(DomainValidator.countryCodeTLDsPlus, DomainValidator.genericTLDsPlus,
                DomainValidator.countryCodeTLDsMinus, DomainValidator.genericTLDsMinus,
                DomainValidator.localTLDsMinus, DomainValidator.localTLDsPlus)
                .map(array -> Arguments.of((Object) array));
    }

    @Test
    void tableSizesAndEnds() {
        assertArrayEquals(new String[] {"arpa"}, table("INFRASTRUCTURE_TLDS"));
        assertArrayEquals(new String[] {"localdomain", "localhost"}, table("LOCAL_TLDS"));
        String[] generic = table("GENERIC_TLDS");
        assertEquals(1201, generic.length);
        assertEquals("aaa", generic[0]);
        assertEquals("zuerich", generic[generic.length - 1]);
        String[] countryCode = table("COUNTRY_CODE_TLDS");
        assertEquals(307, countryCode.length);
        assertEquals("ac", countryCode[0]);
        assertEquals("zw", countryCode[countryCode.length - 1]);
    }

    @ParameterizedTest
    @MethodSource("tableArguments")
    void eachTableIsStrictlyAscendingInternedLowerCaseLabels(String[] table) {
        for (int i = 0; i < table.length; i++) {
            assertSame(table[i].intern(), table[i], table[i]);
            assertTrue(table[i].matches("[a-z0-9-]+"), table[i]);
            if (i > 0) {
                assertTrue(table[i - 1].compareTo(table[i]) < 0, table[i - 1] + " before " + table[i]);
            }
        }
    }

    @Test
    void noLabelStandsInTwoTables() {
        Set<String> seen = new HashSet<>();
        tables().flatMap(Arrays::stream).forEach(label -> assertTrue(seen.add(label), label));
        assertEquals(1511, seen.size());
    }

    @Test
    void compositionOfTheGenericAndCountryCodeTables() {
        String[] generic = table("GENERIC_TLDS");
        assertEquals(94, Arrays.stream(generic).filter(label -> label.startsWith("xn--")).count());
        assertEquals(3, Arrays.stream(generic).mapToInt(String::length).min().getAsInt());
        assertEquals("xn--vermgensberatung-pwb",
                Arrays.stream(generic).reduce((a, b) -> b.length() > a.length() ? b : a).get());
        String[] countryCode = table("COUNTRY_CODE_TLDS");
        assertEquals(248, Arrays.stream(countryCode).filter(label -> label.matches("[a-z]{2}")).count());
        assertEquals(59, Arrays.stream(countryCode).filter(label -> label.startsWith("xn--")).count());
    }

    @ParameterizedTest
    @CsvSource({
        "com, GENERIC", "xxx, GENERIC", "africa, GENERIC", "northwesternmutual, GENERIC",
        "xn--11b4c3d, GENERIC", "xn--zfr164b, GENERIC", "xn--90ae, GENERIC", "xn--p1acf, GENERIC",
        "ac, COUNTRY_CODE", "uk, COUNTRY_CODE", "xn--p1ai, COUNTRY_CODE", "xn--qxa6a, COUNTRY_CODE",
        "xn--clchc0ea0b2g2a9gcd, COUNTRY_CODE", "arpa, INFRASTRUCTURE", "localhost, LOCAL",
        "localdomain, LOCAL", "local, NONE", "COM, NONE", "рф, NONE", "'', NONE"})
    void labelsStandInExactlyTheirTable(String label, String table) {
        assertEquals(table.equals("INFRASTRUCTURE"), Arrays.binarySearch(table("INFRASTRUCTURE_TLDS"), label) >= 0);
        assertEquals(table.equals("GENERIC"), Arrays.binarySearch(table("GENERIC_TLDS"), label) >= 0);
        assertEquals(table.equals("COUNTRY_CODE"), Arrays.binarySearch(table("COUNTRY_CODE_TLDS"), label) >= 0);
        assertEquals(table.equals("LOCAL"), Arrays.binarySearch(table("LOCAL_TLDS"), label) >= 0);
    }

    @Test
    void internationalisedCountryCodesSortBetweenWsAndYe() {
        String[] countryCode = table("COUNTRY_CODE_TLDS");
        int ws = Arrays.binarySearch(countryCode, "ws");
        int ye = Arrays.binarySearch(countryCode, "ye");
        assertEquals(59 + 1, ye - ws);
    }

    @ParameterizedTest
    @MethodSource("overrideArrays")
    void overrideArraysStartAsTheSharedEmptyArray(String[] overrides) {
        assertEquals(0, DomainValidator.EMPTY_STRING_ARRAY.length);
        assertSame(DomainValidator.EMPTY_STRING_ARRAY, overrides);
    }

    @Test
    void notInUseAfterInitialisation() {
        assertFalse(DomainValidator.inUse);
    }

    @Test
    void getTLDEntriesCopiesTheTables() {
        String[] first = DomainValidator.getTLDEntries(DomainValidator.ArrayType.INFRASTRUCTURE_RO);
        String[] second = DomainValidator.getTLDEntries(DomainValidator.ArrayType.INFRASTRUCTURE_RO);
        assertArrayEquals(new String[] {"arpa"}, first);
        assertNotSame(first, second);
        first[0] = "changed";
        assertEquals("arpa", table("INFRASTRUCTURE_TLDS")[0]);
        assertArrayEquals(table("GENERIC_TLDS"), DomainValidator.getTLDEntries(DomainValidator.ArrayType.GENERIC_RO));
        assertArrayEquals(table("COUNTRY_CODE_TLDS"),
                DomainValidator.getTLDEntries(DomainValidator.ArrayType.COUNTRY_CODE_RO));
        assertArrayEquals(table("LOCAL_TLDS"), DomainValidator.getTLDEntries(DomainValidator.ArrayType.LOCAL_RO));
        String[] empty = DomainValidator.getTLDEntries(DomainValidator.ArrayType.LOCAL_PLUS);
        assertEquals(0, empty.length);
        assertNotSame(DomainValidator.EMPTY_STRING_ARRAY, empty);
    }
}
