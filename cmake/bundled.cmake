# The native libraries the jar bundles, one folder a platform:
# native/<platform>/<file>. Each is cross-compiled in a sub-build of its own
# into build/native/<platform>/ (the Windows DLL: build/windows/) and copied
# into the jar's staging folder by the commands collected in JAR_NATIVE_COPIES.
# BUNDLED_PLATFORMS lists the platforms in the jar; BUNDLED_LIBRARY_<platform>
# is the path of each library as built, for the tests; BUNDLED_ENTRY_<platform>
# its path in the jar and BUNDLED_TOOLCHAIN_<platform> how it was built
# (zig|mingw|host, the compiler, the target), for the bill of materials.
#
# The Linux libraries are built by Zig against glibc 2.17 with libc++ linked
# in, so that they load on every maintained distribution whatever its C++
# runtime. The sanitizer build bundles the host build instead (instrumented,
# and the only one its preloaded runtimes fit).
set(BUNDLED_PLATFORMS "")
set(JAR_NATIVE_COPIES "")

if(NATIVE_LIBRARY_SANITIZE)
  set(portable_default OFF)
else()
  set(portable_default ON)
endif()
option(NATIVE_LIBRARY_PORTABLE "Bundle the Zig-built Linux x86-64 library (glibc 2.17 on) instead of the host build" ${portable_default})
# NATIVE_LIBRARY_ALL_PLATFORMS (CMakeLists.txt) adds every other platform.
# Debian's arm64 tree (scripts/setup-debian-jvms.sh): its JRE, and its musl
# for the arm64 musl library's replay.
set(AARCH64_JRE_ROOT ${CMAKE_SOURCE_DIR}/build-deps/jre-bookworm-arm64)

# The zig executable of `version` in `variable`, unpacked by
# scripts/setup-zig.sh where not yet in place.
function(find_zig variable version)
  set(${variable} ${CMAKE_SOURCE_DIR}/build-deps/zig-${version}/zig CACHE FILEPATH
      "The zig ${version} executable (scripts/setup-zig.sh ${version})")
  if(NOT EXISTS ${${variable}})
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/setup-zig.sh ${version} RESULT_VARIABLE zig_setup)
    if(NOT zig_setup EQUAL 0 OR NOT EXISTS ${${variable}})
      message(FATAL_ERROR "scripts/setup-zig.sh could not unpack Zig ${version} into ${${variable}}")
    endif()
  endif()
endfunction()
if(NATIVE_LIBRARY_PORTABLE OR NATIVE_LIBRARY_ALL_PLATFORMS)
  find_zig(ZIG 0.11.0)
endif()
if(NATIVE_LIBRARY_ALL_PLATFORMS)
  # Zig 0.11 cannot build glibc's start files for s390x and riscv64, and
  # warns of musl's own dlstart.c as it builds musl's for aarch64.
  find_zig(ZIG_0_14 0.14.0-dev.2456)
endif()

# A library built in a sub-build (add_cross_build) and bundled for `platform`.
macro(bundle_built platform target file)
  set(BUNDLED_LIBRARY_${platform} ${ARGN})
  set(BUNDLED_ENTRY_${platform} native/${platform}/${file})
  list(APPEND BUNDLED_PLATFORMS ${platform})
  list(APPEND JAR_DEPENDS ${target} ${BUNDLED_LIBRARY_${platform}})
  list(APPEND JAR_NATIVE_COPIES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JAVA_STAGE}/native/${platform}
    COMMAND ${CMAKE_COMMAND} -E copy ${BUNDLED_LIBRARY_${platform}} ${JAVA_STAGE}/native/${platform}/${file})
endmacro()

# Zig's target triple for `platform`, built by ZIG or by the zig executable
# given after the file name; the library is built into
# build/native/<platform>/. For a glibc target (...-linux-gnu.<version>),
# BUNDLED_GLIBC_<platform> is the oldest glibc it is built for.
macro(bundle_zig platform zig_target file)
  string(MAKE_C_IDENTIFIER "native_library_${platform}" zig_build)
  set(zig_of_platform ${ZIG})
  if(NOT "${ARGN}" STREQUAL "")
    set(zig_of_platform ${ARGN})
  endif()
  # A sub-build keeps the compiler of its first configure, whatever -DZIG says
  # later: when another Zig builds the platform, its folder starts afresh.
  set(zig_record ${CMAKE_BINARY_DIR}/native/${platform}/built-by-zig)
  set(built_by "")
  if(EXISTS ${zig_record})
    file(READ ${zig_record} built_by)
  endif()
  if(NOT built_by STREQUAL zig_of_platform)
    file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/native/${platform} ${CMAKE_BINARY_DIR}/${zig_build}-prefix)
  endif()
  file(WRITE ${zig_record} ${zig_of_platform})
  add_cross_build(${zig_build} zig.cmake native/${platform} ${file} -DZIG=${zig_of_platform} -DZIG_TARGET=${zig_target})
  bundle_built(${platform} ${zig_build} ${file} ${CMAKE_BINARY_DIR}/native/${platform}/${file})
  set(BUNDLED_TOOLCHAIN_${platform} zig ${zig_of_platform} ${zig_target})
  if("${zig_target}" MATCHES "-linux-gnu\\.([0-9.]+)$")
    set(BUNDLED_GLIBC_${platform} ${CMAKE_MATCH_1})
  endif()
endmacro()

if(NATIVE_LIBRARY_PORTABLE)
  bundle_zig(linux-x86_64 x86_64-linux-gnu.2.17 libnative_library.so)
else()
  # The host build, as it is: the sanitizer build keeps its debug information.
  list(APPEND BUNDLED_PLATFORMS linux-x86_64)
  set(BUNDLED_LIBRARY_linux-x86_64 $<TARGET_FILE:native_library>)
  set(BUNDLED_ENTRY_linux-x86_64 native/linux-x86_64/libnative_library.so)
  set(BUNDLED_TOOLCHAIN_linux-x86_64 host ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_LIBRARY_ARCHITECTURE})
  list(APPEND JAR_DEPENDS native_library)
  list(APPEND JAR_NATIVE_COPIES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JAVA_STAGE}/native/linux-x86_64
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:native_library> ${JAVA_STAGE}/native/linux-x86_64/libnative_library.so)
endif()
if(NATIVE_LIBRARY_ALL_PLATFORMS)
  # For Alpine and other musl systems: libc++ linked in, NEEDED only musl's libc.so.
  bundle_zig(linux-musl-x86_64 x86_64-linux-musl libnative_library.so)
  bundle_zig(linux-musl-aarch64 aarch64-linux-musl libnative_library.so ${ZIG_0_14})
  bundle_zig(linux-aarch64 aarch64-linux-gnu.2.17 libnative_library.so)
  # Big-endian s390x, ppc64le and riscv64; their tests run Debian's JVMs under
  # qemu-user. glibc supports riscv64 from 2.27 on.
  bundle_zig(linux-s390x s390x-linux-gnu.2.17 libnative_library.so ${ZIG_0_14})
  bundle_zig(linux-ppc64le powerpc64le-linux-gnu.2.17 libnative_library.so)
  bundle_zig(linux-riscv64 riscv64-linux-gnu.2.27 libnative_library.so ${ZIG_0_14})
  # Linked by ld64.lld (zig.cmake): only _JNI_OnLoad exported, only libSystem loaded.
  bundle_zig(macos-aarch64 aarch64-macos.11.0 libnative_library.dylib)
  bundle_zig(macos-x86_64 x86_64-macos.11.0 libnative_library.dylib)
  bundle_built(windows-x86_64 native_library_windows native_library.dll ${WINDOWS_DLL})
  # The compiler cmake/mingw-w64-x86_64.cmake names.
  find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
  set(BUNDLED_TOOLCHAIN_windows-x86_64 mingw ${MINGW_CXX} x86_64-w64-mingw32)
endif()

# One line a bundled library, for the bill of materials (java/artifacts.cmake).
# Rewritten only when the platforms change, and then the jar is repacked: a
# jar of every platform does not outlive a switch to this machine's alone.
set(BUNDLED_LIBRARIES_TSV ${CMAKE_BINARY_DIR}/java/bundled-libraries.tsv)
set(bundled_lines "")
foreach(platform ${BUNDLED_PLATFORMS})
  list(JOIN BUNDLED_TOOLCHAIN_${platform} "\t" toolchain)
  string(APPEND bundled_lines "${platform}\t${BUNDLED_ENTRY_${platform}}\t${toolchain}\n")
endforeach()
file(CONFIGURE OUTPUT ${BUNDLED_LIBRARIES_TSV} CONTENT "${bundled_lines}")
list(APPEND JAR_DEPENDS ${BUNDLED_LIBRARIES_TSV})
