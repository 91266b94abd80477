# cmake -DOUTPUT=<header> -DGENERIC=<list> -DCOUNTRY_CODE=<list> -P generate_tld_tables.cmake
#
# Writes each list as a constexpr std::array of its labels, in file order.
# The natives search the tables by binary search, so a list that is not
# strictly ascending (byte order, which is Java's String order for these
# characters) or holds anything but a lower-case label stops the build.

function(tld_array variable list_file out)
  file(STRINGS ${list_file} labels)
  set(previous "")
  set(body "")
  foreach(label IN LISTS labels)
    if(NOT label MATCHES "^[a-z0-9-]+$")
      message(FATAL_ERROR "${list_file}: not a lower-case label: '${label}'")
    endif()
    if(NOT previous STREQUAL "" AND NOT previous STRLESS label)
      message(FATAL_ERROR "${list_file}: '${label}' does not sort after '${previous}'")
    endif()
    set(previous ${label})
    string(APPEND body "    \"${label}\",\n")
  endforeach()
  list(LENGTH labels count)
  set(${out} "inline constexpr std::array<const char*, ${count}> ${variable} = {\n${body}};\n" PARENT_SCOPE)
endfunction()

tld_array(kGeneric ${GENERIC} generic)
tld_array(kCountryCode ${COUNTRY_CODE} country_code)

get_filename_component(generic_name ${GENERIC} NAME)
get_filename_component(country_code_name ${COUNTRY_CODE} NAME)
file(WRITE ${OUTPUT} "\
// Generated from ${generic_name} and ${country_code_name} by generate_tld_tables.cmake.
#pragma once

#include <array>

namespace native0::tld {

${generic}
${country_code}
}  // namespace native0::tld
")
