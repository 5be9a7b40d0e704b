# vexil_add_test_suites(<executable> LABELS <label>... [TIMEOUT <seconds>] [ENVIRONMENT <VAR=value>...])
# Registers a Google Test executable's tests with CTest one test suite a test: "<executable>.<Suite>" runs
# `<executable> --gtest_filter=<Suite>.*` in one process. Starting a process costs more than most tests do (the
# GL tests start llvmpipe, the sanitizers map their shadow memory), and the tests of a suite share their
# fixture; one process a suite keeps each suite apart from the others. The suites are listed after each build
# of the executable (TestSuitesList.cmake); a single test still runs alone with --gtest_filter.
function(vexil_add_test_suites executable)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${executable}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${executable}_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
       "  add_test(${executable}_NOT_BUILT ${executable}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  string(REPLACE ";" "," labels "${ARG_LABELS}")
  string(REPLACE ";" "," environment "${ARG_ENVIRONMENT}")
  add_custom_command(TARGET ${executable} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${executable}> -DNAME=${executable}
                             -DOUT=${list_file} -DLABELS=${labels} -DTIMEOUT=${timeout}
                             "-DENVIRONMENT=${environment}"
                             -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
                             -P ${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake
                     BYPRODUCTS ${list_file}
                     VERBATIM)
endfunction()
