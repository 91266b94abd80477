#!/usr/bin/env bash
# Unpacks Debian's arm64 JRE into build-deps/aarch64-jre, which the aarch64
# tests hand to qemu-user as the arm64 root (qemu-aarch64 -L). Its .debs are
# only unpacked, not installed as multiarch packages. Does nothing once in place.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo

# The JRE and what its core libraries (libjvm, libjava, libjli, libzip, libjimage)
# link; the libraries of its graphics, sound and smart-card parts stay out, as
# the tests never load those parts. Beside them musl, whose loader runs the
# replay of the arm64 musl library (tests/musl).
jre_packages=(openjdk-17-jre-headless libc6 libstdc++6 libgcc-s1 zlib1g musl)
jre_root=build-deps/aarch64-jre
java=$jre_root/usr/lib/jvm/java-17-openjdk-arm64/bin/java

# The list of packages is kept beside the unpacked files: a changed list unpacks anew.
wanted="${jre_packages[*]}"
if [ -x "$java" ] && [ "$(cat "$jre_root/.packages" 2>/dev/null)" = "$wanted" ]; then
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi
update_lists() { $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq; }
apt-cache show openjdk-17-jre-headless:arm64 >/dev/null 2>&1 || update_lists

echo "Unpacking Debian's arm64 JRE into $jre_root"
mkdir -p build-deps
work=$(mktemp -d build-deps/aarch64-jre.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debs" "$work/root"
# apt's sandbox user cannot write into a root-owned temporary directory.
download() { (cd "$work/debs" && apt-get -q -o APT::Sandbox::User=root download "${jre_packages[@]/%/:arm64}"); }
# Stale package lists name versions the archive may have dropped since.
download || { update_lists && download; }
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
echo "$wanted" >"$work/root/.packages"
rm -rf "$jre_root"
mv "$work/root" "$jre_root"
