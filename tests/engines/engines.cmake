# ---- engines: the library inside Spark and Flink -------------------------------
# Each engine test resolves its engine's pinned dependencies with Maven (from
# ~/.m2, else Maven Central), runs the engine in one JVM under -Xcheck:jni and
# submits jobs that load the jar through the engine's own class loaders
# (engine_test.sh). Labelled engines; skipped, with one line saying so, where
# the dependencies are neither in ~/.m2 nor reachable. They run on the oldest
# and the newest test JDK (17 and 25), not under the sanitizers: the library's
# code there is what the other tests run, and an engine under ASan would only
# cost time.
if(NATIVE_LIBRARY_SANITIZE)
  return()
endif()
set(ENGINE_TEST ${CMAKE_CURRENT_LIST_DIR}/engine_test.sh)
# What Spark's launcher opens to its own code on Java 17 and later.
set(SPARK_JVM_OPTIONS -Xmx2g -XX:+IgnoreUnrecognizedVMOptions -Djdk.reflect.useDirectMethodHandle=false
    -Dio.netty.tryReflectionSetAccessible=true)
foreach(package java.lang java.lang.invoke java.lang.reflect java.io java.net java.nio java.util
        java.util.concurrent java.util.concurrent.atomic jdk.internal.ref sun.nio.ch sun.nio.cs
        sun.security.action sun.util.calendar)
  list(APPEND SPARK_JVM_OPTIONS --add-opens=java.base/${package}=ALL-UNNAMED)
endforeach()
# Flink's: its serializers reach into the collections and the time classes.
set(FLINK_JVM_OPTIONS -Xmx1g -XX:NativeMemoryTracking=summary)
foreach(package java.lang java.lang.reflect java.io java.net java.nio java.text java.time java.util
        java.util.concurrent java.util.concurrent.atomic java.util.concurrent.locks sun.nio.ch)
  list(APPEND FLINK_JVM_OPTIONS --add-opens=java.base/${package}=ALL-UNNAMED)
endforeach()

# Rows of the one full job, then of each of the others, then how many others.
set(ENGINE_ROWS 1000000 50000 10)
function(add_engine_tests)
  if(NOT JDK_FEATURE EQUAL 17 AND JDK_FEATURE LESS 25)
    return()
  endif()
  add_test(NAME engines:spark@${JDK}
           COMMAND ${ENGINE_TEST} spark ${JAVAC} ${NATIVE_JAR} ${CHECKED} ${JAVA_CHECKED} ${SPARK_JVM_OPTIONS}
                   -- ${ENGINE_ROWS})
  add_test(NAME engines:flink@${JDK}
           COMMAND ${ENGINE_TEST} flink ${JAVAC} ${NATIVE_JAR} ${CHECKED} ${JAVA_CHECKED} ${FLINK_JVM_OPTIONS}
                   -- ${ENGINE_ROWS})
  # One engine at a time, each with its four task threads and a heap of its
  # own. They claim no more than a processor: a Flink run keeps two cores only
  # 60% busy, and CTest fills the rest with other tests; claiming every
  # processor, they also ran only once all else was done.
  set_tests_properties(engines:spark@${JDK} engines:flink@${JDK} PROPERTIES
                       SKIP_RETURN_CODE 77 RESOURCE_LOCK engines TIMEOUT 1800 COST 50
                       ENVIRONMENT "SPARK_LOCAL_IP=127.0.0.1")
endfunction()
for_each_test_jdk(add_engine_tests)
get_directory_property(engine_tests TESTS)
list(FILTER engine_tests INCLUDE REGEX "^engines:")
if(engine_tests)
  set_property(TEST ${engine_tests} APPEND PROPERTY LABELS engines)
endif()
