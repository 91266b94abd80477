#!/usr/bin/env bash
# usage: scripts/unpack-debian.sh RELEASE ARCH DEST PACKAGE...
#
# Downloads the named Debian packages of RELEASE (bullseye, bookworm, trixie,
# ...) for ARCH (amd64, arm64, s390x, ppc64el, riscv64, ...) and unpacks them
# into DEST, without installing anything: apt runs on a configuration, package
# lists and cache of its own under build-deps/apt/, so the system's sources,
# architectures and package state stay as they are. Only the named packages
# are fetched, not their dependencies: the caller lists what it runs.
#
# Absolute symbolic links in the unpacked tree (a JRE's conf/security files,
# ppc64el's /lib64/ld64.so.2, ...) would resolve to the host's files, or to
# none, whether the tree is run through its own ld.so or as qemu-user's root;
# each is made relative, to the same path inside DEST.
#
# Does nothing when DEST already holds the same packages.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 RELEASE ARCH DEST PACKAGE..." >&2; exit 2; }
release=$1 arch=$2 dest=$3; shift 3
packages=("$@")
cd "$(dirname "$0")/.."

# The list of packages is kept beside the unpacked files: a changed list unpacks anew.
wanted="$release $arch ${packages[*]}"
if [ "$(cat "$dest/.packages" 2>/dev/null)" = "$wanted" ]; then
  exit 0
fi

apt_root=$PWD/build-deps/apt/$release-$arch
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/parts" "$apt_root/preferences.d"
: >"$apt_root/status"
mirror=http://deb.debian.org/debian
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  echo "deb [arch=$arch signed-by=$keyring] $mirror $release main"
  echo "deb [arch=$arch signed-by=$keyring] $mirror $release-updates main"
  echo "deb [arch=$arch signed-by=$keyring] $mirror-security $release-security main"
} >"$apt_root/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_root/sources.list"
  -o "Dir::Etc::SourceParts=$apt_root/parts"
  -o "Dir::Etc::Preferences=$apt_root/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_root/preferences.d"
  -o "Dir::State=$apt_root"
  -o "Dir::State::Lists=$apt_root/lists"
  -o "Dir::State::status=$apt_root/status"
  -o "Dir::Cache=$apt_root/cache"
  -o "APT::Architecture=$arch"
  -o "APT::Architectures::=$arch"
  -o "DPkg::Lock::Timeout=600"
  # apt's sandbox user cannot write into a root-owned build folder.
  -o "APT::Sandbox::User=root"
  -o "Acquire::Languages=none"
)
update_lists() { apt-get -q "${apt_options[@]}" update >/dev/null; }
[ -n "$(ls "$apt_root/lists" | grep -v -x -E 'partial|lock')" ] || update_lists

echo "Unpacking Debian $release's $arch packages into $dest: ${packages[*]}"
mkdir -p "$(dirname "$dest")"
work=$(mktemp -d "$(dirname "$dest")/.unpack.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/debs" "$work/root"
download() { (cd "$work/debs" && apt-get -q "${apt_options[@]}" download "${packages[@]/%/:$arch}" >/dev/null); }
# Stale package lists name versions the archive may have dropped since.
download || { update_lists && download; }
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done

root=$work/root
find "$root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  relative=$(realpath -s -m --relative-to="$(dirname "$link")" "$root$target")
  ln -sfn "$relative" "$link"
done

# From trixie on, packages ship their files under /usr alone and the system's
# /lib, /lib64, /bin and /sbin lead there; the tree gets the same links.
for top in lib lib64 bin sbin; do
  if [ -d "$root/usr/$top" ] && [ ! -e "$root/$top" ]; then
    ln -s "usr/$top" "$root/$top"
  fi
done

echo "$wanted" >"$root/.packages"
rm -rf "$dest"
mv "$root" "$dest"
