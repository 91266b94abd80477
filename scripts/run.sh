#!/usr/bin/env bash
# The main job: builds when needed, then runs HelloWorldClient from its jar on
# the JDK of NATIVE_LIBRARY_JDK (default: the one the build uses).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
jdk=$(bash scripts/jdk.sh)
exec "$jdk/bin/java" -jar build/native_library-client.jar "$@"
