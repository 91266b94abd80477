#!/usr/bin/env bash
# Prints the home of a JDK of release 24 or later: the newest installed in
# JVM_DIR (default /usr/lib/jvm), else Debian trixie's OpenJDK 25 that
# scripts/setup-jdk25.sh unpacks; exits 1 when there is neither. The jar's
# classes for Java 24 on are compiled by it, and the tests run on it.
#   --installed  only an installed one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
best="" best_release=0
for home in "${JVM_DIR:-/usr/lib/jvm}"/*/; do
  home=${home%/}
  [ -x "$home/bin/javac" ] && [ ! -L "$home" ] || continue
  release=$(sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$home/release" 2>/dev/null)
  if [ -n "$release" ] && [ "$release" -ge 24 ] && [ "$release" -gt "$best_release" ]; then
    best=$home best_release=$release
  fi
done
if [ -z "$best" ] && [ "${1:-}" != --installed ]; then
  unpacked=$root/build-deps/jdk25/usr/lib/jvm/java-25-openjdk-amd64
  [ -x "$unpacked/bin/javac" ] && best=$unpacked
fi
[ -n "$best" ] || exit 1
echo "$best"
