set(CHECKED ${CMAKE_CURRENT_LIST_DIR}/scripts/checked_run.sh)
set(JAVA_CHECKED ${JAVA} -Xcheck:jni -Xss4m)
set(JUNIT_JAR /usr/share/java/junit-platform-console-standalone.jar)

# ---- exports ---------------------------------------------------------------
add_test(NAME exports_linux
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/check_exports.sh linux $<TARGET_FILE:native_library>)
if(NATIVE_LIBRARY_WINDOWS)
  add_test(NAME exports_windows
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/check_exports.sh windows ${WINDOWS_DLL})
endif()
add_test(NAME site_lines_in_comments COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_site_lines.py ${CMAKE_SOURCE_DIR})

# ---- runtime services against an embedded JVM -------------------------------
find_package(GTest REQUIRED)
set(GTEST_SUPPORT_CLASSES ${CMAKE_BINARY_DIR}/java/gtest-support)
file(GLOB GTEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cpp/support/*.java)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/java/gtest-support.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GTEST_SUPPORT_CLASSES}
  COMMAND ${JAVAC} --release 17 -d ${GTEST_SUPPORT_CLASSES} ${GTEST_SUPPORT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/java/gtest-support.stamp
  DEPENDS ${GTEST_SUPPORT_SOURCES})
add_custom_target(gtest_support ALL DEPENDS ${CMAKE_BINARY_DIR}/java/gtest-support.stamp)

file(GLOB RUNTIME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cpp/*.cpp)
add_executable(runtime_tests ${RUNTIME_TEST_SOURCES})
target_link_libraries(runtime_tests PRIVATE native_runtime GTest::gtest_main ${JDK_HOME}/lib/server/libjvm.so)
target_compile_definitions(runtime_tests PRIVATE SUPPORT_CLASSES="${GTEST_SUPPORT_CLASSES}")
set_target_properties(runtime_tests PROPERTIES BUILD_RPATH ${JDK_HOME}/lib/server)
add_dependencies(runtime_tests gtest_support)
add_test(NAME runtime_services COMMAND ${CHECKED} $<TARGET_FILE:runtime_tests>)

# ---- Java tests: one JVM per test class -------------------------------------
set(TEST_CLASSES ${CMAKE_BINARY_DIR}/java/test-classes)
set(JUNIT_CP ${JUNIT_JAR})
file(GLOB_RECURSE JAVA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/java/test-classes.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TEST_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_CLASSES}
  COMMAND ${JAVAC} --release 17 -encoding UTF-8 -cp ${NATIVE_JAR}:${JUNIT_CP} -d ${TEST_CLASSES} ${JAVA_TEST_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/java/test-classes.stamp
  DEPENDS ${JAVA_TEST_SOURCES} ${NATIVE_JAR})
add_custom_target(java_test_classes ALL DEPENDS ${CMAKE_BINARY_DIR}/java/test-classes.stamp)
# The jar is packed once, by its own target, before anything compiles against it.
add_dependencies(java_test_classes native_jar client_jar)

foreach(source ${JAVA_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  if(NOT name MATCHES "Test$")
    continue()
  endif()
  file(RELATIVE_PATH relative ${CMAKE_CURRENT_LIST_DIR}/java ${source})
  string(REGEX REPLACE "\\.java$" "" class_name ${relative})
  string(REPLACE "/" "." class_name ${class_name})
  add_test(NAME java:${name}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors
                   --details=tree --fail-if-no-tests
                   --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES} --select-class ${class_name})
endforeach()

# The differential fuzzers seed their inputs from tests/corpus; FUZZ_COUNT and
# FUZZ_SEED, when set at test time, reach them through the environment. Hot
# JIT-compiled code would throw message-less NullPointerExceptions, which the
# comparison of messages must not see.
foreach(fuzz_test java:DifferentialFuzzTest java:TldOverrideFuzzTest java:CallOrderFuzzTest)
  if(TEST ${fuzz_test})
    set_tests_properties(${fuzz_test} PROPERTIES ENVIRONMENT
      "FUZZ_CORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus;JDK_JAVA_OPTIONS=-XX:-OmitStackTraceInFastThrow")
  endif()
endforeach()

# HotSpot refuses EnsureLocalCapacity above -XX:MaxJNILocalCapacity and throws
# nothing: every method must still give the twin's answer under a low limit.
foreach(capacity 64 200)
  add_test(NAME local_capacity_${capacity}_agrees_with_twins
           COMMAND ${CHECKED} ${JAVA_CHECKED} -XX:MaxJNILocalCapacity=${capacity} -XX:-OmitStackTraceInFastThrow
                   -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors --details=tree --fail-if-no-tests
                   --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES}
                   --select-class org.vornix.kelvari.validator.routines.DifferentialFuzzTest)
  set_tests_properties(local_capacity_${capacity}_agrees_with_twins PROPERTIES
                       ENVIRONMENT "FUZZ_CORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus;FUZZ_COUNT=300")
endforeach()

# ---- the client end to end ---------------------------------------------------
# Its jar names the library jar in its Class-Path.
add_test(NAME client_prints_verdict
         COMMAND ${CHECKED} ${JAVA_CHECKED} -cp ${CLIENT_JAR} HelloWorldClient)
add_test(NAME client_jar_runs
         COMMAND ${CHECKED} ${JAVA_CHECKED} -jar ${CLIENT_JAR})
# The library as a named module, the client in the unnamed one: needs native0 exported.
add_test(NAME client_with_library_on_module_path
         COMMAND ${CHECKED} ${JAVA_CHECKED} --module-path ${NATIVE_JAR} --add-modules org.vornix.kelvari.validator
                 -cp ${CLIENT_CLASSES} HelloWorldClient)
set_tests_properties(client_prints_verdict client_jar_runs client_with_library_on_module_path PROPERTIES
                     ENVIRONMENT "EXPECT_STDOUT=Is URL valid: true;EXPECT_STDERR_EMPTY=1")
# On the boot class path the classes have no loader: names resolve as the
# bootstrap loader resolves them.
add_test(NAME client_on_boot_class_path
         COMMAND ${CHECKED} ${JAVA_CHECKED} -Xbootclasspath/a:${NATIVE_JAR}:${CLIENT_JAR} HelloWorldClient)
set_tests_properties(client_on_boot_class_path PROPERTIES
                     ENVIRONMENT "EXPECT_STDOUT=Is URL valid: true;EXPECT_STDERR_EMPTY=1")
include(${CMAKE_CURRENT_LIST_DIR}/consumer/consumer.cmake)

# Stubs that the registrar cannot bind against, each on a class path of its own.
file(GLOB FIXTURE_DIRS LIST_DIRECTORIES true ${CMAKE_CURRENT_LIST_DIR}/fixtures/*)
foreach(dir ${FIXTURE_DIRS})
  get_filename_component(fixture ${dir} NAME)
  file(GLOB fixture_sources ${dir}/*.java)
  set(out ${CMAKE_BINARY_DIR}/java/fixtures/${fixture})
  add_custom_command(
    OUTPUT ${out}.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${JAVAC} --release 17 -cp ${NATIVE_JAR} -d ${out} ${fixture_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${out}.stamp
    DEPENDS ${fixture_sources} ${NATIVE_JAR})
  add_custom_target(fixture_${fixture} ALL DEPENDS ${out}.stamp)
  add_dependencies(fixture_${fixture} native_jar)
  include(${dir}/test.cmake)
endforeach()
include(${CMAKE_SOURCE_DIR}/tests/whole/whole.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/aarch64/aarch64.cmake)
include(${CMAKE_SOURCE_DIR}/tests/windows/windows.cmake)

# ---- reproducible build ------------------------------------------------------
# Two fresh clones of HEAD (committed work only) build to the same bytes: half
# a minute with 8 cores, so it always runs; the sanitizer build would repeat it.
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME reproducible_build COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-reproducible.sh)
  set_tests_properties(reproducible_build PROPERTIES PROCESSORS 4 TIMEOUT 1200)
endif()

# Mistakes in slot and natives-table signatures do not compile.
add_test(NAME signatures_checked_at_compile_time
         COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/compile_fail/cases.cpp
                 "-DINCLUDES=${CMAKE_SOURCE_DIR};${CMAKE_SOURCE_DIR}/runtime;${JDK_HOME}/include;${JDK_HOME}/include/linux"
                 -DCASES=9 -P ${CMAKE_CURRENT_LIST_DIR}/compile_fail/check.cmake)
