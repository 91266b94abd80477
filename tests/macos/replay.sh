#!/usr/bin/env bash
# Records the Linux library's JNI conversation over the workload in a JVM,
# then replays it against a macOS dylib under the CPU emulator.
# Usage: replay.sh WORK_DIR LINUX_LIBRARY DYLIB UNWINDER JNI_HEADER CHECKED_RUN JAVA_COMMAND...
set -u
work=$1 library=$2 dylib=$3 unwinder=$4 header=$5 checked=$6
shift 6
mkdir -p "$work"
recording=$work/recording.txt
rm -f "$recording"
echo "== recording the Linux library: $library"
REPLAY_LIBRARY=$library REPLAY_RECORDING=$recording "$checked" "$@" >"$work/recording-run.txt" 2>&1 || {
  cat "$work/recording-run.txt"; echo "macos replay: the recording run failed" >&2; exit 1; }
echo "recorded $(grep -c '^call ' "$recording") JNI calls, $(grep -c '^enter ' "$recording") native entries"
echo "== replaying against $dylib under the CPU emulator"
exec /usr/bin/python3 "$(dirname "$0")/macho_replay.py" "$dylib" "$unwinder" "$header" "$recording"
