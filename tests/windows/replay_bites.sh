#!/usr/bin/env bash
# The replay's own check. Records the exerciser library (exerciser.cpp, every
# JNI call the replay handles) in a JVM, checks that the recording holds each
# of those calls and that it replays against the exerciser's build for another
# platform, run as RUNNER runs it (wine_replay.sh, tests/musl/musl_replay.sh);
# then alters one thing at a time in a copy of the recording (what the JVM
# handed over, what the library wrote back, a handle, an argument) and
# expects each altered replay to fail with the message that names it. The
# recorder must refuse a JNI call inside a critical region.
# Usage: replay_bites.sh RUNNER WORK_DIR EXERCISER_LIBRARY EXERCISER_BUILD REPLAYER CHECKED_RUN JAVA_COMMAND...
set -u
runner=$1 work=$2 library=$3 build=$4 replayer=$5 checked=$6
shift 6
. "$runner"
replay_ready || exit 1
mkdir -p "$work"
trap 'replay_done "$work"' EXIT

recording=$work/recording.txt
rm -f "$recording"
echo "== recording the exerciser: $library"
REPLAY_LIBRARY=$library REPLAY_RECORDING=$recording "$checked" "$@" >"$work/recording-run.txt" 2>&1 || {
  cat "$work/recording-run.txt"; echo "replay_bites: the recording run failed" >&2; exit 1; }

failures=0
# Inside a critical region the recorder serves, the JVM cannot tell; it must.
misuse="jni recorder: the library called GetStringLength between Get*Critical and its Release"
if REPLAY_LIBRARY=$library REPLAY_RECORDING=$work/misuse.txt "$@" critical-misuse >"$work/misuse-run.txt" 2>&1; then
  echo "FAIL: the recorder let the library call GetStringLength inside a critical region" >&2
  failures=$((failures + 1))
elif ! grep -q -F "$misuse" "$work/misuse-run.txt"; then
  cat "$work/misuse-run.txt"
  echo "FAIL: the recording of a JNI call inside a critical region failed without: $misuse" >&2
  failures=$((failures + 1))
else
  echo "ok: $misuse"
fi

missing=""
for function in GetStringUTFChars ReleaseStringUTFChars GetStringChars ReleaseStringChars GetStringCritical \
    ReleaseStringCritical GetStringRegion GetStringUTFRegion GetStringLength GetStringUTFLength NewString \
    NewStringUTF Get{Boolean,Byte,Char,Short,Int,Long,Float,Double}ArrayElements \
    Release{Boolean,Byte,Char,Short,Int,Long,Float,Double}ArrayElements \
    {Get,Set}{Boolean,Byte,Char,Short,Int,Long,Float,Double}ArrayRegion \
    New{Boolean,Byte,Char,Short,Int,Long,Float,Double}Array GetArrayLength GetPrimitiveArrayCritical \
    ReleasePrimitiveArrayCritical NewObjectArray GetObjectArrayElement SetObjectArrayElement NewLocalRef \
    NewGlobalRef NewWeakGlobalRef DeleteLocalRef DeleteGlobalRef DeleteWeakGlobalRef IsSameObject \
    GetObjectRefType PushLocalFrame PopLocalFrame EnsureLocalCapacity GetObjectClass IsInstanceOf \
    IsAssignableFrom GetSuperclass FindClass AllocObject GetModule DefineClass ToReflectedMethod \
    FromReflectedMethod ToReflectedField FromReflectedField GetStaticFieldID GetStaticIntField SetStaticIntField \
    MonitorEnter MonitorExit Throw ThrowNew ExceptionOccurred ExceptionClear ExceptionCheck ExceptionDescribe \
    GetJavaVM GetEnv GetVersion GetDirectBufferCapacity RegisterNatives CallObjectMethod CallBooleanMethod \
    CallIntMethod CallNonvirtualIntMethod CallStaticIntMethod CallStaticFloatMethod CallStaticVoidMethod NewObject; do
  grep -q "^call $function\( \|$\)" "$recording" || missing="$missing $function"
done
if [ -n "$missing" ]; then
  echo "FAIL: the exerciser's recording lacks calls of:$missing" >&2
  failures=$((failures + 1))
fi

echo "== replaying the recording as made"
if replay_library "$work" "$replayer" "$build" "$recording" >"$work/replay.txt" 2>&1; then
  echo "ok: the unaltered recording replays"
else
  cat "$work/replay.txt"
  echo "FAIL: the unaltered recording does not replay" >&2
  failures=$((failures + 1))
fi

# alter NAME CALL OFFSET FROM TO EXPECTED: in the first line matching the
# regular expression CALL, or OFFSET lines below it (1: its answer), FROM
# becomes TO (plain text); the replay must then fail and print EXPECTED.
alter() {
  local name=$1 altered=$work/altered.txt
  CALL=$2 OFFSET=$3 FROM=$4 TO=$5 awk '
    !done && target == 0 && $0 ~ ENVIRON["CALL"] { target = NR + ENVIRON["OFFSET"] }
    !done && NR == target {
      at = index($0, ENVIRON["FROM"])
      if (at > 0) {
        $0 = substr($0, 1, at - 1) ENVIRON["TO"] substr($0, at + length(ENVIRON["FROM"]))
        done = 1
      }
    }
    { print }
    END { exit done ? 0 : 1 }' "$recording" >"$altered" || {
    echo "FAIL: $name: found no \"$4\" to alter at /$2/ + $3" >&2; failures=$((failures + 1)); return; }
  if replay_library "$work" "$replayer" "$build" "$altered" >"$work/replay.txt" 2>&1; then
    echo "FAIL: $name: the altered recording replays" >&2; failures=$((failures + 1))
  elif ! grep -q -F -- "$6" "$work/replay.txt"; then
    cat "$work/replay.txt"
    echo "FAIL: $name: the replay failed without: $6" >&2; failures=$((failures + 1))
  else
    echo "ok: $name: $(grep -m1 -F -- "$6" "$work/replay.txt" | sed 's/^ *//')"
  fi
}

echo "== replaying altered recordings"
returned="the library returned where the recording differs"
alter "GetStringUTFChars text" '^call GetStringUTFChars ' 1 '"Gr' '"Hr' "$returned"
alter "GetStringChars text" '^call GetStringChars ' 1 'u"Gr' 'u"Hr' 'recorded: call NewString u"\u754c'
alter "GetStringCritical text" '^call GetStringCritical o[0-9]* null' 1 'u"kelvin"' 'u"kelvan"' "$returned"
alter "GetStringRegion text" '^call GetStringRegion ' 1 'u"r' 'u"R' 'recorded: call NewString u"r'
alter "GetStringUTFRegion text" '^call GetStringUTFRegion ' 1 '"r' '"R' 'recorded: call NewStringUTF "r'
alter "GetStringUTFChars buffer number" '^call ReleaseStringUTFChars ' 0 ' b1' ' b1000' 'first difference at word 4: recorded b1000, library b1'
alter "ReleaseStringChars string" '^call ReleaseStringChars ' 0 'ReleaseStringChars o' 'ReleaseStringChars o1' \
  'recorded: call ReleaseStringChars o1'
alter "GetBooleanArrayElements contents" '^call GetBooleanArrayElements ' 1 'Z1 Z0 Z0' 'Z0 Z0 Z0' \
  'recorded: call ReleaseBooleanArrayElements'
alter "GetCharArrayElements contents" '^call GetCharArrayElements ' 1 'C97 ' 'C98 ' 'recorded: call ReleaseCharArrayElements'
alter "written-back ints" '^call ReleaseIntArrayElements ' 0 ' I0 I84 ' ' I0 I85 ' \
  'first difference at word 6: recorded I85, library I84'
alter "written-back doubles" '^call ReleaseDoubleArrayElements ' 0 'D401b21fb54442d18' 'D401b21fb54442d19' \
  'recorded: call ReleaseDoubleArrayElements'
alter "JNI_COMMIT write-back" '^call ReleaseIntArrayElements o[0-9]* b[0-9]* I1 ' 0 'I1 I39964' 'I1 I39965' \
  'recorded I39965, library I39964'
alter "GetIntArrayRegion contents" '^call GetIntArrayRegion ' 1 'I84 ' 'I83 ' 'recorded: call SetIntArrayRegion'
alter "GetLongArrayRegion contents" '^call GetLongArrayRegion ' 1 ' J82' ' J81' 'recorded: call SetLongArrayRegion'
# The sum goes to the bytes written back before it is returned.
alter "GetPrimitiveArrayCritical contents" '^call GetPrimitiveArrayCritical ' 1 ' I39964 ' ' I39963 ' \
  'recorded B70, library B69'
alter "ReleasePrimitiveArrayCritical write-back" '^call ReleasePrimitiveArrayCritical o[0-9]* b[0-9]* I0 ' 0 \
  ' I0 B' ' I0 B1 B' 'recorded: call ReleasePrimitiveArrayCritical'
alter "argument of a ... call" '^call CallStaticIntMethod ' 0 ' I6 ' ' I7 ' 'recorded: call CallStaticIntMethod'
alter "argument of NewObject" '^call NewObject ' 0 ' I6' ' I5' 'recorded: call NewObject'
alter "DefineClass bytes" '^call DefineClass ' 0 ' B-54 B-2 B-70 B-66 ' ' B-54 B-2 B-70 B-65 ' 'recorded: call DefineClass'
alter "an answer's pending exception" '^call GetIntArrayRegion o[0-9]* I4 I1' 3 'ret Z1 pending' 'ret Z0 ok' \
  "$returned"

if [ "$failures" -ne 0 ]; then
  echo "replay_bites: $failures checks failed" >&2
  exit 1
fi
echo "replay_bites: the exerciser replays ($replay_platform), and every alteration of its recording fails the replay"
