package org.vornix.kelvari.validator.twin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** A mistyped FUZZ_COUNT or FUZZ_SEED stops the fuzzers with a message that says what was wanted. */
class FuzzSettingsTest {

    @ParameterizedTest
    @CsvSource({"1, 1", "1500, 1500", "2147483647, 2147483647"})
    void countsAreTakenAsGiven(String text, int expected) {
        assertEquals(expected, FuzzSettings.parseCount(text));
    }

    @ParameterizedTest
    @ValueSource(strings = {"abc", "0", "-5", "1.5", "2147483648", "1e3"})
    void badCountsAreNamed(String text) {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> FuzzSettings.parseCount(text));
        assertTrue(e.getMessage().startsWith("FUZZ_COUNT (or fuzz.count) must be a whole number"), e.getMessage());
        assertTrue(e.getMessage().endsWith("got '" + text + "'"), e.getMessage());
    }

    @ParameterizedTest
    @CsvSource({"0, 0", "-7, -7", "20261214, 20261214", "9223372036854775807, 9223372036854775807"})
    void seedsAreTakenAsGiven(String text, long expected) {
        assertEquals(expected, FuzzSettings.parseSeed(text));
    }

    @ParameterizedTest
    @ValueSource(strings = {"abc", "0x10", "9223372036854775808"})
    void badSeedsAreNamed(String text) {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> FuzzSettings.parseSeed(text));
        assertTrue(e.getMessage().startsWith("FUZZ_SEED (or fuzz.seed) must be a whole number"), e.getMessage());
        assertTrue(e.getMessage().endsWith("got '" + text + "'"), e.getMessage());
    }
}
