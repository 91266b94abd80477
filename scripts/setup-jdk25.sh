#!/usr/bin/env bash
# Where no JDK of release 24 or later is installed, unpacks Debian trixie's
# OpenJDK 25 (JDK) into build-deps/jdk25, where scripts/jdk24-home.sh finds
# it: the jar's classes for Java 24 on need one to compile, and the tests
# run on it. Its .debs are only unpacked, not installed; trixie's C library
# comes along, and every binary of the JDK becomes a small launcher that
# runs the real one through trixie's own dynamic loader
# (scripts/trixie-launcher.sh). Does nothing where such a JDK is installed,
# or once in place.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/jdk24-home.sh --installed >/dev/null && exit 0

dest=build-deps/jdk25
home=$dest/usr/lib/jvm/java-25-openjdk-amd64
bash scripts/unpack-debian.sh trixie amd64 "$dest" \
  openjdk-25-jdk-headless openjdk-25-jre-headless libc6 libgcc-s1 libstdc++6 zlib1g
source scripts/trixie-launcher.sh
for binary in "$home"/bin/* "$home/lib/jspawnhelper"; do
  [ -e "$binary.trixie" ] && continue  # wrapped before
  [ "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  launcher "$binary" ../../../../..
done
"$home/bin/java" -version 2>&1 | grep -q '"25' ||
  { echo "setup-jdk25.sh: the unpacked JDK 25 does not run" >&2; exit 1; }
"$home/bin/javac" -version >/dev/null
