package org.vornix.kelvari.bench;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import org.vornix.kelvari.bench.JniCensus.Counts;
import org.vornix.kelvari.validator.routines.DomainValidator;
import org.vornix.kelvari.validator.routines.DomainValidator.ArrayType;
import org.vornix.kelvari.validator.routines.InetAddressValidator;
import org.vornix.kelvari.validator.routines.RegexValidator;
import org.vornix.kelvari.validator.routines.UrlValidator;

/**
 * Holds each method to its row of the budget table (args[0]): on its input,
 * one call makes exactly the JNI calls, calls into Java and native entries
 * the row says. More means a shortcut was lost; fewer, that the row must come
 * down with the change. Run with -agentpath:jni_census; {@code --write}
 * after the table's path writes the counts as measured into it instead.
 */
public final class JniBudgetCheck {
    private static final String SEPARATOR = " | ";
    private static volatile Object sink;

    private JniBudgetCheck() {}

    private static Map<String, Function<String, Object>> methods() {
        UrlValidator url = new UrlValidator();
        DomainValidator domain = DomainValidator.getInstance();
        DomainValidator local = DomainValidator.getInstance(true);
        InetAddressValidator inet = InetAddressValidator.getInstance();
        RegexValidator regex = new RegexValidator("^(\\d+)-(\\d+)$", "^x(y)?$");
        RegexValidator anyCase = new RegexValidator(new String[] {"^(\\d+)-(\\d+)$", "^X(Y)?$"}, false);
        // The eighth and the thousandth of as many validators, each used once,
        // after the shared one, as a program would use them.
        inet.isValidInet4Address("10.0.0.1");
        List<InetAddressValidator> many = new ArrayList<>();
        for (int i = 0; i < 1000; i++) {
            many.add(new InetAddressValidator());
            many.get(i).isValidInet4Address("10.0.0." + i % 256);
        }
        Map<String, Function<String, Object>> methods = new LinkedHashMap<>();
        methods.put("new UrlValidator", s -> new UrlValidator());
        methods.put("UrlValidator.getInstance", s -> UrlValidator.getInstance());
        methods.put("UrlValidator.isValid", url::isValid);
        for (String name : new String[] {"isValidScheme", "isValidAuthority", "isValidPath", "isValidQuery",
                "isValidFragment"}) {
            methods.put("UrlValidator." + name, s -> invoke(url, name, s));
        }
        methods.put("new InetAddressValidator", s -> new InetAddressValidator());
        methods.put("InetAddressValidator.getInstance", s -> InetAddressValidator.getInstance());
        methods.put("InetAddressValidator.isValid", inet::isValid);
        methods.put("InetAddressValidator.isValidInet4Address", inet::isValidInet4Address);
        methods.put("InetAddressValidator.isValidInet6Address", inet::isValidInet6Address);
        methods.put("InetAddressValidator.isValidInet4Address, 8th instance", many.get(7)::isValidInet4Address);
        methods.put("InetAddressValidator.isValidInet4Address, 1000th instance", many.get(999)::isValidInet4Address);
        methods.put("new RegexValidator", s -> new RegexValidator(s));
        methods.put("RegexValidator.isValid", regex::isValid);
        methods.put("RegexValidator.match", regex::match);
        methods.put("RegexValidator.validate", regex::validate);
        methods.put("RegexValidator.toString", s -> regex.toString());
        methods.put("RegexValidator.isValid, any case", anyCase::isValid);
        methods.put("DomainValidator.getInstance", s -> DomainValidator.getInstance());
        methods.put("DomainValidator.getInstance(true)", s -> DomainValidator.getInstance(true));
        methods.put("DomainValidator.isValid", domain::isValid);
        methods.put("DomainValidator.isValid, local allowed", local::isValid);
        methods.put("DomainValidator.isValidTld", domain::isValidTld);
        methods.put("DomainValidator.isValidInfrastructureTld", domain::isValidInfrastructureTld);
        methods.put("DomainValidator.isValidGenericTld", domain::isValidGenericTld);
        methods.put("DomainValidator.isValidCountryCodeTld", domain::isValidCountryCodeTld);
        methods.put("DomainValidator.isValidLocalTld", domain::isValidLocalTld);
        methods.put("DomainValidator.isAllowLocal", s -> domain.isAllowLocal());
        methods.put("DomainValidator.getTLDEntries", s -> DomainValidator.getTLDEntries(ArrayType.valueOf(s)));
        methods.put("DomainValidator.getOverrides", s -> domain.getOverrides(ArrayType.valueOf(s)));
        methods.put("DomainValidator.ArrayType.values", s -> ArrayType.values());
        methods.put("DomainValidator.ArrayType.valueOf", ArrayType::valueOf);
        return methods;
    }

    private static Object invoke(Object target, String name, String argument) {
        try {
            Method method = target.getClass().getDeclaredMethod(name, String.class);
            method.setAccessible(true);
            return method.invoke(target, argument);
        } catch (InvocationTargetException e) {
            return e.getCause();
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /** One call's counts, after three calls that resolve and cache what it needs. */
    private static Counts measure(Function<String, Object> method, String input) {
        for (int i = 0; i < 3; i++) call(method, input);
        Counts once = JniCensus.during(() -> call(method, input));
        Counts again = JniCensus.during(() -> call(method, input));
        if (!once.equals(again)) {
            throw new AssertionError("two calls counted differently: " + once + ", " + again);
        }
        return once;
    }

    private static void call(Function<String, Object> method, String input) {
        try {
            sink = method.apply(input);
        } catch (RuntimeException e) {
            sink = e;  // a thrown exception is an outcome too, counted as any other
        }
    }

    public static void main(String[] args) throws IOException {
        Map<String, Function<String, Object>> methods = methods();
        List<String> failures = new ArrayList<>();
        StringBuilder measured = new StringBuilder();
        int rows = 0;
        for (String line : Files.readAllLines(Path.of(args[0]), StandardCharsets.UTF_8)) {
            if (line.isBlank() || line.startsWith("#")) {
                measured.append(line).append('\n');
                continue;
            }
            String[] cells = line.split(" \\| ", -1);
            if (cells.length != 5 || !methods.containsKey(cells[0].strip())) {
                throw new IllegalArgumentException("not a row of a known method: " + line);
            }
            String method = cells[0].strip();
            String input = cells[1].strip().equals("null") ? null : cells[1].strip().replace("\\s", " ");
            Counts budget = new Counts(Long.parseLong(cells[2].strip()), Long.parseLong(cells[3].strip()),
                    Long.parseLong(cells[4].strip()));
            Counts got = measure(methods.get(method), input);
            rows++;
            measured.append(String.format("%-58s | %-40s | %4d | %3d | %3d%n", method, cells[1].strip(),
                    got.jniCalls(), got.callsIntoJava(), got.nativeEntries()));
            if (!got.equals(budget)) {
                String verdict = got.jniCalls() > budget.jniCalls() || got.callsIntoJava() > budget.callsIntoJava()
                        || got.nativeEntries() > budget.nativeEntries() ? "over its budget" : "under: lower its row";
                failures.add(method + "(" + cells[1].strip() + "): " + verdict + ": row " + budget + ", got " + got);
            }
        }
        if (args.length > 1 && args[1].equals("--write")) {
            Files.writeString(Path.of(args[0]), measured, StandardCharsets.UTF_8);
            System.out.println("jni_budgets: " + rows + " rows written");
            return;
        }
        if (rows == 0) throw new AssertionError("no rows in " + args[0]);
        if (!failures.isEmpty()) {
            throw new AssertionError(failures.size() + " of " + rows + " rows differ:\n  "
                    + String.join("\n  ", failures) + "\nas measured (jni | java | entries):\n" + measured);
        }
        System.out.println("jni_budgets: " + rows + " rows held");
    }
}
