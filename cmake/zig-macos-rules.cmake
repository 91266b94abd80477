# Read after CMake's platform files (see zig.cmake): the dylib is linked by ld64.lld.
set(CMAKE_CXX_CREATE_SHARED_LIBRARY "${MACOS_LINK_RULE}")
