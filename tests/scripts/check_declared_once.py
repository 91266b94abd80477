#!/usr/bin/env python3
"""Fails when a Java class or member that the bodies reach is defined twice.

Usage: check_declared_once.py SOURCE_DIR   (checks runtime/, routines/ and client/)

A definition is a statement at namespace level of the form

    ClassRef Name("binary.Name");
    Slot<...> Name(Owner, "member", "descriptor" ...);

where Slot is any of the slot templates of runtime/translated_class.h and
runtime/method_slots.h (Method, StaticMethod, PrivateMethod, InterfaceMethod,
Constructor, Field, StaticField, FastMethod, FastStaticMethod, FieldGetter,
StaticConstant). `extern` declarations are not definitions. String macros
defined in the same file (#define NAME "...") are expanded, so descriptors
built from pieces compare as the JVM sees them; so are the class names
declared as constants (`inline constexpr char Name[] = "binary.Name";` in a
namespace ns, used as ns::Name from any file).

It fails on:
  - one C++ name defined twice (in two files' anonymous namespaces, say);
  - one Java class with two ClassRefs;
  - one member (its class, name and descriptor) with two slots;
  - a validator class or member (org.vornix.kelvari...) defined anywhere but
    routines/validators.cpp, the catalogue every body reaches them through;
  - a binary name ("java.net.URI", as a string literal outside comments)
    written twice: a class's TranslatedClass, ClassRef and reference type
    take its name from one constant.

Before the tree, the checker runs on built-in samples, so a checker that
stopped finding faults fails too.
"""
import pathlib
import re
import sys

CATALOGUE = "routines/validators.cpp"
VALIDATOR_PACKAGE = "org.vornix.kelvari."
SLOTS = ("Method|StaticMethod|PrivateMethod|InterfaceMethod|Constructor|Field|StaticField|FastMethod|"
         "FastStaticMethod|FieldGetter|StaticConstant")
DEFINITION = re.compile(r"^(?:(?:inline|static|const)\s+)*(ClassRef|(?:" + SLOTS + r")\s*<.*?>)\s+(\w+)\s*(\[\w*\])?\s*=?\s*[({](.*)$",
                        re.S)
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
MACRO = re.compile(r'^\s*#\s*define\s+(\w+)\s+((?:"(?:[^"\\]|\\.)*"\s*|\w+\s*)+)$', re.M)
# A namespace holding no braces, and a class name constant in it.
FLAT_NAMESPACE = re.compile(r"\bnamespace\s+(\w+)\s*\{([^{}]*)\}")
NAME_CONSTANT = re.compile(r'\bconstexpr\s+char\s+(\w+)\s*\[\s*\]\s*=\s*("(?:[^"\\]|\\.)*")\s*;')
# A qualified name ending in ns::Name.
QUALIFIED = re.compile(r"\b(?:\w+::)*(\w+::\w+)\b")
# A binary name: a package, then a class name (nested ones with $).
BINARY_NAME = re.compile(r"^(?:[a-z_][a-z0-9_]*\.)+[A-Z][\w$]*$")


def strip_comments(text):
    """Without comments; each line stays where it was."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n") or " ", text, flags=re.S)
    return re.sub(r'//[^\n]*|("(?:[^"\\\n]|\\.)*")', lambda m: m.group(1) or "", text)


def name_constants(files):
    """{"ns::Name": '"literal"'} for each class name constant of the files."""
    constants = {}
    for text in files.values():
        for namespace in FLAT_NAMESPACE.finditer(strip_comments(text)):
            for m in NAME_CONSTANT.finditer(namespace.group(2)):
                constants[f"{namespace.group(1)}::{m.group(1)}"] = m.group(2)
    return constants


def expand(text, macros, constants=None):
    """Replaces string macros and name constants by their literals, then joins adjacent literals."""
    if constants:
        text = QUALIFIED.sub(lambda m: constants.get(m.group(1), m.group(0)), text)
    for _ in range(4):
        text = re.sub(r"\b(\w+)\b", lambda m: macros.get(m.group(1), m.group(1)), text)
    return re.sub(r'"\s*"', "", text)


def binary_names_written(path_name, text):
    """(binary name, path, line) of each string literal that is one."""
    text = strip_comments(text)
    return [(m.group(1), path_name, text.count("\n", 0, m.start()) + 1)
            for m in STRING.finditer(text) if BINARY_NAME.match(m.group(1))]


def definitions(path_name, text, constants=None):
    """(name, kind, owner, strings, line) of each namespace-level definition."""
    text = strip_comments(text)
    macros = {}
    for m in MACRO.finditer(text):
        macros[m.group(1)] = m.group(2).strip()
    found = []
    # Statements at namespace level: braces of namespaces are transparent,
    # function and class bodies are skipped.
    depth_stack, statement, start_line, line = [], [], 1, 1
    i = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            end = i + 1
            while text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            statement.append(text[i:end + 1])
            i = end + 1
            continue
        if c == "\n":
            line += 1
        if c == "#" and "".join(statement).strip() == "":
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
            continue
        if c == "{":
            head = "".join(statement).strip()
            if re.match(r"^(?:inline\s+)?namespace\b[\w:\s]*$|^extern\s+\"C\"$", head):
                depth_stack.append("namespace")
                statement, start_line = [], line
                i += 1
                continue
            # A definition with a brace initialiser, or a function/class body:
            # skip to the matching brace, keeping it in the statement.
            depth, end = 0, i
            while True:
                if text[end] == '"':
                    end += 1
                    while text[end] != '"':
                        end += 2 if text[end] == "\\" else 1
                elif text[end] == "{":
                    depth += 1
                elif text[end] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                end += 1
            line += text.count("\n", i, end)
            statement.append(text[i:end + 1])
            i = end + 1
            # A brace initialiser belongs to its statement; a function or
            # class body ends it.
            if not (head.endswith("=") or DEFINITION.match(head + "(")):
                statement, start_line = [], line
            continue
        if c == "}":
            if depth_stack:
                depth_stack.pop()
            statement, start_line = [], line
            i += 1
            continue
        if c == ";":
            body = "".join(statement).strip()
            m = DEFINITION.match(body)
            if m and not body.startswith("extern"):
                kind, name, rest = m.group(1).split("<")[0].strip(), m.group(2), expand(m.group(4), macros, constants)
                # An array of slots defines one per entry, {Owner, "name", ...}.
                entries = re.findall(r"\{\s*(\w+)\s*,([^{}]*)\}", rest) if m.group(3) else []
                if not m.group(3):
                    owner = re.match(r"\s*(\w+)", rest)
                    entries = [(owner.group(1) if owner else "", rest)]
                for index, (owner, strings) in enumerate(entries):
                    entry = f"{name}[{index}]" if m.group(3) else name
                    found.append((entry, kind, owner, STRING.findall(strings), path_name, start_line))
            statement, start_line = [], line
            i += 1
            continue
        if not statement and c.isspace():
            start_line = line
        statement.append(c)
        i += 1
    return found


def check(files):
    """files: {relative path: text}. Returns the failures."""
    failures = []
    constants = name_constants(files)
    defs = [d for path, text in sorted(files.items()) for d in definitions(path, text, constants)]
    by_name, classes, members = {}, {}, {}
    class_of = {}
    for name, kind, owner, strings, path, line in defs:
        if kind == "ClassRef" and strings:
            class_of[(path, name)] = strings[0]
    for name, kind, owner, strings, path, line in defs:
        where = f"{path}:{line}"
        if name in by_name:
            failures.append(f"{where}: {name} is defined again (first at {by_name[name]})")
        else:
            by_name[name] = where
        if kind == "ClassRef":
            java = strings[0] if strings else ""
            key = java
        else:
            # The owner is a ClassRef of the same file, or one declared once elsewhere.
            java = class_of.get((path, owner)) or next((v for (p, n), v in class_of.items() if n == owner), owner)
            member = "<init>" if kind == "Constructor" else (strings[0] if strings else "")
            descriptor = strings[0 if kind == "Constructor" else 1] if len(strings) > (0 if kind == "Constructor" else 1) else ""
            key = (java, member, descriptor)
        table = classes if kind == "ClassRef" else members
        if key in table:
            failures.append(f"{where}: {name} declares {key} again (first as {table[key]})")
        else:
            table[key] = f"{name} at {where}"
        name_in_dots = java.replace("/", ".").lstrip("[L")
        if name_in_dots.startswith(VALIDATOR_PACKAGE) and path != CATALOGUE:
            failures.append(f"{where}: {name} of {java} belongs in {CATALOGUE}")
    first_written = {}
    for binary_name, path, line in (w for p, t in sorted(files.items()) for w in binary_names_written(p, t)):
        where = f"{path}:{line}"
        if binary_name in first_written:
            failures.append(f"{where}: the binary name {binary_name} is written again (first at "
                            f"{first_written[binary_name]}): take it from one constant")
        else:
            first_written[binary_name] = where
    return failures


SAMPLES = [
    # (files, number of failures expected)
    ({CATALOGUE: 'namespace a { ClassRef V("org.vornix.kelvari.V");\n'
                 'Method<jint()> V_size(V, "size", "()I"); }',
      "runtime/jdk.cpp": 'namespace a { ClassRef S("java.lang.String");\n'
                         '#define STR "Ljava/lang/String;"\n'
                         'FastMethod<jint(jstring)> S_indexOf(S, "indexOf", "(" STR ")I", fast::f);\n'
                         'Method<jint(jstring, jint)> S_indexOf_from(S, "indexOf", "(" STR "I)I");\n'
                         'int helper(int x) { ClassRef own("x"); return x; }\n'
                         'StaticField<jobject> cases[] = {{S, "a", "I"}, {S, "b", "I"}};\n'
                         'ClassRef Obj("java.lang.Object"); }'}, 0),
    ({"routines/a.cpp": 'namespace { ClassRef R("org.vornix.kelvari.R"); }',
      CATALOGUE: 'ClassRef R("org.vornix.kelvari.R");'}, 4),
    ({"routines/a.cpp": 'namespace { ClassRef S("java.lang.String"); }',
      "runtime/b.cpp": 'namespace { ClassRef S2("java.lang.String"); }'}, 2),
    ({"runtime/a.cpp": 'ClassRef S("java.lang.String");\n#define D "()I"\n'
                       'Method<jint()> S_length(S, "length", D);\n'
                       'Method<jint()> S_len(S, "len" "gth", "()" "I");'}, 1),
    ({CATALOGUE: 'ClassRef D("org.vornix.kelvari.D");\n'
                 'Constructor<jboolean, jobject> D_a(D, "(ZLjava/util/List;)V");\n'
                 'Constructor<jboolean, jobject> D_b(D, "(ZLjava/util/List;)V");'}, 1),
    ({CATALOGUE: 'ClassRef D("org.vornix.kelvari.D");',
      "routines/x.cpp": 'StaticField<jobject> D_X(D, "X", "LD;");'}, 1),
    ({CATALOGUE: 'ClassRef D("org.vornix.kelvari.D");\nStaticField<jobject> D_X(D, "X", "LD;");',
      "routines/y.cpp": '#define T "LD;"\nStaticField<jobject> xs[2] = {\n  {D, "Y", T}, {D, "X", T},\n};'}, 3),
    # One constant names the class for its TranslatedClass, ClassRef and type;
    # comments, descriptors and dotted texts that name no class do not count.
    ({"routines/validators.h": 'namespace v {\nnamespace binary_names {\n'
                               'inline constexpr char V[] = "org.vornix.kelvari.V";\n}  // namespace binary_names\n'
                               'using jv = Instance<binary_names::V>;\n}',
      "routines/v.cpp": '// TranslatedClass t{"org.vornix.kelvari.V"};\n/* "org.vornix.kelvari.V" */\n'
                        'template <> TranslatedClass translated_class<1>{v::binary_names::V};\n'
                        'const char* p = "java.version"; const char* q = "java.version";',
      CATALOGUE: 'ClassRef V(binary_names::V);\nMethod<jint(), jv> V_size(V, "size", "()Lorg/vornix/kelvari/V;");'}, 0),
    # The same name written again, in a class's file or beside the constant.
    ({"routines/validators.h": 'namespace binary_names { inline constexpr char V[] = "org.vornix.kelvari.V"; }',
      "routines/v.cpp": 'template <> TranslatedClass translated_class<1>{"org.vornix.kelvari.V"};',
      CATALOGUE: 'ClassRef V(binary_names::V);\nClassRef S("java.lang.String");',
      "runtime/jdk.cpp": 'namespace {\nconst char* s =\n  "java.lang.String";\n}'}, 2),
    # A validator's ClassRef through the constant is still the catalogue's alone.
    ({"routines/validators.h": 'namespace binary_names { inline constexpr char V[] = "org.vornix.kelvari.V"; }',
      "routines/v.cpp": 'namespace { ClassRef Own(validators::binary_names::V); }',
      CATALOGUE: 'ClassRef V(binary_names::V);'}, 2),
]


def main():
    for number, (files, expected) in enumerate(SAMPLES):
        failures = check(files)
        if len(failures) != expected:
            print(f"checker sample {number}: expected {expected} failures, got {failures}")
            return 1
    root = pathlib.Path(sys.argv[1])
    files = {}
    for pattern in ("runtime/**/*.cpp", "runtime/**/*.h", "routines/**/*.cpp", "routines/**/*.h", "client/**/*.cpp"):
        for path in root.glob(pattern):
            files[path.relative_to(root).as_posix()] = path.read_text(encoding="utf-8")
    failures = check(files)
    for failure in failures:
        print(failure)
    count = sum(len(definitions(p, t)) for p, t in files.items())
    if count < 100:
        print(f"only {count} definitions found: the parser lost them")
        return 1
    print(f"{count} definitions, each declared once" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
