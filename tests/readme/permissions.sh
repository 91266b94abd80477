#!/usr/bin/env bash
# The README's security-manager policy, as it stands in README.md, is exactly
# what the jar needs: granted to the jar alone (its codeBase made the built
# jar's), a caller without permissions
# gets its validator and leaves nothing in java.io.tmpdir; without any one of
# its permissions, the library does not load.
#
#   permissions.sh README NATIVE_JAR CALLER_CLASSES CHECKED_RUN JAVA [JVM OPTIONS...]
set -euo pipefail
readme=$1 jar=$2 caller=$3 checked=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/extract.py" "$readme" "$work" >/dev/null
# The README grants a path of the reader's; here it is the built jar.
sed -i 's|^grant codeBase "file:[^"]*"|grant codeBase "file:${native_library.jar}"|' "$work/jar.policy"
grep -q 'native_library.jar}' "$work/jar.policy" || { echo "permissions: the README's policy grants no codeBase" >&2; exit 1; }
mkdir "$work/tmp"

jvm=("$@")
run_with() {  # policy file; the caller's output goes to $work/out and $work/err
  "$checked" "${jvm[@]}" -Djava.security.manager=default -Djava.security.policy=="$1" -Dnative_library.jar="$jar" \
    -Djava.io.tmpdir="$work/tmp" -cp "$caller:$jar" CallerWithoutPermissions >"$work/out" 2>"$work/err"
}

mapfile -t permissions < <(grep -n '^ *permission ' "$work/jar.policy")
[ ${#permissions[@]} -gt 0 ] || { echo "permissions: the README's policy grants nothing" >&2; exit 1; }
echo "The README's policy: ${#permissions[@]} permissions"
fail=0
if ! EXPECT_STDOUT=$'caller denied\ntrue' run_with "$work/jar.policy"; then
  cat "$work/out" "$work/err" >&2
  echo "permissions: the README's policy does not let the library load" >&2; fail=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "permissions: the run left $(ls "$work/tmp") in java.io.tmpdir" >&2; fail=1
fi
for entry in "${permissions[@]}"; do
  line=${entry%%:*}
  sed "${line}d" "$work/jar.policy" >"$work/without.policy"
  if run_with "$work/without.policy"; then
    echo "permissions: the library loads without${entry#*:}" >&2; fail=1
  elif grep -q "checked_run: the JVM reported JNI" "$work/err" || ! grep -q "checked_run: exit code" "$work/err"; then
    cat "$work/err" >&2
    echo "permissions: without${entry#*:} the JVM did not just stop with an error" >&2; fail=1
  else
    echo "needed:${entry#*:}"
  fi
  rm -rf "$work/tmp"/*
done
exit $fail
