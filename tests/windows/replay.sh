#!/usr/bin/env bash
# Records the Linux library's JNI conversation over the workload in a JVM,
# then replays it against the Windows DLL under Wine.
# Usage: replay.sh WORK_DIR LINUX_LIBRARY WINDOWS_DLL REPLAYER CHECKED_RUN JAVA_COMMAND...
set -u
work=$1 library=$2 dll=$3 replayer=$4 checked=$5
shift 5
. "$(dirname "$0")/wine_replay.sh"
find_wine || exit 1

recording=$work/recording.txt
rm -f "$recording"
echo "== recording the Linux library: $library"
REPLAY_LIBRARY=$library REPLAY_RECORDING=$recording "$checked" "$@" || {
  echo "windows_replay: the recording run failed" >&2; exit 1; }
echo "recorded $(grep -c '^call ' "$recording") JNI calls, $(grep -c '^enter ' "$recording") native entries"

echo "== replaying against $dll under Wine"
replay_under_wine "$work" "$replayer" "$dll" "$recording"
status=$?
stop_wine "$work"
exit $status
