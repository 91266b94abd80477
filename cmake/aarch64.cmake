# Linux aarch64 copy of the library, cross-compiled in a sub-build and bundled
# in the jar beside the x86-64 one; included where the jar's inputs are
# listed. Its tests run it on Debian's arm64 JVM under qemu-user (tests/aarch64).
#
# Off in the sanitizer build: that build's preloaded x86-64 sanitizer runtimes
# would land in qemu, and the arm64 copy is not instrumented anyway.
if(NATIVE_LIBRARY_SANITIZE)
  set(aarch64_default OFF)
else()
  set(aarch64_default ON)
endif()
option(NATIVE_LIBRARY_AARCH64 "Cross-compile the Linux aarch64 library too" ${aarch64_default})
set(AARCH64_JRE_ROOT ${CMAKE_SOURCE_DIR}/build-deps/aarch64-jre CACHE PATH
    "Unpacked arm64 JRE and its libraries, set up by scripts/setup-aarch64.sh")

set(AARCH64_JAR_COPY "")
if(NOT NATIVE_LIBRARY_AARCH64)
  return()
endif()

set(AARCH64_LIBRARY ${CMAKE_BINARY_DIR}/aarch64/libnative_library.so)
add_cross_build(native_library_aarch64 aarch64-linux-gnu.cmake aarch64 libnative_library.so)

# Stripped of debug information like the x86-64 copy.
find_program(AARCH64_OBJCOPY aarch64-linux-gnu-objcopy REQUIRED)
list(APPEND JAR_DEPENDS native_library_aarch64 ${AARCH64_LIBRARY})
set(AARCH64_JAR_COPY
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JAVA_STAGE}/native/linux-aarch64
  COMMAND ${AARCH64_OBJCOPY} --strip-debug ${AARCH64_LIBRARY} ${JAVA_STAGE}/native/linux-aarch64/libnative_library.so)
