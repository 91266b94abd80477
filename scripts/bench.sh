#!/usr/bin/env bash
# Benchmarks: the native classes against their plain-Java twins, side by side.
# Writes build/bench-results/latest.json and latest.png (untracked) and prints a
# table; BENCH_UPDATE=1 writes the committed bench/results/ in their place;
# beside the times, JNI calls, calls into Java and native entries per native call,
# counted in a JVM with the jni_census agent (bench/agent).
# BENCH_FORKS fresh JVMs (default 3), BENCH_ROUNDS measured rounds each (default 5),
# of the JDK of NATIVE_LIBRARY_JDK (default: the one the build uses).
set -euo pipefail
cd "$(dirname "$0")/.."
# The test classes hold the twins; scripts/setup.sh installs matplotlib.
bash scripts/build.sh --tests >/dev/null
JDK=$(bash scripts/jdk.sh)
classes=build/bench/classes
rm -rf "$classes" && mkdir -p "$classes"
"$JDK/bin/javac" --release 17 -encoding UTF-8 -cp build/native_library.jar:build/java/test-classes \
  -d "$classes" $(find bench/src -name '*.java')
results=build/bench-results
[ "${BENCH_UPDATE:-0}" = 1 ] && results=bench/results
mkdir -p "$results"
"$JDK/bin/java" --enable-native-access=ALL-UNNAMED -Dbench.corpus=bench/corpus -Dbench.source=. -Dbench.census.agent=build/libjni_census.so \
  -Dbench.floors=build/libbench_floors.so \
  -cp "build/native_library.jar:build/java/test-classes:$classes" \
  org.vornix.kelvari.validator.routines.Bench report "${BENCH_FORKS:-3}" "${BENCH_ROUNDS:-5}" "$results/latest.json"
/usr/bin/python3 bench/plot.py "$results/latest.json" "$results/latest.png" bench/baseline.json
echo "Wrote $results/latest.json and $results/latest.png"
