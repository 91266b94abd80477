#!/usr/bin/env bash
# Builds into build/ what a user takes away: native_library.jar, the client
# jar, the sources and javadoc jars and the pom. Installs only what that needs
# (scripts/setup-build.sh); a new build/ is configured without the tests.
#
#   scripts/build.sh [--all-platforms | --tests] [CMAKE_ARGUMENTS...]
#
# By default the jar bundles this machine's library alone (Linux x86-64,
# built by Zig for glibc 2.17 as the release's is). --all-platforms builds
# and bundles every platform's, as scripts/release.sh does. --tests installs
# the tests' needs too (scripts/setup.sh), configures build/ with them and
# every platform, and builds everything; a build/ so configured keeps both.
# JOBS (default: the number of processors) caps the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
all_platforms=OFF
case "${1:-}" in
  --tests) tests=ON; all_platforms=ON; shift ;;
  --all-platforms) all_platforms=ON; shift ;;
esac
test_run_setup=""
if [ $tests = ON ]; then
  bash scripts/setup.sh --for-build
  # What only running the tests needs (the other platforms' Debian JVMs, the
  # engines) is mostly download and unpacking: it goes on while the build
  # keeps the processors busy, and the build waits for it at its end.
  bash scripts/setup.sh --for-test-run &
  test_run_setup=$!
  configure=(-DBUILD_TESTING=ON)
  targets=()
else
  bash scripts/setup-build.sh
  configure=()
  # A build/ that scripts/test.sh configured keeps its tests, and with them
  # every platform.
  if grep -q '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt 2>/dev/null; then
    all_platforms=ON
  else
    configure=(-DBUILD_TESTING=OFF)
  fi
  targets=(--target native_jar client_jar maven_artifacts)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATIVE_LIBRARY_ALL_PLATFORMS=$all_platforms \
  "${configure[@]}" "$@" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
if [ -n "$test_run_setup" ] && ! wait "$test_run_setup"; then
  echo "build.sh: scripts/setup.sh --for-test-run failed: the tests' Debian JVMs or engines are not set up" >&2
  exit 1
fi
