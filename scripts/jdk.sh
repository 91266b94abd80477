#!/usr/bin/env bash
# Prints the home of the JDK that scripts/run.sh and scripts/bench.sh run on:
# NATIVE_LIBRARY_JDK if set, else the JDK the build uses (JDK_HOME of build/).
set -euo pipefail
cd "$(dirname "$0")/.."
jdk=${NATIVE_LIBRARY_JDK:-$(sed -n 's/^JDK_HOME:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null)}
if [ -z "$jdk" ] || [ ! -x "$jdk/bin/java" ]; then
  echo "scripts/jdk.sh: no JDK at '${jdk}' (set NATIVE_LIBRARY_JDK to a JDK home, 17 or later)" >&2
  exit 1
fi
echo "$jdk"
