#!/usr/bin/env bash
# Runs the given command in STRESS_RUNS fresh JVMs; fails on the first failure.
set -u
runs=${STRESS_RUNS:-6}
for ((i = 1; i <= runs; i++)); do
  "$@" || { echo "stress run $i of $runs failed" >&2; exit 1; }
done
echo "$runs stress runs passed"
