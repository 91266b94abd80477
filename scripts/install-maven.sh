#!/usr/bin/env bash
# Installs native_library as org.vornix.kelvari:native-library (jar, sources,
# javadoc, pom) into a local Maven repository.
#
#   scripts/install-maven.sh [--built BUILD_DIR] [LOCAL_REPOSITORY]
#
# Builds first, unless --built names a build folder to take the artifacts
# from. LOCAL_REPOSITORY defaults to Maven's own (~/.m2/repository). Where
# Debian's Maven plugins are installed (installed here if missing), Maven
# reads its plugins from /usr/share/maven-repo and needs no network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
built=""
if [ "${1:-}" = --built ]; then
  built=$(cd "$2" && pwd); shift 2
fi
repository=()
if [ $# -gt 0 ]; then
  mkdir -p "$1"
  repository=("-Dmaven.repo.local=$(cd "$1" && pwd)")
fi
if [ -z "$built" ]; then
  bash "$root/scripts/build.sh" >/dev/null
  built=$root/build
fi
source "$root/scripts/packages.sh"
install_missing "${maven_packages[@]}"
settings=()
if [ -d /usr/share/maven-repo/org/apache/maven/plugins/maven-install-plugin ]; then
  settings=(-s "$root/scripts/maven-debian-settings.xml")
fi
for file in native_library.jar native_library-sources.jar native_library-javadoc.jar native-library.pom; do
  [ -f "$built/$file" ] || { echo "install-maven: $built/$file is missing; build first" >&2; exit 1; }
done
mvn -B -q -Dstyle.color=never "${settings[@]}" "${repository[@]}" install:install-file \
  -Dfile="$built/native_library.jar" -DpomFile="$built/native-library.pom" \
  -Dsources="$built/native_library-sources.jar" -Djavadoc="$built/native_library-javadoc.jar"
where="Maven's local repository"
[ $# -gt 0 ] && where=$1
echo "Installed org.vornix.kelvari:native-library into $where"
