#!/usr/bin/env bash
# Runs what the README shows a user, as it stands in README.md (tests/readme/extract.py):
# each Java example is compiled against the jar and run under -Xcheck:jni, and
# must print what the README says it prints; the module declaration compiles
# against the jar on the module path; the Maven dependency names the built
# pom's coordinates; every scripts/*.sh the README names exists.
#
#   examples.sh README SOURCE_DIR NATIVE_JAR POM JAVAC CHECKED_RUN JAVA [JVM OPTIONS...]
set -euo pipefail
readme=$1 source_dir=$2 jar=$3 pom=$4 javac=$5 checked=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/extract.py" "$readme" "$work"
fail=0

while read -r script; do
  [ -f "$source_dir/$script" ] || { echo "readme: names $script, which does not exist" >&2; fail=1; }
done <"$work/scripts.txt"

coordinate() { sed -n "s|^ *<$1>\(.*\)</$1>\$|\1|p" "$2" | head -1; }
for element in groupId artifactId version; do
  shown=$(coordinate "$element" "$work/dependency.xml") built=$(coordinate "$element" "$pom")
  [ "$shown" = "$built" ] || { echo "readme: the dependency's $element is '$shown', the pom's '$built'" >&2; fail=1; }
done

"$javac" --release 17 -encoding UTF-8 --module-path "$jar" -d "$work/module-classes" "$work/module/module-info.java"
"$javac" --release 17 -encoding UTF-8 -cp "$jar" -d "$work/classes" "$work"/examples/*.java
for source in "$work"/examples/*.java; do
  name=$(basename "$source" .java)
  echo "== $name"
  EXPECT_STDOUT=$(cat "$work/examples/$name.expected") EXPECT_STDERR_EMPTY=1 \
    "$checked" "$@" -cp "$jar:$work/classes" "$name" || { echo "readme: $name fails (above)" >&2; fail=1; }
done
exit $fail
