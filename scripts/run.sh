#!/usr/bin/env bash
# The main job: builds when needed, then runs HelloWorldClient from its jar.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
exec /usr/lib/jvm/java-17-openjdk-amd64/bin/java -jar build/native_library-client.jar "$@"
