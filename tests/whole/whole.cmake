# Runs on the whole library: thread stress and leak checks.
add_library(ref_census SHARED ${CMAKE_CURRENT_LIST_DIR}/ref_census.cpp)
target_include_directories(ref_census SYSTEM PRIVATE ${JNI_INCLUDES})

set(WHOLE_CLASSES ${CMAKE_BINARY_DIR}/java/whole)
file(GLOB_RECURSE WHOLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.java)
include(${CMAKE_SOURCE_DIR}/cmake/java_classes.cmake)
add_classes_against_jar(whole_classes ${WHOLE_CLASSES} ref_census ${WHOLE_SOURCES})

function(add_whole_library_tests)
  # STRESS_RUNS fresh JVMs (default 6).
  add_test(NAME thread_stress@${JDK}
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stress.sh ${CHECKED} ${JAVA_CHECKED} -cp ${NATIVE_JAR}:${WHOLE_CLASSES}
                   org.vornix.kelvari.validator.routines.ThreadStress)
  # LEAK_CALLS calls (default 600,000; set it to millions for the long check).
  # -Xbatch: a compilation in flight holds a global reference to its method's
  # class, which the census would count in one snapshot and not the next.
  add_test(NAME leak_check@${JDK}
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/leak.sh ${CHECKED} ${JAVA_CHECKED} -Xbatch -Xms96m -Xmx96m -XX:+AlwaysPreTouch
                   -Dref.census.library=$<TARGET_FILE:ref_census> -cp ${NATIVE_JAR}:${WHOLE_CLASSES}
                   org.vornix.kelvari.validator.routines.LeakCheck)
  # LOADER_CYCLES class loaders, each loading and unloading its own copy.
  add_test(NAME loader_cycles@${JDK}
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/cycles.sh ${CHECKED} ${JAVA_CHECKED} -Xmx256m
                   -Dref.census.library=$<TARGET_FILE:ref_census> -cp ${NATIVE_JAR}:${WHOLE_CLASSES}
                   org.vornix.kelvari.validator.routines.LoaderCycles)
  # Half a minute under the sanitizers: started early, not left alone at the end.
  set_tests_properties(loader_cycles@${JDK} PROPERTIES COST 30)
  add_test(NAME reregistration_interns_once@${JDK}
           COMMAND ${CHECKED} ${JAVA_CHECKED} -Dref.census.library=$<TARGET_FILE:ref_census>
                   -cp ${NATIVE_JAR}:${WHOLE_CLASSES} org.vornix.kelvari.validator.routines.Reregistration)
  # VTHREADS virtual threads (default 100,000) against the twins; a hang fails
  # after VTHREADS_DEADLINE seconds (default 300).
  if(JDK_FEATURE GREATER_EQUAL 21)
    add_test(NAME virtual_threads@${JDK}
             COMMAND ${CHECKED} ${JAVA_CHECKED} -cp ${NATIVE_JAR}:${TEST_CLASSES}
                     org.vornix.kelvari.validator.routines.VirtualThreadCalls)
    set_tests_properties(virtual_threads@${JDK} PROPERTIES
                         ENVIRONMENT "FUZZ_CORPUS=${CMAKE_SOURCE_DIR}/tests/corpus" TIMEOUT 600)
  endif()
endfunction()
for_each_test_jdk(add_whole_library_tests)
# They belong with the engines' tests too, but need nothing from outside.
foreach(release ${test_jdk_releases})
  if(TEST virtual_threads@jdk${release})
    set_property(TEST virtual_threads@jdk${release} APPEND PROPERTY LABELS engines)
  endif()
endforeach()
