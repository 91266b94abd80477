#!/usr/bin/env python3
"""Fails when a member with a fast path has no fast-versus-real case.

Usage: check_fast_members_tested.py SOURCE_DIR

The fast members are read from their declarations in runtime/jdk.h and
routines/validators.h:

    inline FastMethod<Signature[, Dispatch::Static]> Name{Owner, "javaName", fast};
    inline FieldGetter<T, Self> Name{Owner, "javaName", "field", known};

Each must have, in tests/cpp/fast_path_test.cpp, one test (a TEST or TEST_F
block) that uses it (jdk::Name) beside its real call:
  - a FastMethod's real twin, a slot declared in that file with the same
    Java name and the same C++ signature, `Method<Signature> real_x(jdk::Owner, "javaName")`
    (`StaticMethod` for a static one), named in the same test;
  - a FieldGetter's real call, `real(getter)` (the getter's own call
    slot), in the same test: a table of getters may be compared in one loop.

Before the tree, the checker runs on built-in samples, so a checker that
stopped finding faults fails too.
"""
import pathlib
import re
import sys

DECLARATIONS = ("runtime/jdk.h", "routines/validators.h")
TESTS = "tests/cpp/fast_path_test.cpp"
FAST_METHOD = re.compile(
    r"\bFastMethod<\s*(?P<sig>[^<>]*?\))\s*(?P<static>,\s*Dispatch::Static\s*)?>\s+(?P<name>\w+)\s*\{\s*\w+\s*,\s*\"(?P<java>[^\"]+)\"")
FIELD_GETTER = re.compile(r"\bFieldGetter<[^;{]*?>\s+(?P<name>\w+)\s*\{\s*\w+\s*,\s*\"(?P<java>[^\"]+)\"")
TWIN = re.compile(r"\b(?P<kind>StaticMethod|Method)<\s*(?P<sig>[^<>]*?\))[^;{(]*?>\s+(?P<name>\w+)\s*[({]\s*(?:jdk::)?\w+\s*,\s*\"(?P<java>[^\"]+)\"")
TEST_START = re.compile(r"^TEST(?:_F)?\s*\(\s*\w+\s*,\s*(\w+)\s*\)", re.M)


def squeeze(text):
    return re.sub(r"\s+", "", text)


def fast_members(text):
    """(name, kind, java name, signature, static) of each fast member declared."""
    found = [(m["name"], "FastMethod", m["java"], squeeze(m["sig"]), bool(m["static"])) for m in FAST_METHOD.finditer(text)]
    found += [(m["name"], "FieldGetter", m["java"], "", False) for m in FIELD_GETTER.finditer(text)]
    return found


def tests_of(text):
    """{test name: its text}, each test running up to the next."""
    starts = list(TEST_START.finditer(text))
    return {m.group(1): text[m.start():starts[i + 1].start() if i + 1 < len(starts) else len(text)]
            for i, m in enumerate(starts)}


def check(declarations, test_text):
    failures = []
    twins = [(m["name"], m["kind"] == "StaticMethod", m["java"], squeeze(m["sig"])) for m in TWIN.finditer(test_text)]
    tests = tests_of(test_text)
    members = fast_members(declarations)
    for name, kind, java, signature, static in members:
        used = re.compile(r"\bjdk::%s\b" % re.escape(name))
        if kind == "FastMethod":
            names = [t for t, s, j, sig in twins if s == static and j == java and sig == signature]
            real = [re.compile(r"\b%s\b" % re.escape(t)) for t in names]
            what = f"a real twin ({'StaticMethod' if static else 'Method'}<{signature}> ..., \"{java}\")"
        else:
            # The test may hold its getters in a table: real(*getter).
            real = [re.compile(r"\breal\(")]
            what = "its real call, real(getter)"
        if not any(used.search(body) and any(r.search(body) for r in real) for body in tests.values()):
            failures.append(f"{name}: no test compares jdk::{name} with {what} in {TESTS}")
    return failures, len(members)


SAMPLES = [
    # (declarations, tests, failures expected)
    ('inline FastMethod<jint()> String_length{String, "length", fast::length};\n'
     'inline FastMethod<jint(jstring), Dispatch::Static> Integer_parseInt{Integer, "parseInt", fast::p};\n'
     'inline FieldGetter<jstring, juri> URI_getScheme{URI, "getScheme", "scheme", known};',
     'Method<jint()> real_length(jdk::String, "length");\n'
     'StaticMethod<jint(jstring)> real_parseInt(jdk::Integer, "parseInt");\n'
     'TEST_F(F, A) {\n  f.call(s, jdk::String_length); f.call(s, real_length);\n}\n'
     'TEST_F(F, B) {\n  f.call(jdk::Integer_parseInt, s) + f.call(real_parseInt, s);\n'
     '  f.call(u, jdk::URI_getScheme) == f.call(u, real(jdk::URI_getScheme));\n}\n', 0),
    # Each of the three without a case: the twin in another test, a twin of
    # another signature, a getter never called for real.
    ('inline FastMethod<jint()> String_length{String, "length", fast::length};\n'
     'inline FastMethod<jint(jstring, jint)> String_indexOf_from{String, "indexOf", fast::i};\n'
     'inline FieldGetter<jstring, juri> URI_getScheme{URI, "getScheme", "scheme", known};',
     'Method<jint()> real_length(jdk::String, "length");\n'
     'Method<jint(jstring)> real_indexOf(jdk::String, "indexOf");\n'
     'TEST_F(F, A) {\n  f.call(s, jdk::String_length); f.call(s, jdk::String_indexOf_from, t, 0);\n'
     '  f.call(u, jdk::URI_getScheme);\n}\n'
     'TEST_F(F, B) {\n  f.call(s, real_length); f.call(s, real_indexOf, t);\n}\n', 3),
    # A static fast member is not answered by an instance twin.
    ('inline FastMethod<jint(jstring), Dispatch::Static> Integer_parseInt{Integer, "parseInt", fast::p};',
     'Method<jint(jstring)> real_parseInt(jdk::Integer, "parseInt");\n'
     'TEST(F, A) {\n  f.call(jdk::Integer_parseInt, s) + f.call(s, real_parseInt, s);\n}\n', 1),
]


def main():
    for number, (declarations, tests, expected) in enumerate(SAMPLES):
        failures, _ = check(declarations, tests)
        if len(failures) != expected:
            print(f"checker sample {number}: expected {expected} failures, got {failures}")
            return 1
    root = pathlib.Path(sys.argv[1])
    declarations = "\n".join((root / path).read_text(encoding="utf-8") for path in DECLARATIONS)
    failures, count = check(declarations, (root / TESTS).read_text(encoding="utf-8"))
    for failure in failures:
        print(failure)
    if count < 10:
        print(f"only {count} fast members found: the parser lost them")
        return 1
    print(f"{count} fast members, each with a fast-versus-real case" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
