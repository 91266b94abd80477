# Sourced by replay.sh and replay_bites.sh: finds Wine, and runs the replayer
# on a DLL and a recording under it, in the prefix REPLAY_WINE_PREFIX
# (default: WORK_DIR/wine-prefix).
# Usage: replay_ready || exit 1; replay_library WORK_DIR REPLAYER DLL RECORDING; replay_done WORK_DIR
replay_platform="Windows x64 under Wine"

replay_ready() {
  wine="" wineserver=""
  for candidate in "$(command -v wine64)" /usr/lib/wine/wine64 "$(command -v wine)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
  done
  for candidate in "$(command -v wineserver)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { wineserver=$candidate; break; }
  done
  if [ -z "$wine" ]; then
    echo "windows replay: Wine is not installed, so the DLL cannot be run (scripts/setup.sh installs wine64)" >&2
    return 1
  fi
}

replay_library() {
  # A prefix of our own in the build tree; no Mono or Gecko installers, no display.
  (
    export WINEPREFIX=${REPLAY_WINE_PREFIX:-$1/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    mkdir -p "$WINEPREFIX"
    "$wine" "$2" "Z:$3" "Z:$4"
  )
}

# The server outlives the program by a few seconds otherwise.
replay_done() {
  [ -n "$wineserver" ] && WINEPREFIX=${REPLAY_WINE_PREFIX:-$1/wine-prefix} "$wineserver" -k 2>/dev/null
  return 0
}
