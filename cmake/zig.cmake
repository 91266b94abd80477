# Cross-compiles the library with Zig's clang for the target ZIG_TARGET
# (a Zig target triple, e.g. x86_64-linux-gnu.2.17), using the Zig
# executable ZIG (scripts/setup-zig.sh unpacks it). Zig brings the target's
# C library stubs and builds libc++ for it, linked in statically, so the
# library needs nothing of the host beyond its C library.
if(NOT ZIG OR NOT ZIG_TARGET)
  message(FATAL_ERROR "cmake/zig.cmake needs ZIG (the zig executable) and ZIG_TARGET")
endif()
# try_compile projects see the same toolchain.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG ZIG_TARGET)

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

set(CMAKE_C_COMPILER ${ZIG} cc -target ${ZIG_TARGET})
set(CMAKE_CXX_COMPILER ${ZIG} c++ -target ${ZIG_TARGET})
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
# The bundled copy carries no debug information.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-s")
