#!/usr/bin/env bash
# Runs the loader cycles (LOADER_CYCLES, default 200) with a temporary
# directory of their own, so that every extracted file can be counted.
# Arguments: the checked runner, the java command, then its arguments.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
checked=$1 java=$2
shift 2
"$checked" "$java" -Djava.io.tmpdir="$dir" "$@" "${LOADER_CYCLES:-200}"
