# The musl libraries (cmake/bundled.cmake): their exports and NEEDED, and the
# recorded JNI conversation (tests/windows/windows.cmake) replayed against
# each, run by musl's own loader: Debian's musl on x86-64, its arm64 copy under
# qemu-user on aarch64. The replayer and the exerciser are built for musl by
# Zig like the libraries. No musl JVM runs here.
if(NOT NATIVE_LIBRARY_ALL_PLATFORMS)
  return()
endif()
set(MUSL_REPLAY_DIR ${CMAKE_BINARY_DIR}/musl-replay)
set(MUSL_REPLAY_FLAGS -std=c++20 -O1 -Wall -Wextra -Wno-unused-parameter -Werror -I${REPLAY_DIR}/include
                      -isystem ${JDK_HOME}/include -isystem ${JDK_HOME}/include/linux)
set(REPLAY_SOURCES ${CMAKE_SOURCE_DIR}/tests/windows/replayer.cpp ${CMAKE_SOURCE_DIR}/tests/windows/jni_text.h
                   ${REPLAY_DIR}/include/jni_function_names.h)

foreach(cpu x86_64 aarch64)
  set(dir ${MUSL_REPLAY_DIR}/${cpu})
  file(MAKE_DIRECTORY ${dir})
  # The Zig that built the library (cmake/bundled.cmake).
  list(GET BUNDLED_TOOLCHAIN_linux-musl-${cpu} 1 zig)
  # zig cc links a musl program statically, and a static one cannot dlopen.
  # Optimised, position-independent and stripped as the library is, and
  # without the link-time optimisation build-exe would otherwise give it, the
  # replayer links the C++ runtime Zig built for the library: any other mode
  # makes Zig build another (a minute of processor time a platform).
  add_custom_command(
    OUTPUT ${dir}/replay ${dir}/libexerciser.so
    COMMAND ${zig} build-exe -dynamic -fPIC -fstrip -fno-lto -target ${cpu}-linux-musl -O ReleaseFast -lc -lc++
            -femit-bin=${dir}/replay
            -cflags ${MUSL_REPLAY_FLAGS} -- ${CMAKE_SOURCE_DIR}/tests/windows/replayer.cpp
    # Optimised and stripped as the library is, the exerciser links the C++
    # runtime Zig built for the library, instead of Zig building another.
    COMMAND ${zig} c++ -target ${cpu}-linux-musl -shared ${MUSL_REPLAY_FLAGS} -O2 -s
            ${CMAKE_SOURCE_DIR}/tests/windows/exerciser.cpp -o ${dir}/libexerciser.so
    WORKING_DIRECTORY ${dir}
    DEPENDS ${REPLAY_SOURCES} ${CMAKE_SOURCE_DIR}/tests/windows/exerciser.cpp
    COMMENT "Building the replayer and the exerciser for ${cpu}-linux-musl")
  add_custom_target(musl_replayer_${cpu} ALL DEPENDS ${dir}/replay ${dir}/libexerciser.so)

  set(library ${BUNDLED_LIBRARY_linux-musl-${cpu}})
  set(environment "MUSL_LOADER=/lib/ld-musl-${cpu}.so.1")
  if(NOT cpu STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
    list(APPEND environment "MUSL_EMULATOR=qemu-${cpu}" "MUSL_ROOT=${AARCH64_JRE_ROOT}")
  endif()
  add_test(NAME musl-${cpu}:library COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_library.sh ${cpu} ${library})
  add_test(NAME musl-${cpu}:replay
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/replay.sh ${CMAKE_CURRENT_LIST_DIR}/musl_replay.sh ${dir}
                   ${library} ${dir}/replay ${REPLAY_RECORDING})
  set_tests_properties(musl-${cpu}:replay PROPERTIES FIXTURES_REQUIRED replay_recording)
  add_test(NAME musl-${cpu}:replay_bites
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/replay_bites.sh ${CMAKE_CURRENT_LIST_DIR}/musl_replay.sh
                   ${dir}/exerciser $<TARGET_FILE:jni_exerciser> ${dir}/libexerciser.so ${dir}/replay
                   ${CHECKED} ${JAVA_CHECKED} -Djava.library.path=${REPLAY_DIR}/recorder -cp ${EXERCISE_CLASSES} JniExercise)
  set_tests_properties(musl-${cpu}:library musl-${cpu}:replay musl-${cpu}:replay_bites PROPERTIES
                       LABELS "musl;${cpu}" ENVIRONMENT "${environment}" TIMEOUT 120)
endforeach()
