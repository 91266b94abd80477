#!/usr/bin/env python3
"""Fails when runtime/ loses its shape.

Usage: check_runtime_structure.py lines SOURCE_DIR
       check_runtime_structure.py includes SOURCE_DIR

lines:    no file in runtime/ is over 500 lines, so that no header grows back
          into one holding every mechanism.
includes: no #include in runtime/ reaches into routines/. The runtime builds
          and is tested without the routines; it knows them only through the
          registration table they define (runtime/translated_class.h
          declares it, the link supplies it). An include is followed as the
          compiler would: beside the including file, then from the source
          root and runtime/, the build's include directories.

Before the tree, each check runs on built-in samples, so a checker that
stopped finding faults fails too.
"""
import pathlib
import posixpath
import re
import sys

MOST_LINES = 500
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
# Where the build looks for a quoted or bracketed name, after the including
# file's own directory (CMakeLists.txt: native_runtime's include directories).
INCLUDE_DIRS = ("", "runtime")


def too_long(files):
    """files: {path relative to the source root: text}. Returns the failures."""
    failures = []
    for path, text in sorted(files.items()):
        count = len(text.splitlines())
        if path.startswith("runtime/") and count > MOST_LINES:
            failures.append(f"{path}: {count} lines, over {MOST_LINES}: split it by mechanism")
    return failures


def resolve(including, name, exists):
    """The source-root path an include names, or None where it is a system header."""
    directory = posixpath.dirname(including)
    for base in (directory,) + INCLUDE_DIRS:
        candidate = posixpath.normpath(posixpath.join(base, name))
        if exists(candidate):
            return candidate
    return None


def includes_into_routines(files, exists):
    failures = []
    for path, text in sorted(files.items()):
        if not path.startswith("runtime/"):
            continue
        for match in INCLUDE.finditer(text):
            target = resolve(path, match.group(1), exists)
            if target is not None and target.startswith("routines/"):
                line = text.count("\n", 0, match.start()) + 1
                failures.append(f"{path}:{line}: includes {target}: the runtime must not reach into routines/")
    return failures


def includes(files):
    """files: {path relative to the source root: text}. Returns the failures."""
    return includes_into_routines(files, lambda path: path in files)


SAMPLES = {
    "lines": [
        ({"runtime/a.h": "x\n" * MOST_LINES, "routines/b.cpp": "x\n" * (MOST_LINES + 1)}, 0),
        ({"runtime/a.h": "x\n" * (MOST_LINES + 1)}, 1),
        ({"runtime/win/a.h": "x\n" * MOST_LINES + "x"}, 1),
    ],
    "includes": [
        ({"runtime/a.cpp": '#include "b.h"\n#include <jni.h>\n#include "runtime/c.h"\n',
          "runtime/b.h": "", "runtime/c.h": "", "routines/b.h": "",
          "routines/x.cpp": '#include "runtime/b.h"\n'}, 0),
        ({"runtime/a.cpp": '#include "routines/validators.h"\n', "routines/validators.h": ""}, 1),
        ({"runtime/a.cpp": '// comment\n  #  include <url/U.h>\n', "routines/url/U.h": ""}, 0),
        ({"runtime/win/a.h": '#include "../../routines/v.h"\n', "routines/v.h": ""}, 1),
        ({"runtime/a.cpp": '#include "../routines/v.h"\n#include <routines/w.h>\n',
          "routines/v.h": "", "routines/w.h": ""}, 2),
    ],
}
CHECKS = {"lines": too_long, "includes": includes}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CHECKS:
        print(__doc__)
        return 2
    check = CHECKS[sys.argv[1]]
    for number, (files, expected) in enumerate(SAMPLES[sys.argv[1]]):
        failures = check(files)
        if len(failures) != expected:
            print(f"checker sample {number}: expected {expected} failures, got {failures}")
            return 1
    root = pathlib.Path(sys.argv[2])
    files = {}
    for path in (root / "runtime").rglob("*"):
        if path.is_file():
            files[path.relative_to(root).as_posix()] = path.read_text(encoding="utf-8")
    if len(files) < 10:
        print(f"only {len(files)} files found in {root / 'runtime'}: the wrong directory")
        return 1
    if check is includes:
        failures = includes_into_routines(files, lambda path: (root / path).is_file())
    else:
        failures = check(files)
    for failure in failures:
        print(failure)
    print(f"{len(files)} files in runtime/: " + (f"{len(failures)} at fault" if failures else "as they should be"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
