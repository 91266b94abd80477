package org.vornix.kelvari.validator.routines;

import java.util.ArrayList;
import java.util.List;
import org.vornix.kelvari.validator.twin.Escape;

/**
 * The calls a group of recording validators received, in the order they came,
 * one entry "receiver.method(arguments)" each, arguments escaped as in the
 * corpus. One log per group, so that the order across objects counts too.
 */
final class CallLog {
    private final List<String> calls = new ArrayList<>();

    static String entry(String receiver, String method, Object... args) {
        StringBuilder text = new StringBuilder(receiver).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            text.append(i > 0 ? ", " : "");
            text.append(args[i] instanceof String s ? Escape.quote(s) : String.valueOf(args[i]));
        }
        return text.append(')').toString();
    }

    void add(String receiver, String method, Object... args) {
        calls.add(entry(receiver, method, args));
    }

    /** For the call a test makes to a twin directly, which passes no override. */
    void add(String entry) {
        calls.add(entry);
    }

    void clear() {
        calls.clear();
    }

    List<String> calls() {
        return List.copyOf(calls);
    }
}
