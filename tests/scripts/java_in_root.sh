#!/usr/bin/env bash
# usage: java_in_root.sh ROOT JAVA-ARGUMENT...
# Runs the JVM of a Debian tree unpacked by scripts/unpack-debian.sh into
# ROOT, on that tree's own C library and C++ runtime, never the host's: an
# amd64 tree through its own ld.so, another processor's under qemu-user with
# ROOT as its root.
set -u
root=$(cd "$1" 2>/dev/null && pwd) || { echo "java_in_root: no folder $1; scripts/setup.sh unpacks it" >&2; exit 1; }
shift
read -r release arch _ <"$root/.packages" 2>/dev/null || {
  echo "java_in_root: nothing unpacked in $root; scripts/setup.sh unpacks it" >&2; exit 1; }
java=$(ls "$root"/usr/lib/jvm/java-*-openjdk-"$arch"/bin/java 2>/dev/null | head -1)
[ -x "$java" ] || { echo "java_in_root: no JVM in $root ($release $arch)" >&2; exit 1; }
# With LD_LIBRARY_PATH set the launcher re-executes itself, which would be the ld.so.
unset LD_LIBRARY_PATH
case "$arch" in
  amd64)
    # The ld.so's own search path stays out: no host cache, the tree's folders first.
    exec "$root/lib64/ld-linux-x86-64.so.2" --inhibit-cache \
      --library-path "$root/lib/x86_64-linux-gnu:$root/usr/lib/x86_64-linux-gnu" "$java" "$@" ;;
  arm64)   cpu=aarch64 ;;
  ppc64el) cpu=ppc64le ;;
  *)       cpu=$arch ;;
esac
qemu=$(command -v "qemu-$cpu" || command -v "qemu-$cpu-static") || {
  echo "java_in_root: qemu-$cpu not found; scripts/setup.sh installs qemu-user" >&2; exit 1; }
exec "$qemu" -L "$root" "$java" "$@"
