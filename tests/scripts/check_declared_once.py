#!/usr/bin/env python3
"""Fails when a Java class or member that the bodies reach is declared other than once, in one line.

Usage: check_declared_once.py SOURCE_DIR   (checks runtime/, routines/ and client/)

A definition is a statement at namespace level of the form

    inline ClassRef Name{"binary.Name"};          (or {class_of<jtype>}, {translated::Name})
    inline Slot<Signature...> Name{Owner, "member", ...};

where Slot is any of the slot templates of runtime/translated_class.h and
runtime/method_slots.h (Method, StaticMethod, PrivateMethod, InterfaceMethod,
Constructor, Field, StaticField, FastMethod, FieldGetter, StaticConstant).
A member is told apart by its class, its Java name and its C++ signature, from
which its descriptor is derived. A class named through a reference type
(class_of<juri>) or a translated class (translated::UrlValidator) is resolved
to its binary name through the `using j... = Instance<...>` aliases, the
`NumberedClass<N> Name{...}` registry and the class name constants
(`inline constexpr char Name[] = "binary.Name";` in a namespace ns, used as
ns::Name from any file).

It fails on:
  - one C++ name defined twice (in two files' anonymous namespaces, say);
  - one Java class with two ClassRefs;
  - one member (its class, name and C++ signature) with two slots;
  - an `extern` declaration of a ClassRef, a slot or a FixedExpression: a
    member, or the expression a field is declared with, is declared
    once, as an inline variable, never declared again where it is defined;
  - a JNI descriptor written by hand as a string literal ("(I)Z",
    "[Ljava/lang/String;", "Ljava/net/URI;"): descriptors are derived from
    C++ types;
  - a validator class or member (org.vornix.kelvari...) defined anywhere but
    routines/validators.h, the catalogue every body reaches them through;
  - a binary name ("java.net.URI", as a string literal outside comments)
    written twice: a class's TranslatedClass, ClassRef and reference type
    take its name from one constant.

Before the tree, the checker runs on built-in samples, so a checker that
stopped finding faults fails too.
"""
import pathlib
import re
import sys

CATALOGUE = "routines/validators.h"
# Where each C++ type's Java type is written, once: the one place descriptors are built from.
DERIVATION = "runtime/signature.h"
VALIDATOR_PACKAGE = "org.vornix.kelvari."
SLOTS = ("Method|StaticMethod|PrivateMethod|InterfaceMethod|Constructor|Field|StaticField|FastMethod|"
         "FieldGetter|StaticConstant")
DEFINITION = re.compile(r"^(?:(?:inline|static|const)\s+)*(ClassRef|(?:" + SLOTS + r")\s*<.*?>)\s+(\w+)\s*(\[\w*\])?\s*=?\s*[({](.*)$",
                        re.S)
EXTERN = re.compile(r"^\s*extern\s+(?:(?:const\s+)?(?:ClassRef|FixedExpression)\b|(?:" + SLOTS + r")\s*<)", re.M)
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
# A namespace holding no braces, and a class name constant in it.
FLAT_NAMESPACE = re.compile(r"\bnamespace\s+(\w+)\s*\{([^{}]*)\}")
NAME_CONSTANT = re.compile(r'\bconstexpr\s+char\s+(\w+)\s*\[\s*\]\s*=\s*("(?:[^"\\]|\\.)*")\s*;')
INSTANCE_ALIAS = re.compile(r'\busing\s+(\w+)\s*=\s*Instance<\s*("[^"]*"|[\w:]+)')
NUMBERED = re.compile(r'\bNumberedClass<\s*\d+\s*>\s+(\w+)\s*\{\s*("[^"]*"|[\w:]+)\s*\}')
# A binary name: a package, then a class name (nested ones with $).
BINARY_NAME = re.compile(r"^(?:[a-z_][a-z0-9_]*\.)+[A-Z][\w$]*$")
# A JNI descriptor: a method's, an array's or a class's.
FIELD_TYPE = r"\[*(?:[ZBCSIJFD]|L[\w/$]+;)"
DESCRIPTOR = re.compile(r"^(?:\((?:" + FIELD_TYPE + r")*\)(?:V|" + FIELD_TYPE + r")|\[+(?:[ZBCSIJFD]|L[\w/$]+;)|L[\w/$]+/[\w/$]+;)$")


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


def name_constants(files):
    """{"ns::Name": "literal"} for each class name constant of the files."""
    constants = {}
    for text in files.values():
        for namespace in FLAT_NAMESPACE.finditer(strip_comments(text)):
            for m in NAME_CONSTANT.finditer(namespace.group(2)):
                constants[f"{namespace.group(1)}::{m.group(1)}"] = m.group(2)[1:-1]
    return constants


def class_names(files, constants):
    """{"jtype" or "Name" of a NumberedClass: binary name} through the files' aliases and registry."""
    def resolve(argument):
        if argument.startswith('"'):
            return argument[1:-1].replace("/", ".")
        qualified = "::".join(argument.split("::")[-2:])
        return constants.get(qualified, argument)
    names = {}
    for text in files.values():
        text = strip_comments(text)
        for m in INSTANCE_ALIAS.finditer(text):
            names[m.group(1)] = resolve(m.group(2))
        for m in NUMBERED.finditer(text):
            names["translated::" + m.group(1)] = resolve(m.group(2))
    return names


def template_argument(slot):
    """The slot's first template argument (its C++ signature), without spaces."""
    if "<" not in slot:
        return ""
    inner = slot[slot.index("<") + 1:slot.rindex(">")]
    depth = 0
    for i, c in enumerate(inner):
        depth += c in "<(" and 1 or (c in ">)" and -1 or 0)
        if c == "," and depth == 0:
            inner = inner[:i]
            break
    return re.sub(r"\s+", "", inner)


def class_of_arguments(arguments, names, constants):
    """The Java class a ClassRef's arguments name."""
    text = arguments.strip().rstrip(")}").strip()
    m = re.match(r'^"((?:[^"\\]|\\.)*)"$', text)
    if m:
        return m.group(1) if m.group(1).startswith("[") else m.group(1).replace("/", ".")
    m = re.match(r"^class_of<\s*(.*)\s*>$", text)
    if m:
        return names.get(m.group(1).strip(), m.group(1).strip())
    m = re.match(r"^(?:\w+::)*(translated::\w+)$", text)
    if m:
        return names.get(m.group(1), m.group(1))
    qualified = "::".join(text.split("::")[-2:])
    return constants.get(qualified, text)




def externs_written(path_name, text):
    text = strip_comments(text)
    return [(path_name, text.count("\n", 0, m.start()) + 1) for m in EXTERN.finditer(text)]


def literals_written(path_name, text, form):
    """(literal, path, line) of each string literal of that form (a binary name, a descriptor)."""
    text = strip_comments(text)
    return [(m.group(1), path_name, text.count("\n", 0, m.start()) + 1)
            for m in STRING.finditer(text) if form.match(m.group(1))]


def definitions(path_name, text):
    """(name, kind, owner, strings, signature, arguments, path, line) of each namespace-level definition."""
    text = strip_comments(text)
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
                kind, name, rest = m.group(1).split("<")[0].strip(), m.group(2), m.group(4)
                signature = template_argument(m.group(1))
                # An array of slots defines one per entry, {Owner, "name", ...}.
                entries = re.findall(r"\{\s*(\w+)\s*,([^{}]*)\}", rest) if m.group(3) else []
                if not m.group(3):
                    owner = re.match(r"\s*(\w+)", rest)
                    entries = [(owner.group(1) if owner else "", rest)]
                for index, (owner, strings) in enumerate(entries):
                    entry = f"{name}[{index}]" if m.group(3) else name
                    found.append((entry, kind, owner, STRING.findall(strings), signature, strings, path_name, start_line))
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
    names = class_names(files, constants)
    defs = [d for path, text in sorted(files.items()) for d in definitions(path, text)]
    by_name, classes, members = {}, {}, {}
    class_of = {}
    for name, kind, owner, strings, signature, arguments, path, line in defs:
        if kind == "ClassRef":
            class_of[(path, name)] = class_of_arguments(arguments, names, constants)
    for name, kind, owner, strings, signature, arguments, path, line in defs:
        where = f"{path}:{line}"
        if name in by_name:
            failures.append(f"{where}: {name} is defined again (first at {by_name[name]})")
        else:
            by_name[name] = where
        if kind == "ClassRef":
            java = class_of[(path, name)]
            key = java
        else:
            # The owner is a ClassRef of the same file, or one declared once elsewhere.
            java = class_of.get((path, owner)) or next((v for (p, n), v in class_of.items() if n == owner), owner)
            member = "<init>" if kind == "Constructor" else (strings[0] if strings else "")
            key = (java, member, signature)
        table = classes if kind == "ClassRef" else members
        if key in table:
            failures.append(f"{where}: {name} declares {key} again (first as {table[key]})")
        else:
            table[key] = f"{name} at {where}"
        name_in_dots = java.replace("/", ".").lstrip("[L")
        if name_in_dots.startswith(VALIDATOR_PACKAGE) and path != CATALOGUE:
            failures.append(f"{where}: {name} of {java} belongs in {CATALOGUE}")
    first_written = {}
    for binary_name, path, line in (w for p, t in sorted(files.items()) for w in literals_written(p, t, BINARY_NAME)):
        where = f"{path}:{line}"
        if binary_name in first_written:
            failures.append(f"{where}: the binary name {binary_name} is written again (first at "
                            f"{first_written[binary_name]}): take it from one constant")
        else:
            first_written[binary_name] = where
    for descriptor, path, line in (w for p, t in sorted(files.items()) if p != DERIVATION
                                   for w in literals_written(p, t, DESCRIPTOR)):
        failures.append(f"{path}:{line}: the descriptor {descriptor} is written by hand: derive it from a C++ type")
    for path, line in (w for p, t in sorted(files.items()) for w in externs_written(p, t)):
        failures.append(f"{path}:{line}: a class or member declared extern: declare it once, inline, where it is defined")
    return failures


SAMPLES = [
    # (files, number of failures expected)
    ({CATALOGUE: 'namespace a { inline ClassRef V{"org.vornix.kelvari.V"};\n'
                 'inline Method<jint(), jv> V_size{V, "size"}; }',
      "runtime/jdk.h": 'namespace a { inline ClassRef S{"java.lang.String"};\n'
                       'inline FastMethod<jint(jstring)> S_indexOf{S, "indexOf", fast::f};\n'
                       'inline Method<jint(jstring, jint)> S_indexOf_from{S, "indexOf"};\n'
                       'int helper(int x) { ClassRef own("x"); return x; }\n'
                       'StaticField<jobject> cases[] = {{S, "a"}, {S, "b"}};\n'
                       'inline ClassRef Obj{"java.lang.Object"};\n'
                       'inline ClassRef Uri{class_of<juri>};\ninline ClassRef Strings{class_of<jstringArray>}; }\n'
                       '// "(I)Z" in a comment, and "java.version", "a;b" in code\nconst char* v = "java.version";'}, 0),
    ({"routines/a.cpp": 'namespace { ClassRef R("org.vornix.kelvari.R"); }',
      CATALOGUE: 'inline ClassRef R{"org.vornix.kelvari.R"};'}, 4),
    ({"routines/a.cpp": 'namespace { ClassRef S("java.lang.String"); }',
      "runtime/b.cpp": 'namespace { ClassRef S2("java.lang.String"); }'}, 2),
    # The same member twice, and an overload by its signature.
    ({"runtime/a.h": 'inline ClassRef S{"java.lang.String"};\n'
                     'inline Method<jint()> S_length{S, "length"};\n'
                     'inline Method<jint( )> S_len{S, "length"};\n'
                     'inline Method<jint(jint)> S_len_int{S, "length"};'}, 1),
    ({CATALOGUE: 'inline ClassRef D{"org.vornix.kelvari.D"};\n'
                 'inline Constructor<jd(jboolean, jlist)> D_a{D};\n'
                 'inline Constructor<jd(jboolean, jlist)> D_b{D};'}, 1),
    ({CATALOGUE: 'inline ClassRef D{"org.vornix.kelvari.D"};',
      "routines/x.cpp": 'StaticField<jobject> D_X(D, "X");'}, 1),
    ({CATALOGUE: 'inline ClassRef D{"org.vornix.kelvari.D"};\ninline StaticField<jobject> D_X{D, "X"};',
      "routines/y.cpp": 'StaticField<jobject> xs[2] = {\n  {D, "Y"}, {D, "X"},\n};'}, 3),
    # One constant names the class for its TranslatedClass, ClassRef and type;
    # comments and dotted texts that name no class do not count.
    ({CATALOGUE: 'namespace v {\nnamespace binary_names {\n'
                 'inline constexpr char V[] = "org.vornix.kelvari.V";\n}  // namespace binary_names\n'
                 'namespace translated {\ninline NumberedClass<1> V{binary_names::V};\n}\n'
                 'using jv = Instance<binary_names::V>;\n'
                 'inline ClassRef V{translated::V};\ninline Method<jint(), jv> V_size{V, "size"};\n}',
      "routines/v.cpp": '// TranslatedClass t{"org.vornix.kelvari.V"};\n/* "org.vornix.kelvari.V" */\n'
                        'TranslatedClass& klass = translated::V;\n'
                        'const char* p = "java.version"; const char* q = "java.version";'}, 0),
    # The same name written again, in a class's file or beside the constant;
    # one class reached through its type and its name.
    ({CATALOGUE: 'namespace binary_names { inline constexpr char V[] = "org.vornix.kelvari.V"; }\n'
                 'namespace translated { inline NumberedClass<1> V{binary_names::V}; }\n'
                 'inline ClassRef V{translated::V};\ninline ClassRef S{"java.lang.String"};',
      "routines/v.cpp": 'inline NumberedClass<2> W{"org.vornix.kelvari.V"};',
      "runtime/jdk.h": 'using juri = Instance<"java/net/URI">;\ninline ClassRef U{class_of<juri>};\n'
                       'namespace {\nconst char* s =\n  "java.lang.String";\n}\ninline ClassRef U2{"java/net/URI"};'}, 3),
    # A validator's ClassRef through the constant is still the catalogue's alone.
    ({CATALOGUE: 'namespace binary_names { inline constexpr char V[] = "org.vornix.kelvari.V"; }\n'
                 'inline ClassRef V{binary_names::V};',
      "routines/v.cpp": 'namespace { ClassRef Own(validators::binary_names::V); }'}, 2),
    # Descriptors by hand, and a member declared again as extern.
    ({"runtime/a.h": 'extern ClassRef S;\nextern Method<jint(), jstring> S_length;\nextern FixedExpression E;\n'
                     'const Native n[] = {{"isValid", "(Ljava/lang/String;)Z", body}};\n'
                     'const char* a = "[Ljava/lang/String;"; const char* b = "()V"; const char* c = "Ljava/net/URI;";\n'
                     'const char* fine = "I"; const char* also = "(a)(b)";'}, 7),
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
