package org.vornix.kelvari.validator.routines;

/**
 * The switch map of {@link DomainValidator.ArrayType}: by ordinal, the case
 * number on which the override methods of {@link DomainValidator} switch, 0
 * for a constant without one. Filled by the native static initialiser.
 */
final class DomainValidator$1 {
    static {
        native0.Loader.registerNativesForClass(1, DomainValidator$1.class);
        native0_special_clinit0();
    }

    static int[] $SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType;

    private DomainValidator$1() {}

    private static native void native0_special_clinit0();
}
