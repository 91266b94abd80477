#!/usr/bin/env bash
# Unpacks Debian trixie's OpenJDK 21 (JRE) into build-deps/jdk21, where the
# tests find it as a third test JDK. Its .debs are only unpacked, not
# installed. Its binaries need trixie's C library, which comes along: bin/java
# and lib/jspawnhelper become small launchers that run the real ones through
# trixie's own dynamic loader, so a JVM started from java.home runs too.
# Does nothing once in place.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(openjdk-21-jre-headless libc6 libgcc-s1 libstdc++6 zlib1g)
root=build-deps/jdk21
home=$root/usr/lib/jvm/java-21-openjdk-amd64
wanted="${packages[*]}"
if [ -x "$home/bin/java" ] && [ "$(cat "$root/.packages" 2>/dev/null)" = "$wanted" ]; then
  exit 0
fi

echo "Unpacking Debian trixie's OpenJDK 21 into $root"
mkdir -p build-deps
work=$(mktemp -d "$(pwd)/build-deps/jdk21.XXXXXX")
trap 'rm -rf "$work"' EXIT
# trixie's package lists in an apt state of our own: the host's apt stays as it is.
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/debs" "$work/root"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main" \
  >"$work/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User=root
             -o DPkg::Lock::Timeout=600)
apt-get "${apt_options[@]}" update -qq
(cd "$work/debs" && apt-get -q "${apt_options[@]}" download "${packages[@]/%/:amd64}")
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
# Debian links the JDK's configuration to /etc: the links lead into the unpacked /etc instead.
while IFS= read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$work/root$(readlink "$link")")" "$link"
done < <(find "$work/root" -type l -lname '/*')

source scripts/trixie-launcher.sh
launcher "$work/root/usr/lib/jvm/java-21-openjdk-amd64/bin/java" ../../../../..
launcher "$work/root/usr/lib/jvm/java-21-openjdk-amd64/lib/jspawnhelper" ../../../../..
"$work/root/usr/lib/jvm/java-21-openjdk-amd64/bin/java" -version 2>&1 | grep -q '"21' ||
  { echo "setup-jdk21.sh: the unpacked JDK 21 does not run" >&2; exit 1; }

echo "$wanted" >"$work/root/.packages"
rm -rf "$root"
mv "$work/root" "$root"
