# The top-level-domain tables of DomainValidator live in the two label lists
# beside this file; the build turns them into the C++ arrays of its literal
# table, so the lists stay the only place a label is written.
set(TLD_LISTS ${CMAKE_CURRENT_LIST_DIR}/tld-generic.txt ${CMAKE_CURRENT_LIST_DIR}/tld-country-code.txt)
set(TLD_HEADER ${CMAKE_BINARY_DIR}/generated/routines/domain/tld_tables.h)
add_custom_command(
  OUTPUT ${TLD_HEADER}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${TLD_HEADER}
          -DGENERIC=${CMAKE_CURRENT_LIST_DIR}/tld-generic.txt
          -DCOUNTRY_CODE=${CMAKE_CURRENT_LIST_DIR}/tld-country-code.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/generate_tld_tables.cmake
  DEPENDS ${TLD_LISTS} ${CMAKE_CURRENT_LIST_DIR}/generate_tld_tables.cmake
  COMMENT "Generating the top-level-domain tables"
  VERBATIM)
target_sources(native_library PRIVATE ${TLD_HEADER})
target_include_directories(native_library PRIVATE ${CMAKE_BINARY_DIR}/generated)
