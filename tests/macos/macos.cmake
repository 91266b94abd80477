# Checks of the macOS dylibs, which no Mac runs here: their load commands and
# exports, and (macos_replay) the JNI conversation recorded from the Linux
# library, replayed against each under a CPU emulator.
if(NOT NATIVE_LIBRARY_MACOS)
  return()
endif()
set(MACOS_ARCH_macos-aarch64 arm64)
set(MACOS_ARCH_macos-x86_64 x86_64)
foreach(platform macos-aarch64 macos-x86_64)
  add_test(NAME exports_${platform}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_dylib.sh ${MACOS_ARCH_${platform}} ${BUNDLED_LIBRARY_${platform}})
endforeach()
# The check tells the two CPUs apart.
add_test(NAME exports_macos_refuses_other_cpu
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_dylib.sh x86_64 ${BUNDLED_LIBRARY_macos-aarch64})
set_tests_properties(exports_macos_refuses_other_cpu PROPERTIES
                     PASS_REGULAR_EXPRESSION "FAIL: expected CPU type X86_64, found ARM64")
