#!/usr/bin/env python3
"""Writes the README's examples into a folder, so that the readme tests run
them exactly as a reader copies them.

Usage: extract.py README OUTDIR

  ```java blocks with a main method  OUTDIR/examples/<Class>.java, and
                                     OUTDIR/examples/<Class>.expected: what the
                                     program must print, one line per print
                                     statement, taken from the `// ` comment
                                     that ends the statement's line
  ```java block of a module          OUTDIR/module/module-info.java
  ```policy block                    OUTDIR/jar.policy
  ```xml block of a <dependency>     OUTDIR/dependency.xml
  scripts/*.sh named anywhere        OUTDIR/scripts.txt, one a line

A print statement without its output comment, a block of a kind that is
missing, or two classes of one name fail: the README would show what no test
checks.
"""
import pathlib
import re
import sys

FENCE = re.compile(r"^```(\w*)\n(.*?)^```$", re.M | re.S)
CLASS = re.compile(r"^public class (\w+)", re.M)
PRINT = re.compile(r"System\.out\.print(?:ln)?\(")
OUTPUT = re.compile(r";\s*// (.*)$")


def fail(message):
    sys.exit("extract.py: " + message)


def expected_output(name, code):
    lines = []
    for number, line in enumerate(code.splitlines(), 1):
        if not PRINT.search(line):
            continue
        output = OUTPUT.search(line)
        if not output:
            fail(f"{name}, line {number} of its block: a print statement without `// <what it prints>`")
        lines.append(output.group(1).rstrip())
    if not lines:
        fail(f"{name} prints nothing, so nothing of it is checked")
    return "\n".join(lines) + "\n"


def main():
    readme, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = readme.read_text(encoding="utf-8")
    examples = out / "examples"
    examples.mkdir(parents=True, exist_ok=True)
    found = {"example": 0, "module": 0, "policy": 0, "dependency": 0}
    for language, code in FENCE.findall(text):
        if language == "java" and code.lstrip().startswith("module "):
            (out / "module").mkdir(exist_ok=True)
            (out / "module" / "module-info.java").write_text(code, encoding="utf-8")
            found["module"] += 1
        elif language == "java" and "public static void main" in code:
            name = CLASS.search(code)
            if not name:
                fail("a Java example with a main method but no public class")
            name = name.group(1)
            source = examples / f"{name}.java"
            if source.exists():
                fail(f"two examples are named {name}")
            source.write_text(code, encoding="utf-8")
            (examples / f"{name}.expected").write_text(expected_output(name, code), encoding="utf-8")
            found["example"] += 1
        elif language == "policy":
            (out / "jar.policy").write_text(code, encoding="utf-8")
            found["policy"] += 1
        elif language == "xml" and "<dependency>" in code:
            (out / "dependency.xml").write_text(code, encoding="utf-8")
            found["dependency"] += 1
    for kind, count in found.items():
        if count == 0:
            fail(f"README has no {kind} block")
    scripts = sorted(set(re.findall(r"\bscripts/[\w.-]+\.sh\b", text)))
    (out / "scripts.txt").write_text("".join(s + "\n" for s in scripts), encoding="utf-8")
    print(f"extract.py: {found['example']} examples, {len(scripts)} scripts named")


main()
