# What every jar of the build shares: the date of its entries (see
# cmake/source_date.cmake), checked at each build, and the licence that
# cmake/pack_jar.cmake puts in it.
set(JAR_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(SOURCE_DATE_FILE ${CMAKE_BINARY_DIR}/java/source-date.txt)
add_custom_target(source_date
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${SOURCE_DATE_FILE}
          -P ${CMAKE_SOURCE_DIR}/cmake/source_date.cmake
  BYPRODUCTS ${SOURCE_DATE_FILE}
  VERBATIM)

set(NATIVE_JAR_MANIFEST ${CMAKE_BINARY_DIR}/java/native_library.mf)
file(CONFIGURE OUTPUT ${NATIVE_JAR_MANIFEST} CONTENT [[
Implementation-Title: native_library
Implementation-Version: @PROJECT_VERSION@
Implementation-Vendor: org.vornix.kelvari
Multi-Release: true
]] @ONLY)
