#!/usr/bin/env bash
# usage: check_glibc_library.sh PLATFORM LIBRARY OLDEST_GLIBC
# Fails unless LIBRARY, the jar's library for PLATFORM (linux-x86_64, ...),
# loads on every glibc from OLDEST_GLIBC on, whatever C++ runtime the system
# has or lacks: it may need glibc's own libraries alone, no symbol version
# newer than OLDEST_GLIBC, and it exports JNI_OnLoad alone, for the right
# processor (check_exports.sh).
set -u
platform=$1 library=$2 oldest=$3
"$(dirname "$0")/check_exports.sh" "$platform" "$library" || exit 1
fail=0

needed=$(readelf -d -W "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "NEEDED:"; echo "$needed"
# Any other library (libstdc++, libgcc_s, libatomic, ...) is a compiler's
# runtime, which old systems lack or carry in an older version.
outside=$(grep -v -x -E 'libc\.so\.6|libm\.so\.6|libpthread\.so\.0|libdl\.so\.2|librt\.so\.1|ld-linux[-a-z0-9_]*\.so\.[0-9]+|ld64\.so\.[12]' <<<"$needed")
if [ -n "$outside" ]; then
  echo "needs libraries outside glibc:" $outside >&2; fail=1
fi

# The versions asked of the dependencies (readelf's "Version needs section").
versions=$(readelf -V -W "$library" |
  awk '/^Version needs section/ {on=1; next} /^Version (definition|symbols) section/ {on=0} on' |
  sed -n 's/.*Name: \([^ ]*\).*/\1/p' | sort -u)
echo "versions required:" $versions
# GLIBC_PRIVATE and the versions of other libraries are no stable ABI of glibc.
foreign=$(grep -v -x -E 'GLIBC_[0-9.]+' <<<"$versions" | grep .)
if [ -n "$foreign" ]; then
  echo "requires versions outside glibc's public ones:" $foreign >&2; fail=1
fi
newer_than_oldest() { [ "$1" != "$oldest" ] && [ "$(printf '%s\n%s\n' "$1" "$oldest" | sort -V | tail -1)" = "$1" ]; }
newest=$(grep -x -E 'GLIBC_[0-9.]+' <<<"$versions" | sed 's/^GLIBC_//' | sort -V | tail -1)
echo "newest glibc version required: ${newest:-none} (allowed: $oldest)"
if [ -n "$newest" ] && newer_than_oldest "$newest"; then
  echo "symbols newer than glibc $oldest:" >&2
  readelf --dyn-syms -W "$library" | awk '$7 == "UND" {print $8}' | sed -n 's/^\(.*\)@GLIBC_\([0-9.]*\).*/\1 \2/p' |
    while read -r symbol version; do
      newer_than_oldest "$version" && echo "  $symbol@GLIBC_$version" >&2
    done
  fail=1
fi
exit $fail
