#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is missing.
set -euo pipefail
packages=(
  cmake make g++ binutils
  python3
  openjdk-17-jdk-headless
  junit5 libasm-java
  googletest libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user
  musl
  lld-16 llvm-14 python3-unicorn
  wine64
  maven libmaven-install-plugin-java libmaven-compiler-plugin-java libmaven-resources-plugin-java
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
# The Debian JVMs, other than the host's, that the bundled libraries are tested on.
bash "$(dirname "$0")/setup-debian-jvms.sh"
# Zig, which cross-compiles the bundled libraries.
bash "$(dirname "$0")/setup-zig.sh" >/dev/null
bash "$(dirname "$0")/setup-zig.sh" 0.14.0-dev.2456 >/dev/null
# A third test JDK, where Debian's archive can be reached; the tests run on
# the others without it.
bash "$(dirname "$0")/setup-jdk21.sh" ||
  echo "setup.sh: notice: Debian trixie's JDK 21 could not be unpacked; the tests run on Java 17 and 25 only" >&2
