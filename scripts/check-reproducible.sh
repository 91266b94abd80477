#!/usr/bin/env bash
# Builds a commit (default HEAD; uncommitted changes are not seen) in two
# fresh clones, at paths of different lengths, in different time zones and
# umasks, each with scripts/release.sh, and fails unless the native libraries
# (each named by its platform), every jar, the bill of materials and each
# release bundle's SHA256SUMS are the same bytes in both, or if that build
# configured the tests or set up what only they need. The second clone runs
# its own copy of Zig, at another path, with a Zig cache of its own
# (ZIG_GLOBAL_CACHE_DIR) at another path too: a copy of the first build's,
# so the C++ runtimes and C library stubs Zig built there are found at
# their new place rather than built again, while every object of ours is
# compiled afresh (its sources are at another path).
#
#   scripts/check-reproducible.sh [--against BUILD_DIR] [--empty-zig-cache] [COMMIT]
#
# --against: where this checkout is clean at HEAD and BUILD_DIR holds its
# build (as scripts/test.sh leaves build/), that build stands for the first
# clone, which halves the time; the SHA256SUMS, made of the jars compared,
# are then not compared again. Otherwise both clones are built.
# --empty-zig-cache: the second clone's Zig cache starts empty, so Zig
# builds its runtimes afresh there too, and they are compared as well (a
# few more minutes a platform; run for each release).
set -euo pipefail
cd "$(dirname "$0")/.."
against=""
empty_zig_cache=no
while [ $# -gt 0 ]; do
  case "$1" in
    --against) against=$(cd "$2" && pwd); shift 2 ;;
    --empty-zig-cache) empty_zig_cache=yes; shift ;;
    *) break ;;
  esac
done
bash scripts/setup-build.sh
zig=$(bash scripts/setup-zig.sh)
zig_0_14=$(bash scripts/setup-zig.sh 0.14.0-dev.2456)
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

artifacts=(
  native/linux-x86_64/libnative_library.so
  native/linux-aarch64/libnative_library.so
  native/linux-s390x/libnative_library.so
  native/linux-ppc64le/libnative_library.so
  native/linux-riscv64/libnative_library.so
  native/linux-musl-x86_64/libnative_library.so
  native/linux-musl-aarch64/libnative_library.so
  native/macos-aarch64/libnative_library.dylib
  native/macos-x86_64/libnative_library.dylib
  windows/native_library.dll
  native_library.jar
  native_library-client.jar
  native_library-client-sources.jar
  native_library-sources.jar
  native_library-javadoc.jar
  native-library.pom
  native-library.cdx.json
  ../dist/SHA256SUMS
)

build() {  # folder, time zone, umask, zig, zig 0.14
  local source=$work/$1
  git clone -q --no-checkout . "$source"
  git -C "$source" checkout -q --detach "$commit"
  (
    umask "$3"
    export TZ=$2
    bash "$source/scripts/release.sh" -DZIG="$4" -DZIG_0_14="$5" >"$work/$1.log" 2>&1 ||
      { tail -40 "$work/$1.log" >&2; echo "check-reproducible: the build in $source failed" >&2; exit 1; }
  )
  # The jar's build stays light: no tests configured, nothing of theirs
  # unpacked or made (the Debian JVMs, Wine prefixes).
  grep -q '^BUILD_TESTING:BOOL=OFF$' "$source/build/CMakeCache.txt" ||
    { echo "check-reproducible: scripts/build.sh configured the tests" >&2; exit 1; }
  local heavy
  heavy=$(find "$source/build-deps" "$source/build" -maxdepth 3 \( -name 'jre-*' -o -name wine-prefix \) 2>/dev/null || true)
  [ -z "$heavy" ] || { echo "check-reproducible: scripts/build.sh made $heavy" >&2; exit 1; }
}

first=$work/one/build
if [ -n "$against" ] && [ "$commit" = "$(git rev-parse HEAD)" ] && [ -z "$(git status --porcelain)" ]; then
  echo "Building $commit once, to compare with $against"
  first=$against
  unset 'artifacts[-1]'  # ../dist/SHA256SUMS
else
  [ -z "$against" ] || echo "This checkout is not clean at $commit: building it twice"
  echo "Building $commit twice"
  build one UTC 022 "$zig" "$zig_0_14"
fi
# Zig at another path (hard links where they can be: nothing is copied),
# and a cache of its own.
other_zigs=$work/zig-at-another-path
mkdir -p "$other_zigs"
for tree in "$(dirname "$zig")" "$(dirname "$zig_0_14")"; do
  cp -al "$tree" "$other_zigs/" 2>/dev/null || cp -a "$tree" "$other_zigs/"
done
# The first build's Zig cache: where ZIG_GLOBAL_CACHE_DIR, else Zig's
# default, puts it, as `zig env` reports.
first_zig_cache=$("$zig" env | python3 -c 'import json, sys; print(json.load(sys.stdin)["global_cache_dir"])')
export ZIG_GLOBAL_CACHE_DIR=$work/zig-cache-at-another-path
if [ $empty_zig_cache = yes ] || [ ! -d "$first_zig_cache" ]; then
  echo "The second build starts from an empty Zig cache"
  mkdir -p "$ZIG_GLOBAL_CACHE_DIR"
else
  echo "The second build starts from a copy of the Zig cache $first_zig_cache"
  cp -a "$first_zig_cache" "$ZIG_GLOBAL_CACHE_DIR"
fi
build second-clone-at-a-longer-path Asia/Tokyo 002 \
  "$other_zigs/$(basename "$(dirname "$zig")")/zig" "$other_zigs/$(basename "$(dirname "$zig_0_14")")/zig"

differ=0
for artifact in "${artifacts[@]}"; do
  a=$first/$artifact b=$work/second-clone-at-a-longer-path/build/$artifact
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "MISSING   $artifact"
    differ=1
  elif cmp -s "$a" "$b"; then
    echo "same      $(sha256sum "$a" | cut -c1-16)  $artifact"
  else
    echo "DIFFERENT $artifact"
    differ=1
    if [[ $artifact == *.jar ]]; then
      # Which entries differ (CRC, size or date).
      diff <(unzip -v "$a" | tail -n +3) <(unzip -v "$b" | tail -n +3) | head -20 || true
    fi
  fi
done
if [ $differ -ne 0 ]; then
  echo "check-reproducible: the two builds of $commit differ" >&2
  exit 1
fi
echo "check-reproducible: ${#artifacts[@]} artifacts of $commit are byte-identical in both builds"
