#!/usr/bin/env bash
# Fails unless a bundled macOS library is what a Mac loads without anything
# beside it: a dylib for the expected CPU, whose export trie holds exactly
# _JNI_OnLoad, that loads /usr/lib/libSystem.B.dylib and nothing else (every
# bound symbol comes from it), and that states macOS 11.0 as its minimum.
# Usage: check_dylib.sh arm64|x86_64 LIBRARY
set -u
arch=$1 library=$2
objdump=llvm-objdump-14
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

header=$($objdump --macho --private-header "$library" | awk '$1 ~ /^MH_MAGIC/')
read -r magic cputype _ _ filetype _ <<<"$header"
[ "$magic" = MH_MAGIC_64 ] || fail "not a 64-bit Mach-O file: ${header:-no header}"
case "$arch" in
  arm64) [ "$cputype" = ARM64 ] || fail "expected CPU type ARM64, found ${cputype:-none}" ;;
  x86_64) [ "$cputype" = X86_64 ] || fail "expected CPU type X86_64, found ${cputype:-none}" ;;
  *) echo "usage: $0 arm64|x86_64 LIBRARY" >&2; exit 2 ;;
esac
[ "$filetype" = DYLIB ] || fail "expected file type DYLIB, found ${filetype:-none}"

exports=$($objdump --macho --exports-trie "$library" | awk '/^0x/ {print $2}' | sort -u)
echo "exports: $(echo $exports)"
[ "$exports" = _JNI_OnLoad ] || fail "expected exactly _JNI_OnLoad exported"

commands=$($objdump --macho --private-headers "$library")
# Each load command as one line: its kind, then its fields.
flat=$(awk '/^Load command/ {if (line) print line; line=""; next} {line = line " " $0} END {print line}' <<<"$commands")
dylibs=$(grep -E ' cmd LC_(LOAD|LOAD_WEAK|REEXPORT|LAZY_LOAD|LOAD_UPWARD)_DYLIB ' <<<"$flat" |
  sed -E 's/.* name ([^ ]+) \(offset.*/\1/')
echo "loads: $(echo $dylibs)"
[ "$dylibs" = /usr/lib/libSystem.B.dylib ] || fail "expected to load /usr/lib/libSystem.B.dylib alone"
grep -q ' cmd LC_RPATH ' <<<"$flat" && fail "the library names run paths of its own"

build_version=$(grep ' cmd LC_BUILD_VERSION ' <<<"$flat")
echo "build version:$build_version" | tr -s ' '
grep -q ' platform macos ' <<<"$build_version" || fail "LC_BUILD_VERSION does not name macOS"
grep -q ' minos 11.0 ' <<<"$build_version" || fail "the minimum macOS is not 11.0"
grep -q -E ' cmd LC_VERSION_MIN_' <<<"$flat" && fail "an older minimum-version command is present"

# A function whose unwind entry says "see DWARF" unwinds through the
# __eh_frame section: without it (what ld64.lld 14 makes of Zig's objects) no
# C++ exception thrown through such a function can be caught.
case "$arch" in arm64) dwarf_mode=0x03000000 ;; x86_64) dwarf_mode=0x04000000 ;; esac
dwarf_entries=0
for encoding in $($objdump --macho --unwind-info "$library" |
    grep -oE 'encoding(\[[0-9]+\])?[:=] *0x[0-9a-f]+' | grep -oE '0x[0-9a-f]+$'); do
  (( (encoding & 0x0F000000) == dwarf_mode )) && dwarf_entries=$((dwarf_entries + 1))
done
if [ "$dwarf_entries" -gt 0 ] && ! $objdump --macho --section-headers "$library" | grep -q ' __eh_frame '; then
  fail "$dwarf_entries unwind entries refer to DWARF, but the dylib has no __eh_frame"
fi
echo "unwind entries referring to __eh_frame: $dwarf_entries"

# The dylib column of every bind, lazy bind and weak bind.
sources=$($objdump --macho --bind --lazy-bind "$library" |
  awk '$1 ~ /^__/ && NF >= 6 {print $(NF-1)}' | sort -u)
echo "symbols bound from: $(echo $sources)"
[ "$sources" = libSystem ] || fail "symbols are bound from something other than libSystem"

[ "$failures" -eq 0 ] || exit 1
echo "ok: $library"
