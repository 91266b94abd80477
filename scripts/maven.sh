# Sourced by the scripts that run Maven. Maven runs with its default
# settings, so plugins and dependencies come from ~/.m2 or Maven Central;
# scripts/maven-debian-settings.xml is the way out where Central cannot be
# reached.

# central_unreachable LOG: whether Maven's output in LOG says a repository
# could not be reached (no route, no name, refused, timed out).
central_unreachable() {
  grep -q -E 'UnknownHost|Name or service not known|Temporary failure in name resolution|Could not resolve host|Connect(ion)? (refused|timed out)|connect timed out|Network is unreachable|No route to host' \
    "$1"
}

# mvn_central_else_debian LOG MVN_ARGUMENTS...: runs mvn with its default
# settings, output into LOG. Where that fails because Central cannot be
# reached and Debian's Maven plugins are installed, runs it once more
# offline on those (scripts/maven-debian-settings.xml), saying so on stderr.
mvn_central_else_debian() {
  local log=$1; shift
  mvn -B -Dstyle.color=never "$@" >"$log" 2>&1 && return 0
  central_unreachable "$log" && [ -d /usr/share/maven-repo/org/apache/maven/plugins ] || return 1
  echo "Maven Central cannot be reached: Maven runs offline on Debian's plugins (scripts/maven-debian-settings.xml)" >&2
  mvn -B -Dstyle.color=never -s "$(dirname "${BASH_SOURCE[0]}")/maven-debian-settings.xml" "$@" >"$log" 2>&1
}
