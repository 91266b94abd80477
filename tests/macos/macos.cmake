# Checks of the macOS dylibs, which no Mac runs here: their load commands and
# exports, and (macos_replay) the JNI conversation recorded from the Linux
# library, replayed against each under a CPU emulator.
if(NOT NATIVE_LIBRARY_ALL_PLATFORMS)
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
set_tests_properties(exports_macos-aarch64 exports_macos-x86_64 exports_macos_refuses_other_cpu PROPERTIES LABELS macos)

# The replays hold each dylib to the recording of the Linux library made by
# the test replay_recording (tests/windows/windows.cmake).
if(NOT TARGET jni_recorder)
  return()
endif()
find_program(LD64_LLD_16 NAMES ld64.lld-16 REQUIRED)
set(MACOS_REPLAY_DIR ${CMAKE_BINARY_DIR}/macos-replay)
set(MACOS_REPLAYER /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/macho_replay.py)
foreach(platform macos-aarch64 macos-x86_64)
  set(arch ${MACOS_ARCH_${platform}})
  set(unwinder ${MACOS_REPLAY_DIR}/${arch}/libunwind.dylib)
  add_custom_command(
    OUTPUT ${unwinder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MACOS_REPLAY_DIR}/${arch}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/build_unwinder.sh ${ZIG} ${LD64_LLD_16} ${arch} ${unwinder}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_unwinder.sh
    COMMENT "Building the unwinder for the ${arch} replay")
  add_custom_target(macos_unwinder_${arch} ALL DEPENDS ${unwinder})
  set(MACOS_UNWINDER_${arch} ${unwinder})
  add_test(NAME macos_replay_${arch}
           COMMAND ${MACOS_REPLAYER} ${BUNDLED_LIBRARY_${platform}} ${unwinder} ${JDK_HOME}/include/jni.h
                   ${REPLAY_RECORDING})
endforeach()
add_test(NAME macos_replay_bites
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/replay_bites.py ${MACOS_REPLAY_DIR}/bites
                 ${BUNDLED_LIBRARY_macos-aarch64} ${MACOS_UNWINDER_arm64} ${JDK_HOME}/include/jni.h ${REPLAY_RECORDING})
set_tests_properties(macos_replay_arm64 macos_replay_x86_64 macos_replay_bites PROPERTIES
                     LABELS macos FIXTURES_REQUIRED replay_recording)
