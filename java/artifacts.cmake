# Everything packed beside native_library.jar: the client jar, the sources and
# javadoc jars, and the pom that describes the three for Maven.
set(PACK_JAR ${CMAKE_SOURCE_DIR}/cmake/pack_jar.cmake)

# HelloWorldClient lives in the unnamed package, which no module may hold, so
# it gets a jar of its own that finds the library jar beside it.
set(CLIENT_CLASSES ${CMAKE_BINARY_DIR}/java/client-classes)
set(CLIENT_JAR ${CMAKE_BINARY_DIR}/native_library-client.jar)
set(CLIENT_SOURCES ${CMAKE_SOURCE_DIR}/java/client/HelloWorldClient.java)
set(CLIENT_MANIFEST ${CMAKE_BINARY_DIR}/java/client.mf)
# Class-Path names the library jar as the build names it and as
# scripts/release.sh does; a name not found beside the client is skipped.
# Enable-Native-Access lets java -jar load the library, which is in the
# unnamed module there, without a warning (and at all under deny).
file(CONFIGURE OUTPUT ${CLIENT_MANIFEST} CONTENT [[
Class-Path: native_library.jar native-library-@PROJECT_VERSION@.jar
Enable-Native-Access: ALL-UNNAMED
Implementation-Title: native_library client
Implementation-Version: @PROJECT_VERSION@
]] @ONLY)
add_custom_command(
  OUTPUT ${CLIENT_JAR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CLIENT_CLASSES}
  COMMAND ${JAVAC} --release 17 -encoding UTF-8 -cp ${JAVA_CLASSES} -d ${CLIENT_CLASSES} ${CLIENT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -DJAR=${JAR} -DOUTPUT=${CLIENT_JAR} -DSTAGE=${CLIENT_CLASSES} -DDATE_FILE=${SOURCE_DATE_FILE}
          -DMANIFEST=${CLIENT_MANIFEST} -DMAIN_CLASS=HelloWorldClient -P ${PACK_JAR}
  DEPENDS ${CLIENT_SOURCES} ${CMAKE_BINARY_DIR}/java/classes.stamp ${SOURCE_DATE_FILE} ${PACK_JAR} ${CLIENT_MANIFEST} ${JAR_LICENSE}
  COMMENT "Packing native_library-client.jar"
  VERBATIM)
add_custom_target(client_jar ALL DEPENDS ${CLIENT_JAR})
add_dependencies(client_jar native_jar)

# Each sources jar holds the sources of its jar's classes where the classes
# lie: the Java 24 variants under META-INF/versions/24, as in the library jar.
set(SOURCES_STAGE ${CMAKE_BINARY_DIR}/java/sources-stage)
set(SOURCES_JAR ${CMAKE_BINARY_DIR}/native_library-sources.jar)
add_custom_command(
  OUTPUT ${SOURCES_JAR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SOURCES_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/java/src ${SOURCES_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/java/versions/24 ${SOURCES_STAGE}/META-INF/versions/24
  COMMAND ${CMAKE_COMMAND} -DJAR=${JAR} -DOUTPUT=${SOURCES_JAR} -DSTAGE=${SOURCES_STAGE}
          -DPATTERN=*.java -DDATE_FILE=${SOURCE_DATE_FILE} -P ${PACK_JAR}
  DEPENDS ${JAVA_SOURCES} ${JAVA_24_SOURCES} ${SOURCE_DATE_FILE} ${PACK_JAR} ${JAR_LICENSE}
  COMMENT "Packing native_library-sources.jar"
  VERBATIM)
set(CLIENT_SOURCES_JAR ${CMAKE_BINARY_DIR}/native_library-client-sources.jar)
add_custom_command(
  OUTPUT ${CLIENT_SOURCES_JAR}
  COMMAND ${CMAKE_COMMAND} -DJAR=${JAR} -DOUTPUT=${CLIENT_SOURCES_JAR} -DSTAGE=${CMAKE_SOURCE_DIR}/java/client
          -DPATTERN=*.java -DDATE_FILE=${SOURCE_DATE_FILE} -P ${PACK_JAR}
  DEPENDS ${CLIENT_SOURCES} ${SOURCE_DATE_FILE} ${PACK_JAR} ${JAR_LICENSE}
  COMMENT "Packing native_library-client-sources.jar"
  VERBATIM)

# The stubs' comments are the documentation, and every public member has
# one: a doclint warning fails the build. -notimestamp keeps the pages the
# same from build to build.
set(JAVADOC_DIR ${CMAKE_BINARY_DIR}/java/javadoc)
set(JAVADOC_JAR ${CMAKE_BINARY_DIR}/native_library-javadoc.jar)
add_custom_command(
  OUTPUT ${JAVADOC_JAR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${JAVADOC_DIR}
  COMMAND ${JDK_HOME}/bin/javadoc -quiet -notimestamp -encoding UTF-8 -Xdoclint:all -Werror
          -d ${JAVADOC_DIR} ${JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -DJAR=${JAR} -DOUTPUT=${JAVADOC_JAR} -DSTAGE=${JAVADOC_DIR}
          -DDATE_FILE=${SOURCE_DATE_FILE} -P ${PACK_JAR}
  DEPENDS ${JAVA_SOURCES} ${SOURCE_DATE_FILE} ${PACK_JAR} ${JAR_LICENSE}
  COMMENT "Packing native_library-javadoc.jar"
  VERBATIM)

set(NATIVE_POM ${CMAKE_BINARY_DIR}/native-library.pom)
list(JOIN BUNDLED_PLATFORMS ", " BUNDLED_PLATFORMS_TEXT)
configure_file(${CMAKE_SOURCE_DIR}/java/pom.xml.in ${NATIVE_POM} @ONLY)

# The bill of materials (CycloneDX JSON) of the library jar: what built
# each bundled library, what it links, and the JDKs of the classes.
set(NATIVE_SBOM ${CMAKE_BINARY_DIR}/native-library.cdx.json)
add_custom_command(
  OUTPUT ${NATIVE_SBOM}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/sbom.py --jar ${NATIVE_JAR} --libraries ${BUNDLED_LIBRARIES_TSV}
          --pom ${NATIVE_POM} --date-file ${SOURCE_DATE_FILE} --jdk ${JDK_HOME} --jdk ${JDK24_HOME}
          --output ${NATIVE_SBOM}
  DEPENDS ${NATIVE_JAR} ${NATIVE_POM} ${BUNDLED_LIBRARIES_TSV} ${SOURCE_DATE_FILE} ${CMAKE_SOURCE_DIR}/scripts/sbom.py
          ${CMAKE_SOURCE_DIR}/scripts/setup-zig.sh
  COMMENT "Writing native-library.cdx.json"
  VERBATIM)

add_custom_target(maven_artifacts ALL DEPENDS ${SOURCES_JAR} ${CLIENT_SOURCES_JAR} ${JAVADOC_JAR} ${NATIVE_SBOM})
add_dependencies(maven_artifacts native_jar)
add_dependencies(maven_artifacts source_date)
