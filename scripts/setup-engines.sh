#!/usr/bin/env bash
# Fetches, into ~/.m2, the pinned engines the engine tests run (Spark and
# Flink, tests/engines/*/pom.xml) from Maven Central, with Maven's default
# settings. Where Central cannot be reached, says so; the engine tests are
# then skipped, each with a line saying why.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/maven.sh"
source "$root/tests/engines/resolve.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-engines.XXXXXX")
trap 'rm -rf "$work"' EXIT
for pom in "$root"/tests/engines/*/pom.xml; do
  status=0
  resolve_engine "$pom" "$work" || status=$?
  if [ $status -eq 77 ]; then
    echo "setup-engines.sh: notice: the engine tests will be skipped" >&2
    exit 0
  fi
  [ $status -eq 0 ] || exit $status
done
