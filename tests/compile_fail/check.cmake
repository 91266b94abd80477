# cmake -DCXX=<compiler> -DSOURCE=<cases.cpp> -DINCLUDES=<dirs;...> -DCASES=<n> -P check.cmake
# Case 0 must compile; cases 1 to CASES must each fail to.
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
foreach(case RANGE 0 ${CASES})
  execute_process(COMMAND ${CXX} ${flags} -DCASE=${case} ${SOURCE}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(case EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "the well-typed case does not compile:\n${errors}")
  elseif(NOT case EQUAL 0 AND result EQUAL 0)
    message(FATAL_ERROR "case ${case} compiled, but it must be refused")
  endif()
endforeach()
message(STATUS "compile_fail: case 0 compiles, cases 1 to ${CASES} are refused")
