#!/usr/bin/env bash
# Builds the library with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test against it, the JVMs included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The native code is the same on every Java release, so the oldest and the
# newest test JDK run it here; scripts/test.sh runs every test JDK.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNATIVE_LIBRARY_SANITIZE=ON \
  "-DTEST_JDK_HOMES=/usr/lib/jvm/java-17-openjdk-amd64;$(bash scripts/jdk24-home.sh)" >/dev/null
cmake --build build-asan -j"${JOBS:-$(nproc)}"
# The JVM is not instrumented: the runtime goes first, and leaves SIGSEGV and
# friends to the JVM, which uses them for its own checks. The quarantine of
# freed memory is kept to 16 MB: larger, it is still filling after the leak
# check's warm-up (at 256 MB on Java 21, at 64 MB now and then on 17) and
# grows the resident memory the check watches.
export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)"
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:use_sigaltstack=0:halt_on_error=1:abort_on_error=1:suppressions=$PWD/tests/sanitizer/asan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
