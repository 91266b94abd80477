/**
 * The validators of {@code org.vornix.kelvari.validator.routines}, whose method
 * bodies run in the bundled native library.
 *
 * <p>{@code native0} is exported although only translated classes call into it:
 * {@code HelloWorldClient} is one of them, lives in the unnamed package and so
 * always in the unnamed module, and a qualified export cannot name the unnamed
 * module. Without the export, a class-path client of this jar on the module
 * path would need {@code --add-exports}. The package's only public member is
 * {@code Loader.registerNativesForClass}.
 *
 * <p>The bundled libraries lie under {@code native/<os>-<arch>/}; a folder name
 * with a '-' is no package name, so the module does not encapsulate them.
 */
module org.vornix.kelvari.validator {
    exports org.vornix.kelvari.validator.routines;
    exports native0;
}
