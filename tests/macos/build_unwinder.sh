#!/usr/bin/env bash
# Builds the unwinder the replay loads beside a macOS dylib: LLVM's libunwind
# as Zig carries it, compiled for macOS and linked like the library. On a Mac
# the same code is part of libSystem, which the replay cannot load.
# Usage: build_unwinder.sh ZIG LD64_LLD arm64|x86_64 OUTPUT
set -euo pipefail
zig=$1 ld64=$2 arch=$3 output=$4
case "$arch" in arm64) target=aarch64-macos.11.0 ;; x86_64) target=x86_64-macos.11.0 ;; *) exit 2 ;; esac
root=$(dirname "$zig")/lib
objects=$output.objects
rm -rf "$objects" && mkdir -p "$objects"
# One thread: the replay runs the library on one.
flags=(-target "$target" -O2 -funwind-tables -D_LIBUNWIND_HAS_NO_THREADS -D_LIBUNWIND_IS_NATIVE_ONLY
       -I"$root/libunwind/include")
for source in libunwind.cpp UnwindLevel1.c UnwindLevel1-gcc-ext.c UnwindRegistersRestore.S UnwindRegistersSave.S; do
  case "$source" in
    *.cpp) "$zig" c++ "${flags[@]}" -std=c++17 -fno-exceptions -fno-rtti -c "$root/libunwind/src/$source" -o "$objects/$source.o" ;;
    *) "$zig" cc "${flags[@]}" -c "$root/libunwind/src/$source" -o "$objects/$source.o" ;;
  esac
done
"$ld64" -arch "$arch" -dylib -platform_version macos 11.0 11.0 -install_name /usr/lib/system/libunwind.dylib \
  -o "$output" "$objects"/*.o "$root/libc/darwin/libSystem.11.tbd"
