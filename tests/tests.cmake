set(CHECKED ${CMAKE_CURRENT_LIST_DIR}/scripts/checked_run.sh)
set(JUNIT_JAR /usr/share/java/junit-platform-console-standalone.jar)
set(LIBRARY_MODULE org.vornix.kelvari.validator)

# ---- the JDKs the JVM tests run on -------------------------------------------
# The classes are built once (--release 17) by JDK_HOME's javac; every test
# that runs the library in a JVM runs once on each JDK of TEST_JDK_HOMES,
# named with @jdk<release> and labelled jdk<release> (ctest -L jdk25). Unless
# given, they are JDK_HOME, Debian's JDK 21 where scripts/setup-jdk21.sh could
# unpack it, and JDK24_HOME (an installed JDK 24 or later, else trixie's 25).
set(TEST_JDK_HOMES "" CACHE STRING "JDK homes (a list) whose JVMs run the tests; empty: the defaults")
set(test_jdk_homes ${TEST_JDK_HOMES})
if(NOT test_jdk_homes)
  set(jdk21 ${CMAKE_SOURCE_DIR}/build-deps/jdk21/usr/lib/jvm/java-21-openjdk-amd64)
  set(test_jdk_homes ${JDK_HOME})
  if(EXISTS ${jdk21}/bin/java)
    list(APPEND test_jdk_homes ${jdk21})
  endif()
  list(APPEND test_jdk_homes ${JDK24_HOME})
endif()
set(test_jdk_releases "")
foreach(home ${test_jdk_homes})
  set(version "")
  if(EXISTS ${home}/release AND EXISTS ${home}/bin/java)
    file(STRINGS ${home}/release version REGEX "^JAVA_VERSION=")
  endif()
  if(NOT version MATCHES "\"([0-9]+)")
    message(FATAL_ERROR "The test JDK ${home} is missing or no JDK (no bin/java, or no JAVA_VERSION in "
                        "its release file). Install it, or configure with -DTEST_JDK_HOMES=<homes> to leave it out.")
  endif()
  if(CMAKE_MATCH_1 IN_LIST test_jdk_releases)
    message(FATAL_ERROR "The test JDKs hold two of release ${CMAKE_MATCH_1}: ${test_jdk_homes}")
  endif()
  list(APPEND test_jdk_releases ${CMAKE_MATCH_1})
endforeach()
message(STATUS "JVM tests run on Java ${test_jdk_releases}")

# Runs the java command of each test JDK under -Xcheck:jni, with native access
# granted to the library on the class path (JAVA_CHECKED) or as a module on
# the module path (JAVA_CHECKED_MODULES).
macro(set_checked_java home)
  set(JAVA_CHECKED ${home}/bin/java -Xcheck:jni -Xss4m --enable-native-access=ALL-UNNAMED)
  set(JAVA_CHECKED_MODULES ${home}/bin/java -Xcheck:jni -Xss4m --enable-native-access=${LIBRARY_MODULE})
endmacro()
# Tests that run once, on the build's JDK.
set_checked_java(${JDK_HOME})

# Calls the function add_tests once per test JDK, with JAVA_CHECKED and
# JAVA_CHECKED_MODULES running it, JDK (jdk17, jdk25...) for the test names
# to end with (@${JDK}) and JDK_FEATURE (17, 25...); labels what it adds.
function(for_each_test_jdk add_tests)
  foreach(home feature IN ZIP_LISTS test_jdk_homes test_jdk_releases)
    set(JDK jdk${feature})
    set(JDK_FEATURE ${feature})
    set_checked_java(${home})
    get_directory_property(before TESTS)
    cmake_language(CALL ${add_tests})
    get_directory_property(added TESTS)
    if(before)
      list(REMOVE_ITEM added ${before})
    endif()
    set_tests_properties(${added} PROPERTIES LABELS ${JDK})
  endforeach()
endfunction()

# ---- exports ---------------------------------------------------------------
add_test(NAME exports_linux
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/check_exports.sh linux $<TARGET_FILE:native_library>)
if(NATIVE_LIBRARY_ALL_PLATFORMS)
  add_test(NAME exports_windows
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/check_exports.sh windows ${WINDOWS_DLL})
endif()
# Each bundled glibc library loads on the oldest glibc it is built for, with
# no C++ runtime of the system.
foreach(platform ${BUNDLED_PLATFORMS})
  if(DEFINED BUNDLED_GLIBC_${platform})
    add_test(NAME glibc_library:${platform}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/check_glibc_library.sh ${platform}
                     ${BUNDLED_LIBRARY_${platform}} ${BUNDLED_GLIBC_${platform}})
  endif()
endforeach()
# Checks of the sources alone, which the sanitizer build would only repeat.
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME site_lines_in_comments COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_site_lines.py ${CMAKE_SOURCE_DIR})
  add_test(NAME members_declared_once
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_declared_once.py ${CMAKE_SOURCE_DIR})
  add_test(NAME fast_members_have_fast_path_cases
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_fast_members_tested.py ${CMAKE_SOURCE_DIR})
  # runtime/ stays in headers of one mechanism each, and apart from routines/.
  foreach(check lines includes)
    add_test(NAME runtime_structure:${check}
             COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_runtime_structure.py ${check} ${CMAKE_SOURCE_DIR})
  endforeach()
endif()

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

function(add_java_tests)
  foreach(source ${JAVA_TEST_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    if(NOT name MATCHES "Test$")
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/java ${source})
    string(REGEX REPLACE "\\.java$" "" class_name ${relative})
    string(REPLACE "/" "." class_name ${class_name})
    add_test(NAME java:${name}@${JDK}
             COMMAND ${CHECKED} ${JAVA_CHECKED} -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors
                     --details=tree --fail-if-no-tests
                     --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES} --select-class ${class_name})
  endforeach()
  # Its kill test takes up to a minute under the sanitizers: started early, it
  # is not left running alone at the end of a first run of CTest.
  set_tests_properties(java:ExtractionTest@${JDK} PROPERTIES COST 40)

  # The differential fuzzers seed their inputs from tests/corpus; FUZZ_COUNT and
  # FUZZ_SEED, when set at test time, reach them through the environment. Hot
  # JIT-compiled code would throw message-less NullPointerExceptions, which the
  # comparison of messages must not see. The other classes that compare with
  # the twins find the twins' TLD lists beside the corpus.
  foreach(fuzz_test DifferentialFuzzTest TldOverrideFuzzTest CallOrderFuzzTest LookAlikeExpressionTest
                    UrlValidatorTest LongStringTest)
    if(TEST java:${fuzz_test}@${JDK})
      set_tests_properties(java:${fuzz_test}@${JDK} PROPERTIES ENVIRONMENT
        "FUZZ_CORPUS=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/corpus;JDK_JAVA_OPTIONS=-XX:-OmitStackTraceInFastThrow")
    endif()
  endforeach()
endfunction()
for_each_test_jdk(add_java_tests)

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
# The same comparisons with every fast path off (-Dnative_library.shortcuts=off):
# the literal bodies, making every call their Java makes, must agree with the
# twins too.
foreach(fuzz DifferentialFuzzTest CallOrderFuzzTest TldOverrideFuzzTest)
  add_test(NAME java:${fuzz}_without_shortcuts
           COMMAND ${CHECKED} ${JAVA_CHECKED} -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors
                   --details=tree --fail-if-no-tests
                   --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES}
                   --select-class org.vornix.kelvari.validator.routines.${fuzz})
  set_tests_properties(java:${fuzz}_without_shortcuts PROPERTIES ENVIRONMENT
    "FUZZ_CORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus;JDK_JAVA_OPTIONS=-XX:-OmitStackTraceInFastThrow -Dnative_library.shortcuts=off")
endforeach()

# ---- the client end to end ---------------------------------------------------
function(add_client_tests)
  # Its jar names the library jar in its Class-Path, and grants it native access.
  add_test(NAME client_prints_verdict@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -cp ${CLIENT_JAR} HelloWorldClient)
  list(GET JAVA_CHECKED 0 java)
  add_test(NAME client_jar_runs@${JDK}
           COMMAND ${CHECKED} ${java} -Xcheck:jni -jar ${CLIENT_JAR})
  # The library as a named module, the client in the unnamed one: needs native0 exported.
  add_test(NAME client_with_library_on_module_path@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED_MODULES} --module-path ${NATIVE_JAR} --add-modules ${LIBRARY_MODULE}
                   -cp ${CLIENT_CLASSES} HelloWorldClient)
  # On the boot class path the classes have no loader: names resolve as the
  # bootstrap loader resolves them.
  add_test(NAME client_on_boot_class_path@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -Xbootclasspath/a:${NATIVE_JAR}:${CLIENT_JAR} HelloWorldClient)
  set(passing client_prints_verdict@${JDK} client_jar_runs@${JDK} client_with_library_on_module_path@${JDK}
              client_on_boot_class_path@${JDK})

  # From Java 24 on a JVM may refuse native access: with the flag (or the
  # client jar's manifest) the client runs as before; without it the loader
  # says which flag the library's module needs, and keeps the JVM's refusal.
  if(JDK_FEATURE GREATER_EQUAL 24)
    set(deny --illegal-native-access=deny)
    add_test(NAME client_runs_where_native_access_is_denied_unless_granted@${JDK}
             COMMAND ${CHECKED} ${JAVA_CHECKED} ${deny} -cp ${CLIENT_JAR} HelloWorldClient)
    add_test(NAME client_jar_runs_where_native_access_is_denied_unless_granted@${JDK}
             COMMAND ${CHECKED} ${java} -Xcheck:jni ${deny} -jar ${CLIENT_JAR})
    add_test(NAME client_on_module_path_runs_where_native_access_is_denied_unless_granted@${JDK}
             COMMAND ${CHECKED} ${JAVA_CHECKED_MODULES} ${deny} --module-path ${NATIVE_JAR}
                     --add-modules ${LIBRARY_MODULE} -cp ${CLIENT_CLASSES} HelloWorldClient)
    list(APPEND passing client_runs_where_native_access_is_denied_unless_granted@${JDK}
                client_jar_runs_where_native_access_is_denied_unless_granted@${JDK}
                client_on_module_path_runs_where_native_access_is_denied_unless_granted@${JDK})
    add_test(NAME refused_native_access_names_the_flag_on_class_path@${JDK}
             COMMAND ${CHECKED} ${java} -Xcheck:jni ${deny} -cp ${CLIENT_JAR} HelloWorldClient)
    add_test(NAME refused_native_access_names_the_flag_on_module_path@${JDK}
             COMMAND ${CHECKED} ${java} -Xcheck:jni ${deny} --module-path ${NATIVE_JAR} --add-modules ${LIBRARY_MODULE}
                     -cp ${CLIENT_CLASSES} HelloWorldClient)
    foreach(place class_path module_path)
      set(granted ALL-UNNAMED)
      set(refused "the class path")
      if(place STREQUAL module_path)
        set(granted ${LIBRARY_MODULE})
        set(refused "module ${LIBRARY_MODULE}")
      endif()
      set_tests_properties(refused_native_access_names_the_flag_on_${place}@${JDK} PROPERTIES ENVIRONMENT
        "EXPECT_EXIT=1;EXPECT_STDERR_HAS=java.lang.UnsatisfiedLinkError: cannot load native_library: this JVM refuses native access to ${refused}\; run java with --enable-native-access=${granted}\nCaused by: java.lang.IllegalCallerException")
    endforeach()
  endif()
  set_tests_properties(${passing} PROPERTIES ENVIRONMENT "EXPECT_STDOUT=Is URL valid: true;EXPECT_STDERR_EMPTY=1")
endfunction()
for_each_test_jdk(add_client_tests)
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
endforeach()
# Each fixture's test.cmake adds its tests with its folder in dir, its classes in out.
function(add_fixture_tests)
  foreach(dir ${FIXTURE_DIRS})
    get_filename_component(fixture ${dir} NAME)
    set(out ${CMAKE_BINARY_DIR}/java/fixtures/${fixture})
    include(${dir}/test.cmake)
  endforeach()
endfunction()
for_each_test_jdk(add_fixture_tests)
include(${CMAKE_CURRENT_LIST_DIR}/readme/readme.cmake)
include(${CMAKE_SOURCE_DIR}/tests/whole/whole.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_jvms/debian_jvms.cmake)
include(${CMAKE_SOURCE_DIR}/tests/windows/windows.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/musl/musl.cmake)
include(${CMAKE_SOURCE_DIR}/tests/macos/macos.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/engines/engines.cmake)

# ---- reproducible build ------------------------------------------------------
# A fresh clone of HEAD (committed work only) builds to the same bytes as
# this build, where the checkout is clean (else two fresh clones do); the
# sanitizer build would repeat it.
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME reproducible_build COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-reproducible.sh --against ${CMAKE_BINARY_DIR})
  # The longest test. A first run of CTest knows no times and orders tests by
  # COST: where it has the processors this one asks for, it starts it first
  # rather than last. (With fewer, CTest runs it once nothing else is left.)
  set_tests_properties(reproducible_build PROPERTIES PROCESSORS 4 TIMEOUT 1200 COST 300)
endif()

# Each sources jar holds exactly the sources of its jar's classes, the Java 24
# variant's included (javap of the newer JDK reads both releases' classes).
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME sources_jars_match_classes
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_sources_jars.py ${JDK24_HOME}/bin/javap
                   ${NATIVE_JAR} ${SOURCES_JAR} ${CLIENT_JAR} ${CLIENT_SOURCES_JAR})
endif()

# The bill of materials names every library of the jar, and the jar's hash.
add_test(NAME sbom_names_the_jar COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/check_sbom.py ${NATIVE_SBOM} ${NATIVE_JAR})

# Mistakes in slot and natives-table signatures do not compile (a check of
# the sources, as above).
if(NOT NATIVE_LIBRARY_SANITIZE)
  add_test(NAME signatures_checked_at_compile_time
           COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/compile_fail/cases.cpp
                   "-DINCLUDES=${CMAKE_SOURCE_DIR};${CMAKE_SOURCE_DIR}/runtime;${JDK_HOME}/include;${JDK_HOME}/include/linux"
                   -DCASES=19 -P ${CMAKE_CURRENT_LIST_DIR}/compile_fail/check.cmake)
endif()
