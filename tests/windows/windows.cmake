# The JNI conversation of the Linux library, recorded in a JVM (recorder.cpp)
# once, by the test replay_recording, and replayed against each build that no
# JVM here loads: the Windows DLL under Wine (below), the musl libraries under
# musl's loader (tests/musl). Each replay runs the same program, replayer.cpp.
# Beyond its export table the DLL is checked to import only system DLLs.
set(REPLAY_DIR ${CMAKE_BINARY_DIR}/windows-replay)
set(REPLAY_RECORDING ${REPLAY_DIR}/recording.txt)

# The names of the JNI function table's slots, in order, for messages.
file(READ ${JDK_HOME}/include/jni.h jni_header)
string(FIND "${jni_header}" "struct JNINativeInterface_ {" table_start)
string(SUBSTRING "${jni_header}" ${table_start} -1 jni_table)
string(FIND "${jni_table}" "};" table_end)
string(SUBSTRING "${jni_table}" 0 ${table_end} jni_table)
string(REGEX MATCHALL "reserved[0-9]|JNICALL \\*[A-Za-z0-9_]+" slots "${jni_table}")
list(TRANSFORM slots REPLACE "JNICALL \\*" "")
list(LENGTH slots slot_count)
list(JOIN slots "\",\n    \"" slot_names)
file(CONFIGURE OUTPUT ${REPLAY_DIR}/include/jni_function_names.h CONTENT
"// Generated from jni.h by tests/windows/windows.cmake.
#pragma once
#include <array>
namespace replay {
inline constexpr std::array<const char*, ${slot_count}> kJniFunctionNames = {
    \"${slot_names}\"};
}
")

add_library(jni_recorder SHARED ${CMAKE_CURRENT_LIST_DIR}/recorder.cpp)
target_include_directories(jni_recorder PRIVATE ${REPLAY_DIR}/include)
target_include_directories(jni_recorder SYSTEM PRIVATE ${JNI_INCLUDES})
target_link_libraries(jni_recorder PRIVATE ${CMAKE_DL_LIBS})
# It stands in for the library: the JVM loads it by the library's name.
set_target_properties(jni_recorder PROPERTIES OUTPUT_NAME native_library
                      LIBRARY_OUTPUT_DIRECTORY ${REPLAY_DIR}/recorder)

# The workload runs on the compiled classes alone: without a bundled library
# in them, native0.Loader loads the recorder from java.library.path.
set(REPLAY_CLASSES ${REPLAY_DIR}/classes)
add_custom_command(
  OUTPUT ${REPLAY_DIR}/classes.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${REPLAY_CLASSES}
  COMMAND ${JAVAC} --release 17 -encoding UTF-8 -cp ${JAVA_CLASSES} -d ${REPLAY_CLASSES}
          ${CMAKE_CURRENT_LIST_DIR}/ReplayWorkload.java
  COMMAND ${CMAKE_COMMAND} -E touch ${REPLAY_DIR}/classes.stamp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ReplayWorkload.java ${NATIVE_JAR})
add_custom_target(replay_workload ALL DEPENDS ${REPLAY_DIR}/classes.stamp)
add_dependencies(replay_workload native_jar client_jar)

add_test(NAME replay_recording
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/record.sh ${REPLAY_RECORDING} $<TARGET_FILE:native_library>
                 ${CHECKED} ${JAVA_CHECKED} -Djava.library.path=${REPLAY_DIR}/recorder
                 -cp ${JAVA_CLASSES}:${CLIENT_CLASSES}:${REPLAY_CLASSES} org.vornix.kelvari.validator.routines.ReplayWorkload)
set_tests_properties(replay_recording PROPERTIES FIXTURES_SETUP replay_recording)

# The replay's own check: a small library (exerciser.cpp) makes every JNI call
# the replay handles; its recording replays against each of its builds, and
# each altered copy of the recording must fail the replay (replay_bites.sh).
add_library(jni_exerciser SHARED ${CMAKE_CURRENT_LIST_DIR}/exerciser.cpp)
target_include_directories(jni_exerciser PRIVATE ${REPLAY_DIR}/include)
target_include_directories(jni_exerciser SYSTEM PRIVATE ${JNI_INCLUDES})
set_target_properties(jni_exerciser PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${REPLAY_DIR}/exerciser)
set(EXERCISE_CLASSES ${REPLAY_DIR}/exerciser/classes)
add_custom_command(
  OUTPUT ${REPLAY_DIR}/exerciser/classes.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EXERCISE_CLASSES}
  COMMAND ${JAVAC} --release 17 -encoding UTF-8 -d ${EXERCISE_CLASSES} ${CMAKE_CURRENT_LIST_DIR}/JniExercise.java
  COMMAND ${CMAKE_COMMAND} -E touch ${REPLAY_DIR}/exerciser/classes.stamp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/JniExercise.java)
add_custom_target(replay_exerciser ALL DEPENDS ${REPLAY_DIR}/exerciser/classes.stamp)

if(NOT NATIVE_LIBRARY_ALL_PLATFORMS)
  return()
endif()
add_test(NAME imports_windows COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_imports.sh ${WINDOWS_DLL})

find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
set(MINGW_FLAGS -std=c++20 -O1 -Wall -Wextra -Wno-unused-parameter -Werror -static -I${REPLAY_DIR}/include
                -isystem ${JDK_HOME}/include -isystem ${CMAKE_SOURCE_DIR}/runtime/win)
set(REPLAYER ${REPLAY_DIR}/replay.exe)
add_custom_command(
  OUTPUT ${REPLAYER}
  COMMAND ${MINGW_CXX} ${MINGW_FLAGS} ${CMAKE_CURRENT_LIST_DIR}/replayer.cpp -o ${REPLAYER}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/replayer.cpp ${CMAKE_CURRENT_LIST_DIR}/jni_text.h
          ${REPLAY_DIR}/include/jni_function_names.h
  COMMENT "Cross-compiling the Windows replayer")
add_custom_target(windows_replayer ALL DEPENDS ${REPLAYER})

add_test(NAME windows_replay
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay.sh ${CMAKE_CURRENT_LIST_DIR}/wine_replay.sh ${REPLAY_DIR}
                 ${WINDOWS_DLL} ${REPLAYER} ${REPLAY_RECORDING})
set_tests_properties(windows_replay PROPERTIES FIXTURES_REQUIRED replay_recording)

set(EXERCISER_DLL ${REPLAY_DIR}/exerciser/exerciser.dll)
add_custom_command(
  OUTPUT ${EXERCISER_DLL}
  COMMAND ${MINGW_CXX} ${MINGW_FLAGS} -shared ${CMAKE_CURRENT_LIST_DIR}/exerciser.cpp -o ${EXERCISER_DLL}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exerciser.cpp ${CMAKE_CURRENT_LIST_DIR}/jni_text.h
          ${REPLAY_DIR}/include/jni_function_names.h
  COMMENT "Cross-compiling the replay's exerciser DLL")
add_custom_target(replay_exerciser_dll ALL DEPENDS ${EXERCISER_DLL})

add_test(NAME windows_replay_bites
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay_bites.sh ${CMAKE_CURRENT_LIST_DIR}/wine_replay.sh ${REPLAY_DIR}/exerciser $<TARGET_FILE:jni_exerciser>
                 ${EXERCISER_DLL} ${REPLAYER} ${CHECKED} ${JAVA_CHECKED} -Djava.library.path=${REPLAY_DIR}/recorder
                 -cp ${EXERCISE_CLASSES} JniExercise)
# Both replays run in one Wine prefix, made once (some 700 MB each), one
# replay at a time: each stops the prefix's server when it ends.
set_tests_properties(windows_replay windows_replay_bites PROPERTIES
                     ENVIRONMENT "REPLAY_WINE_PREFIX=${REPLAY_DIR}/wine-prefix" RESOURCE_LOCK wine_prefix)
