# Sourced by the engine tests and scripts/setup-engines.sh.
# resolve_engine POM WORK prints the class path of POM's pinned dependencies.
# Maven reads ~/.m2 first and fetches only what is missing there from Maven
# Central, with its default settings. Where that fails because Central cannot
# be reached, it prints one line saying so and returns 77 (the tests' skip
# code); any other failure returns 1 with Maven's output.
resolve_engine() {
  local pom=$1 work=$2 out=$2/classpath.txt
  command -v mvn >/dev/null || { echo "engines: mvn is not installed (scripts/setup.sh installs it)" >&2; return 1; }
  if mvn -B -q -o -Dstyle.color=never -f "$pom" dependency:build-classpath -Dmdep.outputFile="$out" \
       >"$work/mvn-offline.log" 2>&1; then
    cat "$out"; return 0
  fi
  if mvn -B -q -Dstyle.color=never -f "$pom" dependency:build-classpath -Dmdep.outputFile="$out" \
       >"$work/mvn.log" 2>&1; then
    cat "$out"; return 0
  fi
  if grep -q -E 'UnknownHost|Connect(ion)? (refused|timed out)|Network is unreachable|No route to host|transfer .* from .*central|Could not resolve host|Name or service not known|Temporary failure in name resolution' \
       "$work/mvn.log"; then
    echo "SKIPPED: Maven Central cannot be reached and $(basename "$(dirname "$pom")")'s pinned dependencies are not in ~/.m2 (scripts/setup.sh fetches them where Central is reachable)"
    return 77
  fi
  cat "$work/mvn.log" >&2
  echo "engines: Maven could not resolve $pom (above)" >&2
  return 1
}
