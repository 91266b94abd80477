#!/usr/bin/env bash
# Runs a command whose JVM runs with -Xcheck:jni and fails when it exits
# non-zero or when the JVM reports a JNI warning or error on either stream.
# Optional expectations, from the environment:
#   EXPECT_STDOUT        the exact standard output
#   EXPECT_STDERR_EMPTY  1: standard error must be empty
#   EXPECT_STDERR_START  standard error must begin with this text
#   EXPECT_STDERR_HAS    standard error must contain each line of this text
#   EXPECT_EXIT          the exit code (default 0)
set -u
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
rc=$?
cat "$out"
cat "$err" >&2
fail=0
if [ "$rc" -ne "${EXPECT_EXIT:-0}" ]; then echo "checked_run: exit code $rc, expected ${EXPECT_EXIT:-0}" >&2; fail=1; fi
if grep -E -n '^(WARNING in native method|WARNING: JNI|FATAL ERROR in native method)|JNI (local refs|call made)' "$out" "$err" >&2; then
  echo "checked_run: the JVM reported JNI warnings or errors (above)" >&2; fail=1
fi
if [ -n "${EXPECT_STDOUT+x}" ] && [ "$(cat "$out")" != "$EXPECT_STDOUT" ]; then
  echo "checked_run: standard output differs from the expected: $EXPECT_STDOUT" >&2; fail=1
fi
if [ "${EXPECT_STDERR_EMPTY:-0}" = 1 ] && [ -s "$err" ]; then
  echo "checked_run: standard error is not empty" >&2; fail=1
fi
if [ -n "${EXPECT_STDERR_START+x}" ] && ! head -c "${#EXPECT_STDERR_START}" "$err" | cmp -s - <(printf '%s' "$EXPECT_STDERR_START"); then
  echo "checked_run: standard error does not start with: $EXPECT_STDERR_START" >&2; fail=1
fi
if [ -n "${EXPECT_STDERR_HAS+x}" ]; then
  while IFS= read -r wanted; do
    if ! grep -q -F -- "$wanted" "$err"; then
      echo "checked_run: standard error does not contain: $wanted" >&2; fail=1
    fi
  done <<<"$EXPECT_STDERR_HAS"
fi
exit $fail
