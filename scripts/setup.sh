#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmark need, if missing:
# the build's packages (scripts/setup-build.sh), then the test tools, the
# replays' Wine, musl, LLVM tools and emulator, the other Debian JVMs (Debian
# 11's on amd64; arm64, s390x, ppc64el and riscv64 ones under qemu-user), the
# JDK 21 the tests run on beside 17 and 25, Maven with Debian's plugins, the
# engines of the engine tests (Spark and Flink, from Maven Central), and the
# benchmark's plotting library.
#
#   scripts/setup.sh [--for-build | --for-test-run]
#
# --for-build sets up what configuring and building the tests needs (the
# packages and JDK 21), --for-test-run what only running them needs (the
# Debian JVMs and the engines), which scripts/build.sh --tests fetches and
# unpacks while it compiles. Without either, both, in that order.
set -euo pipefail
here=$(dirname "$0")
source "$here/packages.sh"
part=${1:-all}
case "$part" in
  all | --for-build | --for-test-run) ;;
  *) echo "usage: $0 [--for-build | --for-test-run]" >&2; exit 2 ;;
esac
if [ "$part" != --for-test-run ]; then
  bash "$here/setup-build.sh"
  # musl's loader runs the musl libraries' replay; LLVM 14's tools read the
  # macOS dylibs, and Unicorn emulates them in their replay.
  install_missing \
    python3 python3-matplotlib unzip \
    junit5 googletest libgtest-dev \
    wine64 qemu-user \
    musl llvm-14 python3-unicorn \
    "${maven_packages[@]}"
  # A third test JDK, where Debian's archive can be reached; the tests run on
  # the others without it. Configuring the tests looks for it.
  bash "$here/setup-jdk21.sh" ||
    echo "setup.sh: notice: Debian trixie's JDK 21 could not be unpacked; the tests run on Java 17 and 25 only" >&2
fi
if [ "$part" != --for-build ]; then
  # The Debian JVMs, other than the host's, that the bundled libraries are tested on.
  bash "$here/setup-debian-jvms.sh"
  # The engine tests' Spark and Flink, where Maven Central can be reached; the
  # engine tests are skipped without them.
  bash "$here/setup-engines.sh"
fi
