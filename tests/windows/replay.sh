#!/usr/bin/env bash
# Replays the recording (record.sh) against a build of the library that no
# JVM here loads, run as its platform's RUNNER runs it (wine_replay.sh,
# tests/musl/musl_replay.sh). The library's calls at its unload are checked
# as strictly as the others: two altered copies of the recording's end must
# fail the replay.
# Usage: replay.sh RUNNER WORK_DIR LIBRARY REPLAYER RECORDING
set -u
runner=$1 work=$2 library=$3 replayer=$4 recording=$5
. "$runner"
replay_ready || exit 1
trap 'replay_done "$work"' EXIT
[ -s "$recording" ] || { echo "replay: no recording at $recording (made by the test replay_recording)" >&2; exit 1; }
echo "== replaying $recording against $library ($replay_platform)"
replay_library "$work" "$replayer" "$library" "$recording" || exit 1

# expect_failure NAME ALTERED EXPECTED: the altered recording must fail with EXPECTED.
expect_failure() {
  if replay_library "$work" "$replayer" "$library" "$2" >"$work/altered-replay.txt" 2>&1; then
    echo "FAIL: $1: the altered recording replays" >&2; return 1
  elif ! grep -q -F -- "$3" "$work/altered-replay.txt"; then
    cat "$work/altered-replay.txt"; echo "FAIL: $1: the replay failed without: $3" >&2; return 1
  fi
  echo "ok: $1 fails the replay"
}
tail -n 2 "$recording" | grep -q '^call GetEnv ' || {
  echo "replay: the recording does not end with the library's GetEnv at its unload" >&2; exit 1; }
sed '$ s/^ret I-2 ok$/ret I0 ok/' "$recording" >"$work/altered.txt"
expect_failure "an attached thread at the unload" "$work/altered.txt" "inside the library's unloading" || exit 1
{ cat "$recording"; printf 'call DeleteGlobalRef o1\nret - ok\n'; } >"$work/altered.txt"
expect_failure "a call recorded after the unload" "$work/altered.txt" \
  "the recording goes on after the library was unloaded: call DeleteGlobalRef o1" || exit 1
