# Sourced by tests/windows/replay.sh and replay_bites.sh: runs the replayer,
# built for musl, by musl's own loader MUSL_LOADER (Debian's package musl).
# For another CPU, MUSL_EMULATOR (qemu-user) runs it with MUSL_ROOT as the
# emulated root, where scripts/setup-debian-jvms.sh unpacks Debian's arm64 musl.
# Usage: replay_ready || exit 1; replay_library WORK_DIR REPLAYER LIBRARY RECORDING; replay_done WORK_DIR
replay_platform="musl's loader ${MUSL_ROOT:-}${MUSL_LOADER:-}${MUSL_EMULATOR:+ under $MUSL_EMULATOR}"

replay_ready() {
  if [ -z "${MUSL_LOADER:-}" ] || [ ! -e "${MUSL_ROOT:-}$MUSL_LOADER" ]; then
    echo "musl replay: no musl loader at ${MUSL_ROOT:-}${MUSL_LOADER:-(MUSL_LOADER unset)}" \
         "(scripts/setup.sh installs Debian's musl, scripts/setup-debian-jvms.sh unpacks its arm64 copy)" >&2
    return 1
  fi
}

replay_library() {
  if [ -n "${MUSL_EMULATOR:-}" ]; then
    "$MUSL_EMULATOR" -L "$MUSL_ROOT" "$MUSL_ROOT$MUSL_LOADER" "$2" "$3" "$4"
  else
    "$MUSL_LOADER" "$2" "$3" "$4"
  fi
}

# Nothing outlives the replay.
replay_done() { return 0; }
