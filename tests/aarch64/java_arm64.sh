#!/usr/bin/env bash
# Runs Debian's arm64 JVM from the unpacked root JRE_ROOT under qemu-user,
# with the remaining arguments.
set -u
jre_root=$1; shift
qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static) || {
  echo "java_arm64: qemu-aarch64 not found; scripts/setup.sh installs qemu-user" >&2; exit 1; }
java=$jre_root/usr/lib/jvm/java-17-openjdk-arm64/bin/java
[ -x "$java" ] || {
  echo "java_arm64: no arm64 JRE in $jre_root; scripts/setup.sh unpacks it there" >&2; exit 1; }
exec "$qemu" -L "$jre_root" "$java" "$@"
