#!/usr/bin/env bash
# Benchmarks, with JMH: each workload's native class against its plain-Java
# twin and against its floor, on Java 17 and 25, with JMH's allocation
# profiler (-prof gc). On the first JDK also: each workload on a 1 MB input,
# the first call in a cold JVM, UrlValidator.isValid throughput by thread
# count, and what each native call asks of the JVM (counted by the jni_census
# agent, bench/agent); on each JDK of release 21 or later, what a native call
# costs a virtual thread (bench/src/.../VirtualThreadCost.java).
#
# Writes build/bench-results/ (JMH's JSON, latest.json, latest.md with the
# tables, latest.png), which git does not track; BENCH_UPDATE=1 writes the
# committed bench/results/ in its place.
#
#   BENCH_FORKS (2), BENCH_WARMUPS (3), BENCH_ITERATIONS (5): JMH's forks and
#     its warm-up and measured iterations of one second, per benchmark
#   BENCH_JDKS: the JDK homes to compare (default: the build's JDK, then Temurin 25)
#   BENCH_PARTS: which of "per-call validators large cold threads census vthreads" (default: all)
#     to measure anew; the report takes the others' last results from the folder
#   BENCH_SMOKE=1: one short iteration of one benchmark on the first JDK, and nothing else
#
# JMH comes from Maven Central (versions pinned in bench/jmh/pom.xml), copied
# into build/jmh/lib by Maven with its default settings.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The test classes hold the twins; scripts/setup.sh installs Maven and matplotlib.
bash scripts/build.sh --tests >/dev/null
read -r -a jdks <<< "${BENCH_JDKS:-$(bash scripts/jdk.sh) /usr/lib/jvm/temurin-25-jdk-amd64}"
jdk21=build-deps/jdk21/usr/lib/jvm/java-21-openjdk-amd64

lib=build/jmh/lib
if ! ls "$lib"/jmh-core-*.jar >/dev/null 2>&1; then
  mvn -q -B -f bench/jmh/pom.xml dependency:copy-dependencies -DoutputDirectory="$root/$lib" || {
    echo "scripts/bench.sh: could not fetch JMH from Maven Central (bench/jmh/pom.xml)" >&2; exit 1; }
fi
jmh=$(printf '%s:' "$root/$lib"/*.jar)
classes=build/bench/classes
rm -rf "$classes" && mkdir -p "$classes"
app="$root/build/native_library.jar:$root/build/java/test-classes"
"${jdks[0]}/bin/javac" --release 17 -encoding UTF-8 -cp "$app:$jmh" -processorpath "$jmh" \
  -d "$classes" $(find bench/src -name '*.java')

results=build/bench-results
[ "${BENCH_UPDATE:-0}" = 1 ] && results=bench/results
mkdir -p "$results"

release() { sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$1/release"; }
# JMH's forks take the JVM options of the JVM that starts them.
java_bench() {
  local jdk=$1; shift
  "$jdk/bin/java" -Xss4m --enable-native-access=ALL-UNNAMED -Dbench.corpus="$root/bench/corpus" \
    -Dbench.source="$root" -Dbench.floors="$root/build/libbench_floors.so" \
    -cp "$root/$classes:$app:$jmh" "$@"
}
jmh_run() {
  local jdk=$1 out=$2; shift 2
  java_bench "$jdk" org.openjdk.jmh.Main -rf json -rff "$results/$out" "$@"
}

if [ "${BENCH_SMOKE:-0}" = 1 ]; then
  jmh_run "${jdks[0]}" jmh-smoke.json 'PerCall.inetIsValid_native$' -f 1 -wi 0 -i 1 -r 100ms -prof gc
  exit 0
fi

settings=(-f "${BENCH_FORKS:-2}" -wi "${BENCH_WARMUPS:-3}" -i "${BENCH_ITERATIONS:-5}" -w 1s -r 1s)
parts=" ${BENCH_PARTS:-per-call validators large cold threads census vthreads} "
first=${jdks[0]}
if [[ $parts == *" per-call "* ]]; then
  for jdk in "${jdks[@]}"; do
    jmh_run "$jdk" "jmh-per-call-$(release "$jdk").json" PerCall "${settings[@]}" -prof gc
  done
fi
[[ $parts != *" validators "* ]] || jmh_run "$first" jmh-validators.json Validators "${settings[@]}"
[[ $parts != *" large "* ]] || jmh_run "$first" jmh-large.json LargeInput "${settings[@]}"
[[ $parts != *" cold "* ]] || jmh_run "$first" jmh-cold.json ColdStart
if [[ $parts == *" threads "* ]]; then
  for threads in 1 2 4 8; do
    jmh_run "$first" "jmh-threads-$threads.json" 'PerCall.urlIsValid_(native|twin)$' -t "$threads" -bm thrpt -tu s \
      "${settings[@]}"
  done
fi
if [[ $parts == *" census "* ]]; then
  java_bench "$first" -agentpath:"$root/build/libjni_census.so" org.vornix.kelvari.bench.Census > "$results/census.tsv"
fi
if [[ $parts == *" vthreads "* ]]; then
  for jdk in "$jdk21" "${jdks[@]}"; do
    [ -x "$jdk/bin/java" ] && [ "$(release "$jdk")" -ge 21 ] || continue
    java_bench "$jdk" org.vornix.kelvari.bench.VirtualThreadCost > "$results/vthreads-$(release "$jdk").txt"
  done
fi

/usr/bin/python3 bench/report.py "$results" bench/baseline.json
/usr/bin/python3 bench/plot.py "$results/latest.json" "$results/latest.png" bench/baseline.json
echo "Wrote $results/latest.json, latest.md and latest.png"
