# Sourced by the engine tests and scripts/setup-engines.sh, after scripts/maven.sh.
# resolve_engine POM WORK writes the class path of POM's pinned dependencies
# into WORK/classpath.txt.
# Maven, with its default settings, reads ~/.m2 and fetches only what is
# missing there from Maven Central. Where that fails because Central cannot
# be reached, it prints one line saying so and returns 77 (the tests' skip
# code); any other failure returns 1 with Maven's output.
resolve_engine() {
  local pom=$1 work=$2 out=$2/classpath.txt
  command -v mvn >/dev/null || { echo "engines: mvn is not installed (scripts/setup.sh installs it)" >&2; return 1; }
  # -U: a failure Maven remembers from a time without Central is tried again.
  mvn -B -q -U -Dstyle.color=never -f "$pom" org.apache.maven.plugins:maven-dependency-plugin:3.8.1:build-classpath -Dmdep.outputFile="$out" \
    >"$work/mvn.log" 2>&1 && return 0
  if central_unreachable "$work/mvn.log"; then
    echo "SKIPPED: Maven Central cannot be reached and $(basename "$(dirname "$pom")")'s pinned dependencies are not in ~/.m2 (scripts/setup.sh fetches them where Central is reachable)"
    return 77
  fi
  cat "$work/mvn.log" >&2
  echo "engines: Maven could not resolve $pom (above)" >&2
  return 1
}
