# Cross-compiles the library with Zig's clang for the target ZIG_TARGET
# (a Zig target triple, e.g. x86_64-linux-gnu.2.17), using the Zig
# executable ZIG (scripts/setup-zig.sh unpacks it). Zig brings the target's
# C library stubs and builds libc++ for it, linked in statically, so the
# library needs nothing of the host beyond its C library.
if(NOT ZIG OR NOT ZIG_TARGET)
  message(FATAL_ERROR "cmake/zig.cmake needs ZIG (the zig executable) and ZIG_TARGET")
endif()
# try_compile projects see the same toolchain. CMake's checks of the
# compiler only compile: a linked check would have Zig build the C++ runtime
# a second time, unoptimised, for every target (minutes each, on a cold
# cache). So does its identification of the compiler (below).
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG ZIG_TARGET)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

string(REGEX MATCH "^[^-]+" zig_cpu "${ZIG_TARGET}")
if(ZIG_TARGET MATCHES "-linux")
  set(CMAKE_SYSTEM_NAME Linux)
elseif(ZIG_TARGET MATCHES "-macos")
  set(CMAKE_SYSTEM_NAME Darwin)
elseif(ZIG_TARGET MATCHES "-windows")
  set(CMAKE_SYSTEM_NAME Windows)
else()
  message(FATAL_ERROR "cmake/zig.cmake: no system known for ${ZIG_TARGET}")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${zig_cpu})

set(CMAKE_C_COMPILER ${ZIG} cc)
set(CMAKE_CXX_COMPILER ${ZIG} c++)
# Given as CMake's compiler target (--target=...), so that CMake identifies
# the compiler by compiling only.
set(CMAKE_C_COMPILER_TARGET ${ZIG_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${ZIG_TARGET})
# CMake wants one program for the archiver: a two-line wrapper of `zig ar`.
set(zig_ar ${CMAKE_BINARY_DIR}/zig-ar)
if(NOT EXISTS ${zig_ar})
  file(WRITE ${zig_ar}.in "#!/bin/sh\nexec \"${ZIG}\" ar \"$@\"\n")
  file(COPY ${zig_ar}.in DESTINATION ${CMAKE_BINARY_DIR}/zig-ar.d
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(RENAME ${CMAKE_BINARY_DIR}/zig-ar.d/zig-ar.in ${zig_ar})
endif()
set(CMAKE_AR ${zig_ar} CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB true CACHE FILEPATH "" FORCE)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  # The bundled copy carries no debug information.
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-s")
  return()
endif()

# macOS: Zig's own Mach-O linker exports every global of libc++ and takes no
# list of exports, so Zig only compiles, and LLVM's ld64.lld links Zig's
# objects with the C++ runtime archives Zig builds for the target and the
# libSystem stubs it carries. Version 16 at least: 14 drops the objects'
# __eh_frame, which Zig's clang makes the unwind information of every
# function, and then no C++ exception can be caught. It writes classic dyld
# information (rebase and bind opcodes) for macOS 11, which every later one
# reads.
find_program(LD64_LLD NAMES ld64.lld-16 REQUIRED)
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0)
if(zig_cpu STREQUAL "aarch64")
  set(macos_arch arm64)
else()
  set(macos_arch ${zig_cpu})
endif()
get_filename_component(zig_root ${ZIG} DIRECTORY)
set(MACOS_LIBSYSTEM ${zig_root}/lib/libc/darwin/libSystem.11.tbd)
# Zig builds (once, into its cache) and names the archives when it links a
# dylib itself: a tiny one, whose link line lists them.
if(NOT ZIG_MACOS_ARCHIVES)
  set(probe_dir ${CMAKE_BINARY_DIR}/zig-macos-runtime)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp "int probe() { return 0; }\n")
  # Zig's cache is shared by every build on the machine; a build that races
  # another there can fail once and succeed when run again.
  foreach(attempt 1 2 3)
    execute_process(COMMAND ${ZIG} build-lib -dynamic -target ${ZIG_TARGET} -O ReleaseFast -lc++ --verbose-link
                            ${probe_dir}/probe.cpp -femit-bin=${probe_dir}/probe.dylib
                    WORKING_DIRECTORY ${probe_dir} ERROR_VARIABLE link_line OUTPUT_QUIET RESULT_VARIABLE probe_result)
    if(probe_result EQUAL 0)
      break()
    endif()
  endforeach()
  # When Zig builds them, it also prints its `ar` lines: only the link counts.
  string(REGEX MATCH "zig ld [^\n]*" link_line "${link_line}")
  string(REGEX MATCHALL "[^ ]+/lib(c\\+\\+|c\\+\\+abi|compiler_rt)\\.a" archives "${link_line}")
  list(LENGTH archives archive_count)
  if(NOT probe_result EQUAL 0 OR NOT archive_count EQUAL 3)
    message(FATAL_ERROR "zig.cmake: Zig named no C++ runtime archives for ${ZIG_TARGET}:\n${link_line}")
  endif()
  set(ZIG_MACOS_ARCHIVES "${archives}" CACHE INTERNAL "")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG_MACOS_ARCHIVES)
string(REPLACE ";" " " archives "${ZIG_MACOS_ARCHIVES}")
# -S: no debug information. The UUID is a hash of the output, so two builds
# of one commit give the same bytes. The platform's own rule would run the
# compiler as the linker: ours replaces it once the platform files are read
# (zig-macos-rules.cmake).
set(MACOS_LINK_RULE
    "${LD64_LLD} -arch ${macos_arch} -dylib -platform_version macos 11.0 11.0 -install_name @rpath/<TARGET_SONAME> -S <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${archives} ${MACOS_LIBSYSTEM}")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX ${CMAKE_CURRENT_LIST_DIR}/zig-macos-rules.cmake)
