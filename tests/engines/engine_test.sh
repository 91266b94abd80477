#!/usr/bin/env bash
# Runs one engine test: resolves the engine's pinned class path with Maven
# (from ~/.m2 when it is there, else from Maven Central), compiles the job
# and the driver against it, and runs the driver's JVM under
# tests/scripts/checked_run.sh.
#
#   engine_test.sh ENGINE JAVAC NATIVE_JAR CHECKED_RUN JAVA [JVM OPTIONS...] -- [DRIVER ARGUMENTS...]
#
# ENGINE is a folder beside this script (spark, flink) holding pom.xml, job/
# (the application, packed into a jar of its own with the twins) and driver/
# (the main class, on the JVM's class path with the engine). Exits 77, with
# one line saying so, where the engine is in neither ~/.m2 nor reachable.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
engine=$1 javac=$2 native_jar=$3 checked=$4 java=$5; shift 5
jvm_options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do jvm_options+=("$1"); shift; done
[ $# -gt 0 ] && shift
work=$(mktemp -d "${TMPDIR:-/tmp}/engine-$engine.XXXXXX")
trap 'rm -rf "$work"' EXIT

started=$(date +%s%N)
source "$root/scripts/maven.sh"
source "$here/resolve.sh"
resolve_engine "$here/$engine/pom.xml" "$work" || exit $?
classpath=$(cat "$work/classpath.txt")
# The engine must not bring another implementation of the validators along
# (Hadoop's commons-configuration may pull one in); class names tell.
for jar in ${classpath//:/ }; do
  if unzip -Z1 "$jar" 2>/dev/null | grep -E '^org/apache/commons/validator/' >/dev/null; then
    echo "engine_test: $jar holds org.apache.commons.validator; exclude it in $engine/pom.xml" >&2; exit 1
  fi
done
main=$(sed -n 's/.*<mainClass>\(.*\)<\/mainClass>.*/\1/p' "$here/$engine/pom.xml")

twin=$root/tests/java/org/vornix/kelvari/validator/twin
mkdir -p "$work/job" "$work/driver" "$work/tmp"
"$javac" --release 17 -encoding UTF-8 -nowarn -cp "$classpath:$native_jar" -d "$work/job" \
  $(find "$here/$engine/job" "$here/common" -name '*.java' ! -name Copies.java) \
  $(grep -L -e junit "$twin"/*.java)
(cd "$work/job" && "$(dirname "$javac")/jar" --create --file "$work/job.jar" .)
"$javac" --release 17 -encoding UTF-8 -nowarn -cp "$classpath" -d "$work/driver" \
  $(find "$here/$engine/driver" -name '*.java') "$here/common/org/vornix/kelvari/engines/Copies.java"
echo "engine_test: $engine resolved and compiled in $(( ($(date +%s%N) - started) / 1000000 )) ms"

# A private java.io.tmpdir: what the library leaves there is the test's to see.
"$checked" "$java" "${jvm_options[@]}" -Djava.io.tmpdir="$work/tmp" -cp "$work/driver:$classpath" "$main" \
  "$work/job.jar" "$native_jar" "$root/tests/corpus" "$root" "$@"
