# cmake -DJAR=<jar tool> -DOUTPUT=<jar> -DSTAGE=<folder> -DDATE_FILE=<file>
#       [-DPATTERN=<glob>] [-DMANIFEST=<file>] [-DMAIN_CLASS=<class>]
#       [-DMODULE_VERSION=<version>] -P pack_jar.cmake
#
# Packs the files of STAGE matching PATTERN (default: all) into OUTPUT, in
# byte order of their paths and with the date of DATE_FILE on every entry,
# so that the same files give the same jar wherever and whenever packed.
# Every jar carries the project's LICENSE as META-INF/LICENSE.

foreach(required JAR OUTPUT STAGE DATE_FILE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "pack_jar.cmake: ${required} is not set")
  endif()
endforeach()
if(NOT DEFINED PATTERN)
  set(PATTERN "*")
endif()
file(STRINGS ${DATE_FILE} date LIMIT_COUNT 1)
file(GLOB_RECURSE entries RELATIVE ${STAGE} ${STAGE}/${PATTERN})
if(NOT entries)
  message(FATAL_ERROR "pack_jar.cmake: nothing matches ${PATTERN} in ${STAGE}")
endif()
list(SORT entries)

set(options --create --file ${OUTPUT} --date ${date})
if(DEFINED MANIFEST)
  list(APPEND options --manifest ${MANIFEST})
endif()
if(DEFINED MAIN_CLASS)
  list(APPEND options --main-class ${MAIN_CLASS})
endif()
if(DEFINED MODULE_VERSION)
  list(APPEND options --module-version ${MODULE_VERSION})
endif()
set(license_stage ${OUTPUT}.license)
file(REMOVE_RECURSE ${license_stage})
file(MAKE_DIRECTORY ${license_stage}/META-INF)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/../LICENSE ${license_stage}/META-INF/LICENSE)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${JAR} ${options} ${entries} -C ${license_stage} META-INF/LICENSE
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE result)
file(REMOVE_RECURSE ${license_stage})
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "jar failed (${result}) packing ${OUTPUT}")
endif()
