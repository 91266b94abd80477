#!/usr/bin/env bash
# Unpacks the Debian JVMs that the jar's tests run on besides the host's
# (tests/debian_jvms), each with the C library and C++ runtime of its own
# release, into build-deps/jre-<release>-<arch> (scripts/unpack-debian.sh):
#   Debian 11's OpenJDK 17 on amd64: glibc 2.31, the C++ runtime of GCC 10;
#   Debian 12's on arm64, s390x and ppc64el, run under qemu-user;
#   Debian 13's OpenJDK 21 on riscv64 (Debian 12 has no riscv64), likewise.
# Does nothing for those in place.
set -euo pipefail
cd "$(dirname "$0")/.."
# The JRE and what its core libraries (libjvm, libjava, libjli, libzip, libjimage)
# link; the libraries of its graphics, sound and smart-card parts stay out, as
# the tests never load those parts. The arm64 tree holds musl too, whose
# loader runs the replay of the arm64 musl library (tests/musl).
runtime=(libc6 libstdc++6 libgcc-s1 zlib1g)
bash scripts/unpack-debian.sh bullseye amd64 build-deps/jre-bullseye-amd64 openjdk-17-jre-headless "${runtime[@]}"
bash scripts/unpack-debian.sh bookworm arm64 build-deps/jre-bookworm-arm64 openjdk-17-jre-headless "${runtime[@]}" musl
bash scripts/unpack-debian.sh bookworm s390x build-deps/jre-bookworm-s390x openjdk-17-jre-headless "${runtime[@]}"
bash scripts/unpack-debian.sh bookworm ppc64el build-deps/jre-bookworm-ppc64el openjdk-17-jre-headless "${runtime[@]}"
bash scripts/unpack-debian.sh trixie riscv64 build-deps/jre-trixie-riscv64 openjdk-21-jre-headless "${runtime[@]}"
