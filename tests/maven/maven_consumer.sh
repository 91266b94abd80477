#!/usr/bin/env bash
# Installs the built artifacts into an empty local Maven repository with
# scripts/install-maven.sh, checks the repository layout, builds the consumer
# project beside this file against it with Maven, and runs the consumer
# module from the installed jar.
#
#   maven_consumer.sh BUILD_DIR VERSION CHECKED_RUN JAVA [ARGUMENTS...]
#
# The arguments follow --module-path on the java command line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
built=$1 version=$2 checked=$3; shift 3
command -v mvn >/dev/null || { echo "maven_consumer: mvn is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/maven-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
repository=$work/repository

bash "$root/scripts/install-maven.sh" --built "$built" "$repository" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; echo "maven_consumer: install-maven.sh failed" >&2; exit 1; }

# Maven's layout: group folders, artifact, version; each file the built one.
installed=$repository/org/vornix/kelvari/native-library/$version
fail=0
for pair in "native_library.jar:native-library-$version.jar" \
            "native_library-sources.jar:native-library-$version-sources.jar" \
            "native_library-javadoc.jar:native-library-$version-javadoc.jar" \
            "native-library.pom:native-library-$version.pom"; do
  if ! cmp -s "$built/${pair%%:*}" "$installed/${pair#*:}"; then
    echo "maven_consumer: $installed/${pair#*:} is missing or not $built/${pair%%:*}" >&2; fail=1
  fi
done
for coordinate in "<groupId>org.vornix.kelvari</groupId>" "<artifactId>native-library</artifactId>" \
                  "<version>$version</version>"; do
  grep -s -q -F "$coordinate" "$installed/native-library-$version.pom" ||
    { echo "maven_consumer: the installed pom lacks $coordinate" >&2; fail=1; }
done
[ $fail -eq 0 ] || exit 1

# Maven, with its default settings, takes its plugins from Maven Central (or
# Debian's, where Central cannot be reached) and the dependency from the
# repository just filled, and compiles the consumer module against the
# installed jar.
source "$root/scripts/maven.sh"
mvn_central_else_debian "$work/mvn.log" -f "$here/pom.xml" -Dmaven.repo.local="$repository" \
    -Dnative-library.version="$version" -Dconsumer.output="$work/target" compile ||
  { cat "$work/mvn.log" >&2; echo "maven_consumer: mvn compile failed" >&2; exit 1; }

# The rest of the arguments: the java command, then what follows --module-path.
java=$1; shift
"$checked" "$java" --module-path "$installed/native-library-$version.jar:$work/target/classes" "$@"
