# A program of its own module that requires the library's, run on the module
# path and, unchanged, on the class path; expected.txt holds its output after
# the first line, which names the module the validators were loaded in.
set(CONSUMER_CLASSES ${CMAKE_BINARY_DIR}/java/consumer)
set(CONSUMER_MAIN org.vornix.kelvari.consumer.CheckInputs)
# Built in every configuration; a folder name with '-' is no package, so any module may read it.
set(CONSUMER_RESOURCE native/linux-x86_64/libnative_library.so)
file(GLOB_RECURSE CONSUMER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.java)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/java/consumer.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CONSUMER_CLASSES}
  COMMAND ${JAVAC} --release 17 -encoding UTF-8 --module-path ${NATIVE_JAR} -d ${CONSUMER_CLASSES} ${CONSUMER_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/java/consumer.stamp
  DEPENDS ${CONSUMER_SOURCES} ${NATIVE_JAR})
add_custom_target(consumer_classes ALL DEPENDS ${CMAKE_BINARY_DIR}/java/consumer.stamp)
add_dependencies(consumer_classes native_jar)

file(READ ${CMAKE_CURRENT_LIST_DIR}/expected.txt CONSUMER_EXPECTED)
string(STRIP "${CONSUMER_EXPECTED}" CONSUMER_EXPECTED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/expected.txt)

function(add_consumer_tests)
  add_test(NAME consumer_on_module_path@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED_MODULES} --module-path ${NATIVE_JAR}:${CONSUMER_CLASSES}
                   --module org.vornix.kelvari.consumer/${CONSUMER_MAIN} ${CONSUMER_RESOURCE})
  set_tests_properties(consumer_on_module_path@${JDK} PROPERTIES ENVIRONMENT
    "EXPECT_STDOUT=library module: org.vornix.kelvari.validator\n${CONSUMER_EXPECTED};EXPECT_STDERR_EMPTY=1")
  add_test(NAME consumer_on_class_path@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -cp ${NATIVE_JAR}:${CONSUMER_CLASSES} ${CONSUMER_MAIN} ${CONSUMER_RESOURCE})
  set_tests_properties(consumer_on_class_path@${JDK} PROPERTIES ENVIRONMENT
    "EXPECT_STDOUT=library module: unnamed\n${CONSUMER_EXPECTED};EXPECT_STDERR_EMPTY=1")
endfunction()
for_each_test_jdk(add_consumer_tests)

# The same consumer as a Maven project that takes the library from a local
# repository filled by scripts/install-maven.sh.
add_test(NAME maven_consumer
         COMMAND ${CMAKE_SOURCE_DIR}/tests/maven/maven_consumer.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                 ${CHECKED} ${JAVA_CHECKED} --module org.vornix.kelvari.consumer/${CONSUMER_MAIN} ${CONSUMER_RESOURCE})
set_tests_properties(maven_consumer PROPERTIES ENVIRONMENT
  "EXPECT_STDOUT=library module: org.vornix.kelvari.validator\n${CONSUMER_EXPECTED};EXPECT_STDERR_EMPTY=1")
