#!/usr/bin/python3
"""The macOS replay's own check: a recording of the Linux library replays
against the arm64 dylib as made, and each copy of it altered in one thing
(what the JVM answered, what the library called or returned, an entry into
the library, the calls at exit) fails the replay with the message that
names the difference.

  replay_bites.py WORK_DIR DYLIB UNWINDER JNI_HEADER RECORDING
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# (what is altered, the first line matching, lines below it, text, its
# replacement, what the failed replay must print)
ALTERATIONS = [
    ("JNI_OnLoad's result", r"^exit I65544 ", 0, "I65544", "I65545",
     "the library returned where the recording differs"),
    ("a handle the library passes", r"^call DeleteLocalRef o1$", 0, "o1", "o3",
     "first difference at word 3: recorded o3, library o1"),
    ("a string's characters handed over", r"^call GetStringRegion ", 1, 'u"Z', 'u"Y', "differs from recording line"),
    ("a class name in UTF-8", r"^call GetStringUTFChars ", 1, '"org.', '"orh.', "differs from recording line"),
    ("a method's descriptor, read for the arguments of its calls", r"^call GetMethodID o[0-9]+ \"getName\" ", 1,
     '"()Ljava/lang/String;"', '"(I)Ljava/lang/String;"', "differs from recording line"),
    ("a native's number", r"^enter 3 native0_special_clinit3 ", 0, "enter 3 ", "enter 2 ",
     "as native #2, but the library bound"),
    ("a native's argument", r"^enter 0 registerNativesForClass ", 0, " I2 ", " I3 ", "differs from recording line"),
    ("the message of an exception the library throws", r"^call ThrowNew ", 0, "npe", "NPE",
     "first difference at word 4"),
    ("an exception the JVM reports", r"^call ExceptionCheck$", 1, "ret Z0 ok", "ret Z1 pending",
     "differs from recording line"),
    ("the call the static destructors make at exit", r"^call GetEnv I65544$", 0, "I65544", "I65543",
     "inside the library's static destructors (at exit)"),
]


def alter(lines, pattern, offset, old, new, last=False):
    """The recording with `old` replaced in the line `offset` below the first
    (or, for the calls at exit, the last) line matching `pattern`."""
    matching = [i for i, line in enumerate(lines) if re.search(pattern, line)]
    if not matching:
        return None
    target = (matching[-1] if last else matching[0]) + offset
    if old not in lines[target]:
        return None
    altered = list(lines)
    altered[target] = lines[target].replace(old, new, 1)
    return altered


def replay(dylib, unwinder, header, recording):
    run = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "macho_replay.py"), dylib, unwinder, header,
                          recording], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode, run.stdout


def main():
    work, dylib, unwinder, header, recording = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    with open(recording, encoding="latin-1") as f:
        lines = f.read().split("\n")

    failures = 0
    status, output = replay(dylib, unwinder, header, recording)
    if status != 0:
        print(output)
        print("FAIL: the unaltered recording does not replay", file=sys.stderr)
        failures += 1
    else:
        print("ok: the unaltered recording replays")

    altered_path = os.path.join(work, "altered.txt")
    for name, pattern, offset, old, new, expected in ALTERATIONS:
        altered = alter(lines, pattern, offset, old, new, last="at exit" in name)
        if altered is None:
            print("FAIL: %s: found no %r to alter at /%s/ + %d" % (name, old, pattern, offset), file=sys.stderr)
            failures += 1
            continue
        with open(altered_path, "w", encoding="latin-1") as f:
            f.write("\n".join(altered))
        status, output = replay(dylib, unwinder, header, altered_path)
        if status == 0:
            print("FAIL: %s: the altered recording replays" % name, file=sys.stderr)
            failures += 1
        elif expected not in output or "Traceback" in output:
            print(output)
            print("FAIL: %s: the replay failed without: %s" % (name, expected), file=sys.stderr)
            failures += 1
        else:
            first = next(line for line in output.splitlines() if "FAILED" in line)
            print("ok: %s: %s" % (name, first.strip()))
    if failures:
        print("replay_bites: %d checks failed" % failures, file=sys.stderr)
        return 1
    print("replay_bites: the recording replays, and every alteration of it fails the replay")
    return 0


if __name__ == "__main__":
    sys.exit(main())
