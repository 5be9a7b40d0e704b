# Writes the CTest file of a Google Test executable's suites (vexil_add_test_suites, cmake/TestSuites.cmake):
#   cmake -DEXECUTABLE=<file> -DNAME=<executable> -DOUT=<file> -DLABELS=<a,b> [-DTIMEOUT=<s>] [-DENVIRONMENT=<A=1,B=2>]
#         -DWORKING_DIRECTORY=<folder> -P TestSuitesList.cmake
# A suite whose tests are all disabled (or a disabled suite) is left out; an executable that cannot list its
# tests fails the build.
cmake_minimum_required(VERSION 3.19)
execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests WORKING_DIRECTORY ${WORKING_DIRECTORY}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} could not list its tests (status ${status}):\n${listing}${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "," ";" labels "${LABELS}")
string(REPLACE "," ";" environment "${ENVIRONMENT}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  ([^ ]+)" AND suite AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite IN_LIST suites)
      list(APPEND suites ${suite})
    endif()
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${NAME} lists no test")
endif()
set(script "")
foreach(suite IN LISTS suites)
  set(name "${NAME}.${suite}")
  string(APPEND script "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
                       " LABELS [==[${labels}]==]")
  if(TIMEOUT)
    string(APPEND script " TIMEOUT ${TIMEOUT}")
  endif()
  if(environment)
    string(APPEND script " ENVIRONMENT [==[${environment}]==]")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE ${OUT} "${script}")
