#!/usr/bin/env python3
"""Fails when a native body reports a Java line that its Java comment does not show.

Usage: check_site_lines.py SOURCE_DIR   (checks routines/*/*.cpp and client/*.cpp)

A body is a function defined at column 0 right below a block of `//` lines,
also at column 0: that block is its Java comment, and the body runs up to the
next such block. A Java statement whose line the body reports ends in a marker,
`//` and one or more comma-separated entries, at the end of its comment line:

    //   String scheme = uri.getScheme();            // 312

A statement spread over several comment lines carries its marker on the first;
the markers of one comment share a column (style only, not checked). Any
trailing `// word` after Java text reads as a marker, so a remark about the
Java goes on a comment line of its own.

The lines a body reports:
  - every f.at(312): the literal (f being any `BodyContext&` parameter name);
  - a literal, or a brace list of literals such as {145, 146, 146}, passed to
    a helper where the helper takes a line parameter;
  - every entry of a line table, `constexpr jint kName[...] = {...}`, that the
    body reads as f.at(kName[i]); an entry 0 holds the place of an index with
    no line and is not a line.
Any other f.at(...) argument cannot be checked and fails.

Helpers, the functions of the same file: a parameter that reaches f.at (as `line`, or through a member as
`at.test`), or is passed on to another helper's line parameter, is a line
parameter, and its function a helper. A helper's lines come from its callers,
so each caller's comment must carry the numbers it passes; the helper's own
comment marks the statements with the parameter instead (`// line`,
`// at.test`), and those names are checked in the same way.

A static call reports its line as any other operation does,
f.at(N).call(Integer_parseInt, ...); the statement marked N (its comment
line, and the deeper-indented lines that continue it) must make that call:
it names the method (`parseInt(`), or, for a synthetic accessor such as
LazyHolder's access$100, the field the accessor's own comment returns. A
line that is marked, but on another statement, fails too. The static slots
are their declarations `inline StaticMethod<...> Name{Owner, "javaName"}`
(and `FastMethod<..., Dispatch::Static>`) in runtime/ and routines/.

Both ways fail, naming file, line, function and number: a line the body
reports that has no marker, and a marker that no site of the body reports.
Before the tree, the checker runs on built-in samples, so a checker that
stopped finding faults fails too.
"""
import bisect
import pathlib
import re
import sys

RAW_STRING = re.compile(r'R"([^()\\\s]*)\(')
MARKER = re.compile(r"\s//\s*([\w.]+(?:\s*,\s*[\w.]+)*)\s*$")
CONTROL = re.compile(r"(if|for|while|switch|return|else|do|catch|case)\b")
LINE_TABLE = re.compile(r"constexpr\s+jint\s+(\w+)\s*\[[^\]]*\]\s*=\s*\{([^}]*)\}")
PARAMETER_USE = re.compile(r"(\w+)(?:\.\w+)?")
STATIC_SLOT = re.compile(r"\b(?:StaticMethod\s*<[^;{]*?>|FastMethod\s*<[^;{]*?Dispatch::Static\s*>)\s+(\w+)\s*[({]\s*\w+\s*,\s*\"([^\"]+)\"")
ACCESSOR = re.compile(r"\b(access\$\d+)\s*\(\s*\)\s*\{\s*return\s+(?:[\w.]*\.)?(\w+)\s*;")
STATIC_CALL = re.compile(r"\s*\.\s*call\s*\(\s*(?:\w+::)*(\w+)\s*[,)]")


def static_slots(texts):
    """Slot name -> the word the Java statement of a call of it shows: the
    method's name and `(`, or an accessor's field."""
    accessors = {}
    for text in texts:
        accessors.update(ACCESSOR.findall(text))
    slots = {}
    for text in texts:
        for name, java in STATIC_SLOT.findall(text):
            if java in accessors:
                slots[name] = re.compile(r"\b%s\b" % re.escape(accessors[java]))
            else:
                slots[name] = re.compile(r"\b%s\s*\(" % re.escape(java))
    return slots


def blank_comments_and_strings(text):
    """The text with comments and string contents turned to spaces, offsets kept."""
    out = list(text)

    def blank(start, end):
        for k in range(start, min(end, len(text))):
            if out[k] != "\n":
                out[k] = " "

    i = 0
    while i < len(text):
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = len(text) if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = len(text) if end < 0 else end + 2
        elif (raw := RAW_STRING.match(text, i)) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, raw.end())
            end = len(text) if end < 0 else end + len(close)
        elif text[i] in "\"'":
            end = i + 1
            while end < len(text) and text[end] != text[i]:
                end += 2 if text[end] == "\\" else 1
            end += 1
        else:
            i += 1
            continue
        blank(i, end)
        i = end
    return "".join(out)


def closing(code, open_at):
    """Index of the bracket that closes the one at open_at."""
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] in "([{":
            depth += 1
        elif code[k] in ")]}":
            depth -= 1
            if depth == 0:
                return k
    return len(code)


def split_top_level(code, angles=False):
    """Splits at the commas outside brackets (and, for a parameter list, where
    no `<` is a comparison, outside template arguments)."""
    opening, closing_ = ("([{<", ")]}>") if angles else ("([{", ")]}")
    parts, depth, start = [], 0, 0
    for k, c in enumerate(code):
        if c in opening:
            depth += 1
        elif c in closing_:
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(code[start:k].strip())
            start = k + 1
    last = code[start:].strip()
    return parts + [last] if last or parts else parts


class Body:
    def __init__(self, name, name_at, start, parameters, markers):
        self.name = name
        self.name_at = name_at  # offset of the name in its definition
        self.start = start  # offset of its definition; the body runs to the next one
        self.parameters = parameters  # names, in order
        self.line_parameters = set()
        self.markers = markers  # entry -> 1-based comment line
        self.statements = {}  # entry -> the text of the statements it marks


def find_bodies(text, code):
    lines = text.split("\n")
    offsets = [0]
    for line in lines:
        offsets.append(offsets[-1] + len(line) + 1)
    found = []
    row = 0
    while row < len(lines):
        if not lines[row].startswith("//"):
            row += 1
            continue
        first = row
        while row < len(lines) and lines[row].startswith("//"):
            row += 1
        if row >= len(lines) or not lines[row][:1].strip() or lines[row].startswith("#"):
            continue
        header_start = offsets[row]
        stop = min((k for k in (code.find("{", header_start), code.find(";", header_start)) if k >= 0), default=-1)
        if stop < 0 or code[stop] != "{":
            continue
        header = code[header_start:stop]
        paren = header.find("(")
        name = re.search(r"(\w+)\s*$", header[:paren]) if paren >= 0 else None
        if not name or "=" in header[:paren] or CONTROL.match(header.strip()):
            continue
        close = closing(code, header_start + paren)
        parameters = [re.findall(r"\w+", p)[-1] for p in split_top_level(code[header_start + paren + 1:close], angles=True)
                      if re.findall(r"\w+", p)]
        markers, statements = {}, {}
        for k in range(first, row):
            marker = MARKER.search(lines[k][2:])
            if marker:
                statement = [lines[k][2:marker.start() + 2]]
                indent = len(statement[0]) - len(statement[0].lstrip())
                for more in lines[k + 1:row]:
                    java = more[2:]
                    if MARKER.search(java) or len(java) - len(java.lstrip()) <= indent:
                        break
                    statement.append(java)
                for entry in re.split(r"\s*,\s*", marker.group(1)):
                    markers.setdefault(entry, k + 1)
                    statements[entry] = statements.get(entry, "") + "\n".join(statement) + "\n"
        body = Body(name.group(1), header_start + name.start(1), header_start, parameters, markers)
        body.statements = statements
        found.append(body)
    return found


def check_source(path, text, slots=None):
    """The faults of one file, as 'path:line: function: message' strings.
    slots: the static slots (static_slots); by default, those the text declares."""
    if slots is None:
        slots = static_slots([text])
    code = blank_comments_and_strings(text)
    newlines = [k for k, c in enumerate(text) if c == "\n"]

    def line_of(offset):
        return bisect.bisect_left(newlines, offset) + 1

    bodies = find_bodies(text, code)
    file_scope = Body("(file scope)", -1, 0, [], {})
    scopes = [file_scope] + bodies
    tables = {m.group(1): [int(v) for v in re.findall(r"\d+", m.group(2)) if int(v) != 0]
              for m in LINE_TABLE.finditer(code)}
    frames = set(re.findall(r"BodyContext\s*&\s*(\w+)", code))
    at_calls = re.compile(r"\b(?:%s)\s*\.\s*at\s*\(" % "|".join(map(re.escape, frames))) if frames else None
    faults = []

    def scope_of(offset):
        return next(s for s in reversed(scopes) if s.start <= offset)

    def line_parameter(scope, expression):
        use = PARAMETER_USE.fullmatch(expression)
        return use.group(1) if use and use.group(1) in scope.parameters else None

    # Which parameters are line parameters: those reaching f.at, then those
    # handed on to a helper's line parameter, until nothing changes.
    site_arguments = []  # (offset, argument text)
    static_calls = []  # (offset, argument text, slot)
    if at_calls:
        for m in at_calls.finditer(code):
            open_at = m.end() - 1
            close = closing(code, open_at)
            argument = re.sub(r"\s+", "", code[open_at + 1:close])
            site_arguments.append((m.start(), argument))
            call = STATIC_CALL.match(code, close + 1)
            if call and call.group(1) in slots:
                static_calls.append((m.start(), argument, call.group(1)))
    for offset, argument in site_arguments:
        scope = scope_of(offset)
        parameter = line_parameter(scope, argument)
        if parameter:
            scope.line_parameters.add(parameter)
    while True:
        helpers = {b.name: b for b in bodies if b.line_parameters}
        helper_calls = []  # (offset, helper, arguments)
        for name, helper in helpers.items():
            for m in re.finditer(r"(?<![\w.:])%s\s*\(" % re.escape(name), code):
                if m.start() == helper.name_at:
                    continue
                open_at = m.end() - 1
                helper_calls.append((m.start(), helper, split_top_level(code[open_at + 1:closing(code, open_at)])))
        grown = False
        for offset, helper, arguments in helper_calls:
            scope = scope_of(offset)
            for k, parameter in enumerate(helper.parameters):
                if parameter in helper.line_parameters and k < len(arguments):
                    passed_on = line_parameter(scope, re.sub(r"\s+", "", arguments[k]))
                    if passed_on and passed_on not in scope.line_parameters:
                        scope.line_parameters.add(passed_on)
                        grown = True
        if not grown:
            break

    used = {id(s): {} for s in scopes}  # entry -> offset of its first site

    def report(offset, message):
        faults.append("%s:%d: %s: %s" % (path, line_of(offset), scope_of(offset).name, message))

    def use(offset, argument, what):
        scope = scope_of(offset)
        if re.fullmatch(r"\d+", argument):
            used[id(scope)].setdefault(argument, offset)
        elif line_parameter(scope, argument):
            used[id(scope)].setdefault(argument, offset)
        elif (table := re.fullmatch(r"(\w+)\[.*\]", argument)) and table.group(1) in tables and what == "f.at":
            for line in tables[table.group(1)]:
                used[id(scope)].setdefault(str(line), offset)
        elif (listed := re.fullmatch(r"\w*\{([\d,\s]*)\}", argument)) and what != "f.at":
            for line in re.findall(r"\d+", listed.group(1)):
                used[id(scope)].setdefault(line, offset)
        else:
            report(offset, "line %r passed to %s cannot be checked: use a literal, a line parameter "
                           "or a constexpr jint line table" % (argument, what))

    for offset, argument in site_arguments:
        use(offset, argument, "f.at")
    for offset, helper, arguments in helper_calls:
        for k, parameter in enumerate(helper.parameters):
            if parameter in helper.line_parameters:
                if k < len(arguments):
                    use(offset, re.sub(r"\s+", " ", arguments[k]).strip(), helper.name)
                else:
                    report(offset, "call of %s lacks its line argument %s" % (helper.name, parameter))

    for offset, argument, slot in static_calls:
        scope = scope_of(offset)
        statement = scope.statements.get(argument)
        if statement is not None and not slots[slot].search(statement):
            report(offset, "static call %s at line %s: the statement marked %s does not make it"
                   % (slot, argument, argument))

    for scope in scopes:
        for entry, offset in sorted(used[id(scope)].items(), key=lambda item: item[1]):
            if entry not in scope.markers:
                what = "line" if entry.isdigit() else "line parameter"
                report(offset, "%s %s is not marked in the Java comment above it (add `// %s` to its statement)"
                       % (what, entry, entry))
        for entry, row in sorted(scope.markers.items(), key=lambda item: item[1]):
            if entry not in used[id(scope)]:
                faults.append("%s:%d: %s: marker %s names no line the body reports" % (path, row, scope.name, entry))
    return faults


# Each sample and the faults it must give (each text must occur in one fault).
SAMPLES = [
    ("marked", """
// void good() {
//   a();       // 10
//   b(); c();  // 11, 12
// }
void good(BodyContext& f) { f.at(10).a(); f.at(11).b(); f.at(12).c(); }
""", []),
    ("unmarked", """
// void bad() {
//   a();   // 10
//   b();
// }
void bad(BodyContext& f) { f.at(10).a(); f.at(11).b(); }
""", ["bad: line 11 is not marked"]),
    ("stale", """
// void moved() {
//   a();   // 10
// }
void moved(BodyContext& f) { f.at(19).a(); }
""", ["moved: line 19 is not marked", "moved: marker 10 names no line"]),
    ("helpers", """
// x();   // line
void helper(BodyContext& f, jint line) { f.at(line).x(); }

// y();   // first
void outer(BodyContext& f, jint first, jint unused) { helper(f, first); }

// void caller() {
//   helper();   // 30
// }
void caller(BodyContext& f) { helper(f, 30); outer(f, 31, 99); helper(f, count); }
""", ["caller: line 31 is not marked", "caller: line 'count' passed to helper cannot be checked"]),
    ("tables", """
constexpr jint kLines[3] = {0, 40, 41};
// void table() {
//   case A: x();   // 40
// }
void table(BodyContext& f, jint i) { f.at(kLines[i]).x(); f.at(kOther[i]).y(); }
// z();   // at.z
void looped(BodyContext& f, Lines at) { f.at(at.z).z(); f.at(at.w).w(); }
""", ["table: line 41 is not marked", "table: line 'kOther[i]' passed to f.at cannot be checked",
      "looped: line parameter at.w is not marked"]),
    ("outside", """
int stray(BodyContext& f) { return f.at(50).x(); }
""", ["(file scope): line 50 is not marked"]),
    ("static calls", """
inline FastMethod<jint(jstring), Dispatch::Static> Integer_parseInt{Integer, "parseInt", fast};
inline FastMethod<jint(jstring)> String_length{String, "length", fast};
StaticMethod<jobject()> Holder_access100(Holder, "access$100");
// static Object access$100() { return SHARED; }
// void parse() {
//   int a = Integer.parseInt(s);      // 60
//   int b = s.length();               // 61
//   int c = Integer.parseInt(t);
//   Object o = Holder.SHARED;         // 63
//   if (s.isEmpty()                   // 64
//       || Integer.parseInt(s) > 0) {
//   }
// }
void parse(BodyContext& f) {
  f.at(60).call(Integer_parseInt, s);
  f.at(61).call(s, String_length);
  f.at(61).call(jdk::Integer_parseInt, t);
  f.at(63).call(Holder_access100);
  f.at(64).call(s, String_isEmpty);
  f.at(64).call(Integer_parseInt, s);
}
// Object shared() {
//   return other();   // 70
// }
Object shared(BodyContext& f) { return f.at(70).call(Holder_access100); }
""", ["parse: static call Integer_parseInt at line 61", "shared: static call Holder_access100 at line 70"]),
]


def self_test():
    wrong = []
    for name, text, expected in SAMPLES:
        faults = check_source(name, text)
        unmatched = [e for e in expected if not any(e in fault for fault in faults)]
        unexpected = [f for f in faults if not any(e in f for e in expected)]
        if unmatched or unexpected:
            wrong.append("sample %s: missed %s, unexpected %s" % (name, unmatched, unexpected))
    return wrong


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_site_lines.py SOURCE_DIR")
    wrong = self_test()
    if wrong:
        print("the checker itself is broken:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    root = pathlib.Path(sys.argv[1])
    sources = sorted(root.glob("routines/*/*.cpp")) + sorted(root.glob("client/*.cpp"))
    if not sources:
        print("no sources under %s" % root, file=sys.stderr)
        return 1
    declarations = sorted(root.glob("runtime/*.[ch]*")) + sorted(root.glob("routines/**/*.[ch]*"))
    slots = static_slots([path.read_text(encoding="utf-8") for path in declarations])
    if not slots:
        print("no static slots declared under %s" % root, file=sys.stderr)
        return 1
    faults, bodies, markers = [], 0, 0
    for source in sources:
        text = source.read_text(encoding="utf-8")
        faults += check_source(str(source.relative_to(root)), text, slots)
        found = find_bodies(text, blank_comments_and_strings(text))
        bodies += len(found)
        markers += sum(len(b.markers) for b in found)
    for fault in faults:
        print(fault)
    print("%d files, %d bodies, %d markers: %d faults" % (len(sources), bodies, markers, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
