#!/usr/bin/env bash
# Builds into build/ what a user takes away: native_library.jar, the client
# jar, the sources and javadoc jars and the pom. Installs only what that needs
# (scripts/setup-build.sh); a new build/ is configured without the tests.
#
#   scripts/build.sh [--tests] [CMAKE_ARGUMENTS...]
#
# --tests installs the tests' needs too (scripts/setup.sh), configures build/
# with them and builds everything. JOBS (default: the number of processors)
# caps the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
if [ "${1:-}" = --tests ]; then
  tests=ON; shift
fi
configure=()
if [ $tests = ON ]; then
  bash scripts/setup.sh
  configure=(-DBUILD_TESTING=ON)
  targets=()
else
  bash scripts/setup-build.sh
  # A build/ that scripts/test.sh configured keeps its tests.
  [ -f build/CMakeCache.txt ] || configure=(-DBUILD_TESTING=OFF)
  targets=(--target native_jar client_jar maven_artifacts)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" "$@" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
