#!/usr/bin/env bash
# Installs what building the jars needs, and nothing the tests alone need:
# CMake and the host compiler, JDK 17, ASM (for the class files javac cannot
# make), git (the archives' date is the commit's), Python (writes the bill of
# materials), MinGW-w64 for the Windows DLL and LLVM's ld64.lld, which links
# the macOS dylibs. Zig, which builds the Linux libraries, is unpacked by
# scripts/setup-zig.sh when CMake first configures a build without it. The
# jar's classes for Java 24 on need a JDK of release 24 or later: where none
# is installed, scripts/setup-jdk25.sh unpacks Debian trixie's OpenJDK 25.
set -euo pipefail
here=$(dirname "$0")
source "$here/packages.sh"
install_missing \
  cmake make g++ binutils git python3 \
  openjdk-17-jdk-headless libasm-java \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  lld-16
bash "$here/setup-jdk25.sh"
