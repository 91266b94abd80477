#!/usr/bin/env bash
# Runs JniCensusCheck on each JDK given and fails unless all of them count the
# same JNI calls, calls into Java and native entries for one
# UrlValidator.isValid: no JDK may take a slower path than another.
#   census_alike.sh CHECKED_RUN 'JDK_HOME...' ARGUMENTS...
set -u
checked=$1 homes=$2; shift 2
first="" fail=0
for home in $homes; do
  if ! output=$("$checked" "$home/bin/java" -Xcheck:jni --enable-native-access=ALL-UNNAMED "$@"); then
    echo "census_alike: the census check fails on $home" >&2; exit 1
  fi
  counts=$(grep '^jni_census: ' <<<"$output")
  echo "$home: $counts"
  if [ -z "$first" ]; then
    first=$counts
  elif [ "$counts" != "$first" ]; then
    echo "census_alike: $home counts otherwise than the first JDK" >&2; fail=1
  fi
done
exit $fail
