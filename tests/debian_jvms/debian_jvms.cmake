# The jar on Debian's own JVMs, other than the host's: each unpacked with its
# own C library and C++ runtime by scripts/setup-debian-jvms.sh, and run by
# tests/scripts/java_in_root.sh (another processor's under qemu-user). Each
# runs the client, the validators' own test classes and the fuzzers, labelled
# by the tree's name.
#
# A JVM's start and its compilation of the same code cost more than most
# test classes under emulation, so the classes share one JVM, but for those
# that change or watch what holds for a whole JVM (the TLD overrides, the
# tables' first use), which get one each, as on the host.
#
# Under emulation, C1 alone and the serial collector roughly halve the
# processor time a JVM spends, and the fuzzers try fewer inputs: some ten
# times slower there, they would otherwise take most of CI's time.
set(DEBIAN_JVMS_ROOT ${CMAKE_SOURCE_DIR}/build-deps CACHE PATH
    "Where scripts/setup-debian-jvms.sh unpacks Debian's JVMs")
set(JAVA_IN_ROOT ${CMAKE_CURRENT_LIST_DIR}/../scripts/java_in_root.sh)

set(OWN_FILES_ONLY_CLASSES ${CMAKE_BINARY_DIR}/java/own-files-only)
add_custom_command(
  OUTPUT ${OWN_FILES_ONLY_CLASSES}.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OWN_FILES_ONLY_CLASSES}
  COMMAND ${JAVAC} --release 17 -d ${OWN_FILES_ONLY_CLASSES} ${CMAKE_CURRENT_LIST_DIR}/OwnFilesOnly.java
  COMMAND ${CMAKE_COMMAND} -E touch ${OWN_FILES_ONLY_CLASSES}.stamp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/OwnFilesOnly.java)
add_custom_target(own_files_only_class ALL DEPENDS ${OWN_FILES_ONLY_CLASSES}.stamp)

file(GLOB DEBIAN_JVM_JAVA_TESTS CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/../java/org/vornix/kelvari/validator/routines/*Test.java)

# label: the tests' label and name prefix; root: the unpacked tree, under
# DEBIAN_JVMS_ROOT. EMULATED: run under qemu-user.
function(add_debian_jvm_tests label root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "EMULATED" "" "")
  set(java ${JAVA_IN_ROOT} ${DEBIAN_JVMS_ROOT}/${root} -Xcheck:jni -Xss4m)
  set(timeout 300)
  set(fuzz_environment "")
  if(arg_EMULATED)
    list(APPEND java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC)
    set(timeout 600)
    set(fuzz_environment "FUZZ_COUNT=200")
  endif()

  add_test(NAME ${label}:jvm_uses_only_its_own_files
           COMMAND ${CHECKED} ${java} -cp ${OWN_FILES_ONLY_CLASSES}:${NATIVE_JAR} OwnFilesOnly ${DEBIAN_JVMS_ROOT}/${root})
  add_test(NAME ${label}:client_prints_verdict
           COMMAND ${CHECKED} ${java} -cp ${NATIVE_JAR}:${CLIENT_JAR} HelloWorldClient)
  set_tests_properties(${label}:client_prints_verdict PROPERTIES
                       ENVIRONMENT "EXPECT_STDOUT=Is URL valid: true;EXPECT_STDERR_EMPTY=1")
  set(tests ${label}:jvm_uses_only_its_own_files ${label}:client_prints_verdict)
  set(shared_selectors "")
  foreach(source ${DEBIAN_JVM_JAVA_TESTS})
    get_filename_component(name ${source} NAME_WE)
    set(selector --select-class org.vornix.kelvari.validator.routines.${name})
    if(name IN_LIST JVM_WIDE_STATE_TESTS)
      add_debian_jvm_junit(${label}:java:${name} ${selector})
    else()
      list(APPEND shared_selectors ${selector})
    endif()
  endforeach()
  add_debian_jvm_junit(${label}:java:shared_jvm ${shared_selectors})
  # Among the longest (half a minute under emulation): started early, it does
  # not run on alone at the end of a first run of CTest, which knows no times.
  set_tests_properties(${label}:java:shared_jvm PROPERTIES COST 30)
  set_tests_properties(${tests} PROPERTIES LABELS ${label} TIMEOUT ${timeout})
endfunction()

# The test classes that need a JVM of their own: they change or watch what
# holds for the whole JVM.
set(JVM_WIDE_STATE_TESTS DomainValidatorOverridesTest DomainValidatorTablesTest TldOverrideFuzzTest LookAlikeExpressionTest)

# One JUnit run in add_debian_jvm_tests' JVM (java), of the classes selected.
# As on the host (tests/tests.cmake), the fuzzers get the corpus and full
# messages from hot code.
macro(add_debian_jvm_junit name)
  add_test(NAME ${name}
           COMMAND ${CHECKED} ${java} -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors
                   --details=tree --fail-if-no-tests
                   --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES} ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "FUZZ_CORPUS=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../corpus;JDK_JAVA_OPTIONS=-XX:-OmitStackTraceInFastThrow;${fuzz_environment}")
  list(APPEND tests ${name})
endmacro()

if(NATIVE_LIBRARY_PORTABLE)
  # Debian 11's OpenJDK 17, on its glibc 2.31 and the C++ runtime of GCC 10.
  add_debian_jvm_tests(bullseye jre-bullseye-amd64)
endif()
if(NATIVE_LIBRARY_ALL_PLATFORMS)
  add_debian_jvm_tests(s390x jre-bookworm-s390x EMULATED)
  add_debian_jvm_tests(ppc64le jre-bookworm-ppc64el EMULATED)
  # OpenJDK 21: Debian has no riscv64 JVM of release 17.
  add_debian_jvm_tests(riscv64 jre-trixie-riscv64 EMULATED)
  add_debian_jvm_tests(aarch64 jre-bookworm-arm64 EMULATED)
endif()
