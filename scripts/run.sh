#!/usr/bin/env bash
# The main job: builds when needed, then runs HelloWorldClient from the jar.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
exec /usr/lib/jvm/java-17-openjdk-amd64/bin/java -cp build/native_library.jar HelloWorldClient "$@"
