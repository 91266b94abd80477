#!/usr/bin/env bash
# Installs what the tests need, builds everything, then runs every test
# (CTest; each JVM under -Xcheck:jni). Arguments go to ctest, e.g. -R '^java:'.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --tests
ctest --test-dir build --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
