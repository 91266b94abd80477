#!/usr/bin/env bash
# Builds, then runs every test (CTest; each JVM under -Xcheck:jni).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
