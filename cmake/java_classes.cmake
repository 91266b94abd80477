include_guard(GLOBAL)
# Compiles Java sources (the arguments after `after`) against the library jar
# into a classes folder of their own, as target `target`, built once the jar
# and the target `after` (what the classes need at run time) are.
function(add_classes_against_jar target classes after)
  set(stamp ${classes}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${classes}
    COMMAND ${JAVAC} --release 17 -encoding UTF-8 -cp ${NATIVE_JAR} -d ${classes} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARGN} ${NATIVE_JAR})
  add_custom_target(${target} ALL DEPENDS ${stamp})
  add_dependencies(${target} native_jar ${after})
endfunction()
