#!/usr/bin/env bash
# Records the Linux library's JNI conversation over the workload in a JVM,
# for the replays to hold each other build of the library to.
# Usage: record.sh RECORDING LINUX_LIBRARY CHECKED_RUN JAVA_COMMAND...
set -u
recording=$1 library=$2 checked=$3
shift 3
rm -f "$recording"
echo "== recording the Linux library: $library"
REPLAY_LIBRARY=$library REPLAY_RECORDING=$recording "$checked" "$@" || {
  rm -f "$recording"; echo "replay_recording: the recording run failed" >&2; exit 1; }
echo "recorded $(grep -c '^call ' "$recording") JNI calls, $(grep -c '^enter ' "$recording") native entries"
