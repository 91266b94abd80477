#!/usr/bin/env bash
# Fails unless a musl build of the library exports exactly JNI_OnLoad (for
# its CPU: x86_64 or aarch64) and needs nothing but musl's C library: no C++
# runtime, no glibc.
set -u
cpu=$1 library=$2
case "$cpu" in
  x86_64) exports_kind=linux machine="Advanced Micro Devices X86-64" ;;
  aarch64) exports_kind=linux-aarch64 machine=AArch64 ;;
  *) echo "usage: $0 x86_64|aarch64 LIBRARY" >&2; exit 2 ;;
esac
"$(dirname "$0")/../scripts/check_exports.sh" "$exports_kind" "$library" || exit 1
found=$(readelf -h "$library" | awk -F': *' '/Machine:/ {print $2}')
[ "$found" = "$machine" ] || { echo "expected a $machine library, found: ${found:-no ELF header}" >&2; exit 1; }
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
echo "NEEDED of $library:"; echo "$needed"
[ "$needed" = "libc.so" ] || { echo "expected only musl's libc.so in NEEDED" >&2; exit 1; }
