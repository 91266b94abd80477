#!/usr/bin/env bash
# Installs native_library as org.vornix.kelvari:native-library (jar, sources,
# javadoc, pom) into a local Maven repository.
#
#   scripts/install-maven.sh [--built BUILD_DIR] [LOCAL_REPOSITORY]
#
# Builds first, unless --built names a build folder to take the artifacts
# from. LOCAL_REPOSITORY defaults to Maven's own (~/.m2/repository). Maven
# takes its install plugin from Maven Central with its default settings;
# where Central cannot be reached, from Debian's packages (installed here if
# missing) through scripts/maven-debian-settings.xml.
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
source "$root/scripts/maven.sh"
install_missing "${maven_packages[@]}"
for file in native_library.jar native_library-sources.jar native_library-javadoc.jar native-library.pom; do
  [ -f "$built/$file" ] || { echo "install-maven: $built/$file is missing; build first" >&2; exit 1; }
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The version Debian ships too, so that either source serves.
mvn_central_else_debian "$log" -q "${repository[@]}" org.apache.maven.plugins:maven-install-plugin:3.1.0:install-file \
  -Dfile="$built/native_library.jar" -DpomFile="$built/native-library.pom" \
  -Dsources="$built/native_library-sources.jar" -Djavadoc="$built/native_library-javadoc.jar" ||
  { cat "$log" >&2; echo "install-maven: mvn install:install-file failed" >&2; exit 1; }
where="Maven's local repository"
[ $# -gt 0 ] && where=$1
echo "Installed org.vornix.kelvari:native-library into $where"
