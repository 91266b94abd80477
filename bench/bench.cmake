# The bench's JNI census agent (bench/agent), and its check; the floors' natives (bench/floor).

# The JNI function table's entries, as jni.h declares them: one
# JNI_FUNCTION(name) line each, for the agent's wrappers.
set(JNI_HEADER ${JDK_HOME}/include/jni.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${JNI_HEADER})
file(READ ${JNI_HEADER} jni_text)
string(REGEX MATCH "struct JNINativeInterface_ {[^}]*}" jni_table "${jni_text}")
string(REGEX MATCHALL "JNICALL \\*[A-Za-z0-9_]+\\)" jni_entries "${jni_table}")
set(jni_function_lines "")
foreach(entry ${jni_entries})
  string(REGEX REPLACE "JNICALL \\*([A-Za-z0-9_]+)\\)" "JNI_FUNCTION(\\1)\n" line "${entry}")
  string(APPEND jni_function_lines "${line}")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/bench/jni_function_names.inc CONTENT "${jni_function_lines}")

add_library(jni_census SHARED ${CMAKE_CURRENT_LIST_DIR}/agent/jni_census.cpp)
target_include_directories(jni_census PRIVATE ${CMAKE_BINARY_DIR}/bench)
target_include_directories(jni_census SYSTEM PRIVATE ${JNI_INCLUDES})
target_compile_options(jni_census PRIVATE ${NATIVE_WARNINGS})
set_target_properties(jni_census PROPERTIES CXX_VISIBILITY_PRESET hidden)

# Natives that do only what any native body must, for the bench's floors.
add_library(bench_floors SHARED ${CMAKE_CURRENT_LIST_DIR}/floor/floors.cpp)
target_include_directories(bench_floors SYSTEM PRIVATE ${JNI_INCLUDES})
target_compile_options(bench_floors PRIVATE ${NATIVE_WARNINGS})
set_target_properties(bench_floors PROPERTIES CXX_VISIBILITY_PRESET hidden)

if(NOT BUILD_TESTING)
  return()
endif()
set(CENSUS_CLASSES ${CMAKE_BINARY_DIR}/java/census)
set(CENSUS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/org/vornix/kelvari/bench/JniCensus.java
                   ${CMAKE_CURRENT_LIST_DIR}/agent/JniCensusCheck.java
                   ${CMAKE_SOURCE_DIR}/tests/budgets/JniBudgetCheck.java)
include(${CMAKE_SOURCE_DIR}/cmake/java_classes.cmake)
add_classes_against_jar(census_classes ${CENSUS_CLASSES} jni_census ${CENSUS_SOURCES})
# The counts hold on every test JDK alike.
function(add_census_test)
  add_test(NAME jni_census@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -agentpath:$<TARGET_FILE:jni_census> -cp ${NATIVE_JAR}:${CENSUS_CLASSES}
                   org.vornix.kelvari.bench.JniCensusCheck)
endfunction()
for_each_test_jdk(add_census_test)
list(JOIN test_jdk_homes " " homes)
add_test(NAME jni_census_alike_on_every_jdk
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/agent/census_alike.sh ${CHECKED} "${homes}"
                 -agentpath:$<TARGET_FILE:jni_census> -cp ${NATIVE_JAR}:${CENSUS_CLASSES}
                 org.vornix.kelvari.bench.JniCensusCheck)
# Each public method held to its row of the budget table.
add_test(NAME jni_budgets
         COMMAND ${CHECKED} ${JAVA_CHECKED} -agentpath:$<TARGET_FILE:jni_census> -cp ${NATIVE_JAR}:${CENSUS_CLASSES}
                 org.vornix.kelvari.bench.JniBudgetCheck ${CMAKE_SOURCE_DIR}/tests/budgets/jni_budgets.txt)
# The test switch that turns every fast path off reaches them all: each body
# then makes every call into Java its literal Java makes (JniCensusCheck).
add_test(NAME jni_census_without_shortcuts
         COMMAND ${CHECKED} ${JAVA_CHECKED} -agentpath:$<TARGET_FILE:jni_census> -cp ${NATIVE_JAR}:${CENSUS_CLASSES}
                 org.vornix.kelvari.bench.JniCensusCheck)
set_tests_properties(jni_census_without_shortcuts PROPERTIES ENVIRONMENT "JDK_JAVA_OPTIONS=-Dnative_library.shortcuts=off")
# The JMH benchmarks still compile and run (once, briefly; nothing measured).
# JMH comes from Maven Central: labelled engines, skipped where it cannot be had.
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME bench_jmh_smoke
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/jmh/smoke.sh ${JDK_HOME} ${NATIVE_JAR} ${TEST_CLASSES}
                   $<TARGET_FILE:bench_floors> ${CMAKE_BINARY_DIR}/bench-smoke)
  set_tests_properties(bench_jmh_smoke PROPERTIES LABELS engines SKIP_RETURN_CODE 77)
endif()
