package org.vornix.kelvari.validator.routines;

/**
 * Calls the registration hook again and again for a registered class: the
 * literals are interned once, so the JNI references stay as they are.
 * Argument: the number of calls.
 */
public final class Reregistration {
    public static void main(String[] args) {
        int calls = args.length > 0 ? Integer.parseInt(args[0]) : 10_000;
        if (!new UrlValidator().isValid("http://example.com/")) throw new AssertionError("not valid");
        long globals = RefCensus.globalRefs();
        long weakGlobals = RefCensus.weakGlobalRefs();
        for (int i = 0; i < calls; i++) {
            native0.Loader.registerNativesForClass(5, DomainValidator.class);
            native0.Loader.registerNativesForClass(8, UrlValidator.class);
        }
        if (!new UrlValidator().isValid("http://example.com/")) throw new AssertionError("not valid afterwards");
        long grownGlobals = RefCensus.globalRefs() - globals;
        long grownWeak = RefCensus.weakGlobalRefs() - weakGlobals;
        System.out.println("Reregistration: " + calls + " calls, globals +" + grownGlobals + ", weak globals +" + grownWeak);
        if (grownGlobals != 0 || grownWeak != 0) System.exit(1);
    }
}
