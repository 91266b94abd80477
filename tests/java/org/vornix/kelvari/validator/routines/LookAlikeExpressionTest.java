package org.vornix.kelvari.validator.routines;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.function.BiFunction;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.function.Supplier;
import java.util.regex.Pattern;
import java.util.regex.PatternSyntaxException;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import org.vornix.kelvari.validator.twin.FuzzSetup;
import org.vornix.kelvari.validator.twin.Outcome;
import org.vornix.kelvari.validator.twin.Reflect;
import org.vornix.kelvari.validator.twin.TwinDomain;
import org.vornix.kelvari.validator.twin.TwinInet;
import org.vornix.kelvari.validator.twin.TwinUrl;

/**
 * A Pattern that differs from one of the library's own expressions in a
 * single place (its first, a middle or its last character, one character
 * more or less, or its flags) is never matched as the library's: put in the
 * field the expression belongs to, every public method reading that field
 * answers as plain Java does with it. Each look-alike is chosen so that Java's
 * answers change on the inputs, so a check that took it for the library's own
 * would show. Runs in a JVM of its own: it replaces the validators' fields.
 */
@ExtendWith(FuzzSetup.class)
class LookAlikeExpressionTest {
    enum Difference { FIRST, MIDDLE, LAST, ONE_MORE, ONE_LESS, FLAGS }

    // Tried in order where a character is replaced or added.
    private static final String CHARACTERS = "x.1_Z?";
    private static final int[] FLAGS = {Pattern.UNICODE_CHARACTER_CLASS, Pattern.CASE_INSENSITIVE, Pattern.LITERAL,
        Pattern.COMMENTS, Pattern.DOTALL, Pattern.MULTILINE};

    private static final String[] SCHEMES = {"http", "h", "h2", "a+b-c.d", "a_b", "2http", "\u00e9x", "x\u00e9", "HTTP",
        "h t", "hx", "xh", "1h", "ab", "abc"};
    private static final String[] AUTHORITIES = {"example.com", "example.com:80", "example.com:", "example.com:8x",
        "user@example.com", "user:pw@example.com:8080", "@example.com", "[::1]", "[::1]:8080", "[::g]", "[::1",
        "1.2.3.4:65535", "1.2.3.4:65536", "exa mple.com", "%41.com", "a_b.com", "\u00e9xample.com", "localhost",
        "h.com:0080", "[a:b]:1:2", "x", "example.comx", "xexample.com", "EXAMPLE.COM"};
    private static final String[] PATHS = {"", "/", "/a/b", "a/b", "/a b", "/\u00e9", "/(x);$~*'%", "/a/./b", "x",
        "/x", "//", "/\u0661", "/A"};
    private static final String[] QUERIES = {"", "a=b", "a b", "a\tb", "a\u00a0b", "x", "ax", "xa", "\u2003", "A"};
    private static final String[] NAMES = {"a.com", "a.com.", "a.COM", "a..com", "-a.com", "a-.com", "a--b.com",
        "a.c-m", "a.1com", "1.2.3.4", "a.b.c.d.e.org", "a_b.com", "xn--bcher-kva.de", "localhost", "localhost.", "a",
        "ab", "", ".", "a.", "x.com", "a.comx", "x" .repeat(63) + ".com", "x".repeat(64) + ".com", "a b.com",
        "a.\u0441om", "\u00e9.com", "A.B", "intranet", "X", "a.b.c", "a.museum", "a.xx"};
    private static final String[] ADDRESSES = {"1.2.3.4", "0.0.0.0", "255.255.255.255", "256.1.1.1", "01.2.3.4",
        "1.2.3", "1.2.3.4.", "1..2.3", "1234.1.1.1", "\u0661.2.3.4", "1.2.3.\uff14", "a.b.c.d", "", "1.2.3.4x",
        "x1.2.3.4", "1.2.3.41", "11.2.3.4", "1.2.3.4.5", "1x2.3.4"};

    /** A public method that reads the field, natively and as the twin computes it. */
    record Check(String method, Function<String, Object> natively, Function<String, Object> twin, String[] inputs) {}

    /**
     * Where an expression lives: its own Pattern as the field holds it, how a
     * Pattern is put there, and the methods that read it.
     */
    record Home(String field, Supplier<Pattern> own, Consumer<Pattern> put, List<Check> checks) {}

    private static UrlValidator anyScheme;
    private static UrlValidator urls;
    private static DomainValidator domains;
    private static DomainValidator localDomains;
    private static UrlValidator urlsOverDomains;
    private static InetAddressValidator addresses;

    @BeforeAll
    static void matchTheTwinWithTheFields() {
        TwinUrl.matchWithFields(true);
        anyScheme = new UrlValidator(UrlValidator.SCHEMES_UNCHECKED);
        urls = new UrlValidator();
        domains = new DomainValidator(false, (List<DomainValidator.Item>) null);
        localDomains = new DomainValidator(true, (List<DomainValidator.Item>) null);
        urlsOverDomains = new UrlValidator(null, null, UrlValidator.SCHEMES_UNCHECKED, localDomains);
        addresses = new InetAddressValidator();
    }

    @AfterAll
    static void twinsOwnPatternsAgain() {
        TwinUrl.matchWithFields(false);
    }

    private static Home urlField(String field, Check... checks) {
        return new Home("UrlValidator." + field, () -> Reflect.getStatic(UrlValidator.class, field),
                pattern -> Reflect.setStatic(UrlValidator.class, field, pattern), List.of(checks));
    }

    /** A RegexValidator field: its one Pattern is what a look-alike replaces. */
    private static Home regexField(Object[] holders, String field, Check... checks) {
        Supplier<Pattern> own = () -> ((Pattern[]) Reflect.get(Reflect.get(holders[0], field), "patterns"))[0];
        String text = own.get().pattern();
        Consumer<Pattern> put = pattern -> {
            for (Object holder : holders) {
                RegexValidator validator = new RegexValidator(text);
                ((Pattern[]) Reflect.get(validator, "patterns"))[0] = pattern;
                Reflect.set(holder, field, validator);
            }
        };
        return new Home(holders[0].getClass().getSimpleName() + "." + field, own, put, List.of(checks));
    }

    private static Check check(String method, Function<String, Object> natively, Function<String, Object> twin,
            String[] inputs) {
        return new Check(method, natively, twin, inputs);
    }

    /** Each method on a URL of `shape` with the input in place of %s. */
    private static Check urlCheck(UrlValidator validator, String shape, String[] inputs) {
        return check("isValid(" + shape + ")", input -> validator.isValid(String.format(shape, input)),
                input -> TwinUrl.isValid(validator, String.format(shape, input)), inputs);
    }

    private static List<Home> homes() {
        Object[] both = {domains, localDomains};
        return List.of(
                urlField("SCHEME_PATTERN",
                        check("isValidScheme", anyScheme::isValidScheme, s -> TwinUrl.isValidScheme(anyScheme, s), SCHEMES),
                        urlCheck(anyScheme, "%s://example.com/", SCHEMES)),
                urlField("AUTHORITY_PATTERN",
                        check("isValidAuthority", urls::isValidAuthority, a -> TwinUrl.isValidAuthority(urls, a),
                                AUTHORITIES),
                        urlCheck(urls, "http://%s/a", AUTHORITIES)),
                urlField("PATH_PATTERN",
                        check("isValidPath", urls::isValidPath, p -> TwinUrl.isValidPath(urls, p), PATHS),
                        urlCheck(urls, "http://example.com%s", PATHS)),
                urlField("QUERY_PATTERN",
                        check("isValidQuery", urls::isValidQuery, q -> TwinUrl.isValidQuery(urls, q), QUERIES),
                        urlCheck(urls, "http://example.com/?%s", QUERIES)),
                regexField(both, "domainRegex", domainChecks()),
                regexField(both, "hostnameRegex", domainChecks()),
                regexField(new Object[] {addresses}, "ipv4Validator",
                        check("isValidInet4Address", addresses::isValidInet4Address,
                                a -> TwinInet.isValidInet4Address(addresses, a), ADDRESSES),
                        check("isValidInet6Address(::ffff:%s)", a -> addresses.isValidInet6Address("::ffff:" + a),
                                a -> TwinInet.isValidInet6Address(addresses, "::ffff:" + a), ADDRESSES),
                        check("isValid", addresses::isValid, a -> TwinInet.isValid(addresses, a), ADDRESSES)));
    }

    private static Check[] domainChecks() {
        List<Check> checks = new ArrayList<>();
        for (DomainValidator validator : new DomainValidator[] {domains, localDomains}) {
            String local = validator == localDomains ? " (local allowed)" : "";
            checks.add(check("isValid" + local, validator::isValid, d -> TwinDomain.isValid(validator, d), NAMES));
            checks.add(check("isValidDomainSyntax" + local, validator::isValidDomainSyntax,
                    d -> TwinDomain.isValidDomainSyntax(validator, d), NAMES));
        }
        checks.add(urlCheck(urlsOverDomains, "http://%s/", NAMES));
        return checks.toArray(new Check[0]);
    }

    /** What every check gives, computed by `side`, on every input. */
    private static List<Outcome> outcomes(Home home, BiFunction<Check, String, Callable<?>> side) {
        List<Outcome> outcomes = new ArrayList<>();
        for (Check check : home.checks()) {
            for (String input : check.inputs()) outcomes.add(Outcome.of(side.apply(check, input)));
        }
        return outcomes;
    }

    private static List<Outcome> twinOutcomes(Home home) {
        return outcomes(home, (check, input) -> () -> check.twin().apply(input));
    }

    private static boolean anyDisagree(List<Outcome> a, List<Outcome> b) {
        for (int i = 0; i < a.size(); i++) {
            if (!a.get(i).agrees(b.get(i))) return true;
        }
        return false;
    }

    private static Pattern compiled(String text, int flags) {
        try {
            return Pattern.compile(text, flags);
        } catch (PatternSyntaxException e) {
            return null;
        }
    }

    /** The candidates for a difference, in the order they are tried. */
    private static List<Pattern> candidates(Pattern own, Difference difference) {
        String text = own.pattern();
        int n = text.length();
        List<Pattern> found = new ArrayList<>();
        List<Integer> at = new ArrayList<>();
        switch (difference) {
            case FIRST -> at.add(0);
            case LAST -> at.add(n - 1);
            case MIDDLE -> {
                for (int step = 0; step < n / 3; step++) {
                    at.add(n / 2 + step);
                    at.add(n / 2 - step - 1);
                }
            }
            case ONE_MORE -> {
                for (int i = n; i > 0; i--) at.add(i);
            }
            case ONE_LESS -> {
                for (int i = n - 1; i >= 0; i--) at.add(i);
            }
            case FLAGS -> {
                for (int flag : FLAGS) found.add(compiled(text, flag));
            }
        }
        for (int i : at) {
            if (difference == Difference.ONE_LESS) {
                found.add(compiled(text.substring(0, i) + text.substring(i + 1), 0));
                continue;
            }
            for (char c : CHARACTERS.toCharArray()) {
                if (difference == Difference.ONE_MORE) {
                    found.add(compiled(text.substring(0, i) + c + text.substring(i), 0));
                } else if (c != text.charAt(i)) {
                    found.add(compiled(text.substring(0, i) + c + text.substring(i + 1), 0));
                }
            }
        }
        found.removeIf(p -> p == null);
        return found;
    }

    @Test
    void everyLookAlikeGetsJavasAnswers() {
        List<String> failures = new ArrayList<>();
        int rows = 0;
        List<String> uncompilable = new ArrayList<>();
        for (Home home : homes()) {
            Pattern own = home.own().get();
            List<Outcome> ownAnswers = twinOutcomes(home);
            assertEquals(ownAnswers.toString(), outcomes(home, (check, input) -> () -> check.natively().apply(input))
                    .toString(), home.field() + ": the library's own expression");
            for (Difference difference : Difference.values()) {
                Pattern lookAlike = null;
                List<Pattern> candidates = candidates(own, difference);
                if (candidates.isEmpty()) {
                    // Not even a Pattern: no caller can put such a look-alike anywhere.
                    uncompilable.add(home.field() + " " + difference);
                    continue;
                }
                try {
                    for (Pattern candidate : candidates) {
                        home.put().accept(candidate);
                        if (anyDisagree(ownAnswers, twinOutcomes(home))) {
                            lookAlike = candidate;
                            break;
                        }
                    }
                    if (lookAlike == null) {
                        fail(home.field() + ": no look-alike differing in " + difference + " changes Java's answers");
                    }
                    rows++;
                    System.out.println("look-alike: " + home.field() + " " + difference + " /" + lookAlike.pattern()
                            + "/ flags " + lookAlike.flags());
                    for (Check check : home.checks()) {
                        for (String input : check.inputs()) {
                            Outcome twin = Outcome.of(() -> check.twin().apply(input));
                            Outcome natively = Outcome.of(() -> check.natively().apply(input));
                            if (!natively.agrees(twin)) {
                                failures.add(home.field() + " " + difference + " /" + lookAlike.pattern() + "/ flags "
                                        + lookAlike.flags() + ": " + check.method() + " on \"" + input + "\" "
                                        + natively + ", Java " + twin);
                            }
                        }
                    }
                } finally {
                    home.put().accept(own);
                }
            }
        }
        // AUTHORITY_REGEX opens with "(", whose group closes later: any other
        // first character leaves that ")" unbalanced.
        assertEquals(List.of("UrlValidator.AUTHORITY_PATTERN FIRST"), uncompilable, "differences no Pattern can have");
        assertEquals(7 * Difference.values().length - uncompilable.size(), rows, "one row per expression and difference");
        assertTrue(failures.isEmpty(), failures.size() + " answers differ from Java's:\n" + String.join("\n", failures));
    }
}
