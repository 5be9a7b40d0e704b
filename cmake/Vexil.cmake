# Helpers shared by every library of the project.

set(VEXIL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(vexil_options INTERFACE)
target_compile_options(vexil_options INTERFACE ${VEXIL_WARNINGS} -mcx16)
target_include_directories(vexil_options INTERFACE ${PROJECT_SOURCE_DIR})
if(VEXIL_MALLOC_PASSTHROUGH)
  target_compile_definitions(vexil_options INTERFACE VEXIL_MALLOC_PASSTHROUGH=1)
endif()
if(VEXIL_SANITIZE STREQUAL "address")
  target_compile_options(vexil_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(vexil_options INTERFACE -fsanitize=address,undefined)
elseif(VEXIL_SANITIZE STREQUAL "thread")
  target_compile_options(vexil_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vexil_options INTERFACE -fsanitize=thread)
endif()

# vexil_add_library(<name> [DEPS ...])
# One static library per folder: every .cpp in the folder and its Internal/ sub-folder except *Tests.cpp.
function(vexil_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/Internal/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Internal/*.c)
  list(FILTER sources EXCLUDE REGEX ".*Tests\\.cpp$")
  list(FILTER sources EXCLUDE REGEX ".*/TestSupport/.*")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC vexil_options ${ARG_DEPS})
endfunction()

# vexil_add_tests(<library> <label> [DEPS ...])
# Every *Tests.cpp beside the library's code becomes one test executable <library>Tests,
# each test registered with CTest under <label>.
function(vexil_add_tests library label)
  if(NOT VEXIL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/Internal/*Tests.cpp ${CMAKE_CURRENT_SOURCE_DIR}/TestSupport/*.cpp)
  if(VEXIL_TEST_SOURCES_REGEX)
    # A sanitizer pass that only needs some tests (the thread sanitizer: the ones that run threads) builds
    # only those files, plus the shared test support.
    set(kept)
    foreach(test IN LISTS tests)
      get_filename_component(file ${test} NAME)
      if(file MATCHES "${VEXIL_TEST_SOURCES_REGEX}" OR test MATCHES "/TestSupport/")
        list(APPEND kept ${test})
      endif()
    endforeach()
    set(tests ${kept})
  endif()
  if(NOT tests)
    return()
  endif()
  list(FILTER tests EXCLUDE REGEX "^$")
  set(has_test_file OFF)
  foreach(test IN LISTS tests)
    if(test MATCHES "Tests\\.cpp$")
      set(has_test_file ON)
    endif()
  endforeach()
  if(NOT has_test_file)
    return()
  endif()
  add_executable(${library}Tests ${tests})
  # Test bodies build unoptimised with line tables only: a third of the compile time, and what they test is
  # the optimised library code they link.
  target_compile_options(${library}Tests PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)
  target_link_libraries(${library}Tests PRIVATE ${library} ${ARG_DEPS} vexil_test_support GTest::gtest GTest::gtest_main
                        GTest::gmock)
  gtest_discover_tests(${library}Tests PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
