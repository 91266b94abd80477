# The README's examples, its security-manager policy and its Maven dependency,
# read from README.md when the tests run, so that the text cannot drift from
# what the library does.
function(add_readme_tests)
  add_test(NAME readme_examples@${JDK}
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/examples.sh ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}
                   ${NATIVE_JAR} ${NATIVE_POM} ${JAVAC} ${CHECKED} ${JAVA_CHECKED})
  # No security manager can be enabled from Java 24 on.
  if(JDK_FEATURE LESS 24)
    add_test(NAME readme_security_manager_permissions@${JDK}
             COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/permissions.sh ${CMAKE_SOURCE_DIR}/README.md ${NATIVE_JAR}
                     ${CMAKE_BINARY_DIR}/java/fixtures/security_manager ${CHECKED} ${JAVA_CHECKED})
  endif()
endfunction()
for_each_test_jdk(add_readme_tests)
