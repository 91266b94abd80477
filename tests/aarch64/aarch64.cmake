# The Linux aarch64 library: its exports, and a run on Debian's arm64 JVM under
# qemu-user: the client, and the validators' own test classes, one JVM each as
# on x86-64. The fuzzers stay with the x86-64 run, emulation being some ten
# times slower. C1 alone and the serial collector roughly halve the processor
# time a JVM spends under emulation.
if(NOT NATIVE_LIBRARY_AARCH64)
  return()
endif()
set(JAVA_ARM64_CHECKED ${CMAKE_CURRENT_LIST_DIR}/java_arm64.sh ${AARCH64_JRE_ROOT}
    -Xcheck:jni -Xss4m -XX:TieredStopAtLevel=1 -XX:+UseSerialGC)

add_test(NAME aarch64:exports
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/check_exports.sh linux-aarch64 ${AARCH64_LIBRARY})
set_tests_properties(aarch64:exports PROPERTIES LABELS aarch64 TIMEOUT 30)

add_test(NAME aarch64:client_prints_verdict
         COMMAND ${CHECKED} ${JAVA_ARM64_CHECKED} -cp ${NATIVE_JAR}:${CLIENT_JAR} HelloWorldClient)
set_tests_properties(aarch64:client_prints_verdict PROPERTIES LABELS aarch64 TIMEOUT 120
                     ENVIRONMENT "EXPECT_STDOUT=Is URL valid: true;EXPECT_STDERR_EMPTY=1")

file(GLOB AARCH64_JAVA_TESTS CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/../java/org/vornix/kelvari/validator/routines/*Test.java)
list(FILTER AARCH64_JAVA_TESTS EXCLUDE REGEX "FuzzTest\\.java$")
foreach(source ${AARCH64_JAVA_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_test(NAME aarch64:java:${name}
           COMMAND ${CHECKED} ${JAVA_ARM64_CHECKED} -jar ${JUNIT_JAR} --disable-banner --disable-ansi-colors
                   --details=tree --fail-if-no-tests
                   --class-path ${NATIVE_JAR}:${CLIENT_JAR}:${TEST_CLASSES}
                   --select-class org.vornix.kelvari.validator.routines.${name})
  set_tests_properties(aarch64:java:${name} PROPERTIES LABELS aarch64 TIMEOUT 300)
endforeach()
