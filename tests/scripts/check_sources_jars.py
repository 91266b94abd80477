#!/usr/bin/env python3
"""Checks that each sources jar holds exactly the sources of its jar's classes.

    check_sources_jars.py JAVAP JAR SOURCES_JAR [JAR SOURCES_JAR ...]

Every class file of a jar names the source it was compiled from (javap's
"Compiled from"); that source must lie in the sources jar in the class's
folder, a versioned class's under the same META-INF/versions/<N>/ prefix.
Every source in the sources jar must be the source of some class, so a
stray or misplaced file fails too. Checks itself first on a planted fault
of each kind.
"""
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path


def class_sources(javap, jar):
    """The path in a sources jar of the source of each class file of `jar`."""
    with zipfile.ZipFile(jar) as archive, tempfile.TemporaryDirectory() as scratch:
        classes = [n for n in archive.namelist() if n.endswith(".class")]
        if not classes:
            raise SystemExit(f"{jar}: no class files")
        archive.extractall(scratch, classes)
        # One javap for every class: each block starts with its "Compiled from".
        out = subprocess.run([javap, *[str(Path(scratch, c)) for c in classes]],
                             check=True, capture_output=True, text=True).stdout
    names = re.findall(r'^Compiled from "([^"]+)"$', out, re.M)
    if len(names) != len(classes):
        raise SystemExit(f"{jar}: javap named {len(names)} sources for {len(classes)} classes")
    return {c: str(Path(c).parent / s) if "/" in c else s for c, s in zip(classes, names)}


def faults(expected, sources):
    """The differences between the sources the classes want and those present."""
    wanted = set(expected.values())
    found = []
    for klass, source in sorted(expected.items()):
        if source not in sources:
            found.append(f"{klass}: its source {source} is not in the sources jar")
    for source in sorted(sources - wanted):
        found.append(f"{source}: in the sources jar, but no class was compiled from it")
    return found


def self_check():
    expected = {"a/B.class": "a/B.java", "a/B$C.class": "a/B.java",
                "META-INF/versions/24/a/D.class": "META-INF/versions/24/a/D.java"}
    good = {"a/B.java", "META-INF/versions/24/a/D.java"}
    assert faults(expected, good) == [], "a complete sources jar must pass"
    assert faults(expected, {"a/B.java"}), "a missing versioned source must fail"
    assert faults(expected, {"a/B.java", "a/D.java"}), "a versioned source out of place must fail"
    assert faults(expected, good | {"a/E.java"}), "a source of no class must fail"


def main(argv):
    self_check()
    if len(argv) < 4 or len(argv) % 2:
        raise SystemExit(__doc__)
    javap, pairs = argv[1], argv[2:]
    failed = False
    for jar, sources_jar in zip(pairs[::2], pairs[1::2]):
        expected = class_sources(javap, jar)
        with zipfile.ZipFile(sources_jar) as archive:
            sources = {n for n in archive.namelist() if n.endswith(".java")}
        problems = faults(expected, sources)
        for problem in problems:
            print(f"{Path(sources_jar).name}: {problem}")
        failed |= bool(problems)
        if not problems:
            print(f"{Path(sources_jar).name}: the {len(sources)} sources of the "
                  f"{len(expected)} classes of {Path(jar).name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
