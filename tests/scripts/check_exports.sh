#!/usr/bin/env bash
# usage: check_exports.sh linux|linux-<cpu>|windows LIBRARY
# Fails unless the library's export list is exactly JNI_OnLoad. For
# linux-<cpu> (a folder of the jar) the library must also be built for that
# processor: a library with the right exports for another one must not pass.
# GNU readelf reads the ELF of every architecture.
set -u
kind=$1 library=$2
elf_exports() {
  # Defined dynamic symbols (a section index, not UND) that are not local;
  # ppc64's notes on a function's local entry point are no column.
  readelf --dyn-syms -W "$library" | sed 's/ \[<localentry>: [0-9]*\]//' |
    awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $5 != "LOCAL" && $8 != "" {sub(/@.*/, "", $8); print $8}' | sort -u
}
case "$kind" in
  linux-*)
    # readelf's names of each processor, and its byte order.
    case "$kind" in
      linux-x86_64)  expected="Advanced Micro Devices X86-64, little endian" ;;
      linux-aarch64) expected="AArch64, little endian" ;;
      linux-s390x)   expected="IBM S/390, big endian" ;;
      linux-ppc64le) expected="PowerPC64, little endian" ;;
      linux-riscv64) expected="RISC-V, little endian" ;;
      *) echo "check_exports: no processor known for $kind" >&2; exit 2 ;;
    esac
    found=$(readelf -h "$library" 2>/dev/null | awk -F': *' '
      /^ *Machine:/ {machine=$2} /^ *Data:/ {order=$2; sub(/.*, /, "", order)} END {if (machine) print machine ", " order}')
    [ "$found" = "$expected" ] || { echo "expected a library for $expected, found: ${found:-no ELF header}" >&2; exit 1; }
    exports=$(elf_exports) ;;
  linux)
    exports=$(elf_exports) ;;
  windows)
    # The names listed under the export table's "[Ordinal/Name Pointer] Table".
    exports=$(x86_64-w64-mingw32-objdump -p "$library" |
      awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && NF==0 {on=0} on {print $NF}' | sort -u) ;;
  *) echo "usage: $0 linux|linux-<cpu>|windows LIBRARY" >&2; exit 2 ;;
esac
echo "exports of $library:"; echo "$exports"
[ "$exports" = "JNI_OnLoad" ] || { echo "expected exactly JNI_OnLoad" >&2; exit 1; }
