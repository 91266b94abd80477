#!/usr/bin/env bash
# Records the Linux library's JNI conversation over the workload in a JVM,
# then replays it against the Windows DLL under Wine.
# Usage: replay.sh WORK_DIR LINUX_LIBRARY WINDOWS_DLL REPLAYER CHECKED_RUN JAVA_COMMAND...
set -u
work=$1 library=$2 dll=$3 replayer=$4 checked=$5
shift 5

wine="" wineserver=""
for candidate in "$(command -v wine64)" /usr/lib/wine/wine64 "$(command -v wine)"; do
  [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
done
for candidate in "$(command -v wineserver)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
  [ -n "$candidate" ] && [ -x "$candidate" ] && { wineserver=$candidate; break; }
done
if [ -z "$wine" ]; then
  echo "windows_replay: Wine is not installed, so the DLL cannot be run (scripts/setup.sh installs wine64)" >&2
  exit 1
fi

recording=$work/recording.txt
rm -f "$recording"
echo "== recording the Linux library: $library"
REPLAY_LIBRARY=$library REPLAY_RECORDING=$recording "$checked" "$@" || {
  echo "windows_replay: the recording run failed" >&2; exit 1; }
echo "recorded $(grep -c '^call ' "$recording") JNI calls, $(grep -c '^enter ' "$recording") native entries"

echo "== replaying against $dll under Wine"
# A prefix of our own in the build tree; no Mono or Gecko installers, no display.
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
"$wine" "$replayer" "Z:$dll" "Z:$recording"
status=$?
# The server outlives the program by a few seconds otherwise.
[ -n "$wineserver" ] && "$wineserver" -k 2>/dev/null
exit $status
