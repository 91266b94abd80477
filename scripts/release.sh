#!/usr/bin/env bash
# Builds the jars of every platform (scripts/build.sh --all-platforms) and
# writes the release bundle into dist/: the library jar, its sources, javadoc
# and pom under Maven's names, the client jar and its sources, the bill of
# materials (CycloneDX JSON) and SHA256SUMS. The same commit gives the same
# bytes (scripts/check-reproducible.sh builds it twice and compares).
# Arguments go to CMake, as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --all-platforms "$@" >/dev/null
version=$(sed -n 's|^  <version>\(.*\)</version>$|\1|p' build/native-library.pom)
[ -n "$version" ] || { echo "release: no version in build/native-library.pom" >&2; exit 1; }
rm -rf dist
mkdir dist
name=native-library-$version
cp build/native_library.jar "dist/$name.jar"
cp build/native_library-sources.jar "dist/$name-sources.jar"
cp build/native_library-javadoc.jar "dist/$name-javadoc.jar"
cp build/native-library.pom "dist/$name.pom"
cp build/native-library.cdx.json "dist/$name.cdx.json"
cp build/native_library-client.jar "dist/native-library-client-$version.jar"
cp build/native_library-client-sources.jar "dist/native-library-client-$version-sources.jar"
(cd dist && LC_ALL=C sha256sum -- * >SHA256SUMS)
echo "Wrote dist/ (version $version):"
cat dist/SHA256SUMS
