#!/usr/bin/env bash
# The benchmarks still build and run: fetches JMH (bench/jmh/pom.xml) into
# OUT/lib, compiles bench/src against the library jar and the test classes
# (the twins), and runs every benchmark once, briefly, in one JVM under
# -Xcheck:jni (tests/scripts/checked_run.sh). Measures nothing. Where Maven
# Central cannot be reached and JMH is not in the local repository, it says
# so in one line and exits 77, which CTest reports as skipped.
#
#   smoke.sh JDK_HOME NATIVE_JAR TEST_CLASSES FLOORS_LIBRARY OUT
set -euo pipefail
jdk=$1 jar=$2 test_classes=$3 floors=$4 out=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out" && mkdir -p "$out/classes"
if ! mvn -q -B -o -f "$root/bench/jmh/pom.xml" dependency:copy-dependencies -DoutputDirectory="$out/lib" >/dev/null 2>&1 \
  && ! mvn -q -B -f "$root/bench/jmh/pom.xml" dependency:copy-dependencies -DoutputDirectory="$out/lib" >"$out/mvn.log" 2>&1; then
  echo "bench_jmh_smoke: skipped: JMH could not be fetched from Maven Central (see $out/mvn.log)"
  exit 77
fi
jmh=$(printf '%s:' "$out"/lib/*.jar)
"$jdk/bin/javac" --release 17 -encoding UTF-8 -cp "$jar:$test_classes:$jmh" -processorpath "$jmh" \
  -d "$out/classes" $(find "$root/bench/src" -name '*.java')
# -f 0: in this JVM, so that -Xcheck:jni and the scan of its output see every benchmark.
exec "$root/tests/scripts/checked_run.sh" "$jdk/bin/java" -Xcheck:jni -Xss4m --enable-native-access=ALL-UNNAMED \
  -Dbench.corpus="$root/bench/corpus" -Dbench.source="$root" -Dbench.floors="$floors" \
  -cp "$out/classes:$jar:$test_classes:$jmh" org.openjdk.jmh.Main -f 0 -wi 0 -i 1 -r 100ms -foe true
