#!/usr/bin/env bash
# Fails unless the library's export list is exactly JNI_OnLoad.
set -u
kind=$1 library=$2
case "$kind" in
  linux)
    exports=$(nm -D --defined-only "$library" | awk '{print $3}' | sort -u) ;;
  linux-aarch64)
    # An x86-64 library with the right exports must not pass for the arm64 one.
    machine=$(aarch64-linux-gnu-readelf -h "$library" | awk -F': *' '/Machine:/ {print $2}')
    [ "$machine" = AArch64 ] || { echo "expected an AArch64 library, found: ${machine:-no ELF header}" >&2; exit 1; }
    exports=$(aarch64-linux-gnu-nm -D --defined-only "$library" | awk '{print $3}' | sort -u) ;;
  windows)
    # The names listed under the export table's "[Ordinal/Name Pointer] Table".
    exports=$(x86_64-w64-mingw32-objdump -p "$library" |
      awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && NF==0 {on=0} on {print $NF}' | sort -u) ;;
  *) echo "usage: $0 linux|linux-aarch64|windows LIBRARY" >&2; exit 2 ;;
esac
echo "exports of $library:"; echo "$exports"
[ "$exports" = "JNI_OnLoad" ] || { echo "expected exactly JNI_OnLoad" >&2; exit 1; }
