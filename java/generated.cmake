# Class files that javac cannot produce, made from its output after the Java
# compile step.

# DomainValidator$ArrayType: an enum whose values, valueOf and static
# initialiser are native (class number 2, hook native0_special_clinit3).
set(ASM_JAR /usr/share/java/asm-9.4.jar CACHE FILEPATH "ASM 9 jar (Debian libasm-java)")
set(NATIVE_ENUM_TOOL ${CMAKE_SOURCE_DIR}/java/tools/NativeEnum.java)
set(ARRAY_TYPE_CLASS ${JAVA_CLASSES}/org/vornix/kelvari/validator/routines/DomainValidator$ArrayType.class)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/java/native-enums.stamp
  COMMAND ${JAVA} -cp ${ASM_JAR} ${NATIVE_ENUM_TOOL} ${ARRAY_TYPE_CLASS} 2 native0_special_clinit3
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/java/native-enums.stamp
  DEPENDS ${CMAKE_BINARY_DIR}/java/classes.stamp ${NATIVE_ENUM_TOOL} ${ASM_JAR}
  COMMENT "Making the natives of DomainValidator$ArrayType"
  VERBATIM)
list(APPEND JAVA_EXTRA_STAMPS ${CMAKE_BINARY_DIR}/java/native-enums.stamp)
