# Helpers shared by every library of the project.

set(VEXIL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(vexil_options INTERFACE)
target_compile_options(vexil_options INTERFACE ${VEXIL_WARNINGS} -mcx16)
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ takes a batched file for a header: a type of an anonymous namespace would warn as one.
  target_compile_options(vexil_options INTERFACE -Wno-subobject-linkage)
endif()
target_include_directories(vexil_options INTERFACE ${PROJECT_SOURCE_DIR})
if(VEXIL_MALLOC_PASSTHROUGH)
  target_compile_definitions(vexil_options INTERFACE VEXIL_MALLOC_PASSTHROUGH=1)
endif()
if(VEXIL_VALIDATE)
  target_compile_definitions(vexil_options INTERFACE VEXIL_VALIDATE=1)
endif()
if(VEXIL_SIMD_SCALAR)
  target_compile_definitions(vexil_options INTERFACE VEXIL_SIMD_SCALAR=1)
endif()
if(VEXIL_WERROR)
  target_compile_options(vexil_options INTERFACE -Werror)
endif()
if(VEXIL_SANITIZE STREQUAL "address")
  target_compile_options(vexil_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(vexil_options INTERFACE -fsanitize=address,undefined)
  if(VEXIL_BUILD_FUZZERS)
    # clang 14's coverage instrumentation cannot place the function sanitizer's prologue data of a split
    # coroutine ("Cannot represent a difference across sections"): a build with the fuzz targets (build/fuzz, the
    # asan preset) goes without that check.
    target_compile_options(vexil_options INTERFACE -fno-sanitize=function)
  endif()
elseif(VEXIL_SANITIZE STREQUAL "thread")
  target_compile_options(vexil_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vexil_options INTERFACE -fsanitize=thread)
endif()

if(VEXIL_BUILD_FUZZERS AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VEXIL_BUILD_FUZZERS needs clang")
endif()

# vexil_fuzz_target(<target>)
# Makes the program <target> a libFuzzer target and adds it to the targets that "Fuzzers" builds. Its libraries
# get coverage instrumentation from the build's flags: -fsanitize=fuzzer-no-link in the fuzz build of
# Tools/RunFuzzer.sh (edges and comparisons, for long runs); only the edge counters in the asan preset, whose tests
# run in the same build and would run far slower with every comparison traced. Each target names its executable and seeds in Tools/RunFuzzer.sh.
function(vexil_fuzz_target target)
  target_link_libraries(${target} PRIVATE vexil_options)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_property(GLOBAL APPEND PROPERTY VEXIL_FUZZERS ${target})
endfunction()

# Programs link with lld where it is installed (Tools/InstallDependencies.sh installs it): a sanitizer build's test
# program links in a fifth of the time GNU ld takes (RenderingTests under ASan: 1.7 s against 7.6 s).
find_program(VEXIL_LLD ld.lld)
if(VEXIL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A sanitizer build holds some fifty programs of several hundred megabytes each (a full build filled 18 GB of a
# small disk): without position-independent code they carry no dynamic relocations, and their line tables are
# stored compressed (the player under AddressSanitizer: 650 MB to 440 MB, and it links faster).
if(VEXIL_SANITIZE)
  add_link_options(-no-pie LINKER:--compress-debug-sections=zlib)
endif()

# Static libraries are thin archives: they name their object files rather than hold a second copy of them (a
# build's archives would otherwise take as much room again as its objects). They are only linked inside the build.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# $<LINK_LIBRARY:vexil_as_needed,libs...>: shared libraries a program records as needed only when its code
# calls into them (set here, as a link feature is looked up in the folder of each program that links).
set(CMAKE_LINK_LIBRARY_USING_vexil_as_needed "LINKER:--push-state,--as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_vexil_as_needed_SUPPORTED TRUE)

# The options of test bodies (vexil_add_tests, the test support): unoptimised, a third of the compile time, as what
# they test is the optimised library code they link; with line tables only where the build keeps debug information
# (a build without it, as CI's quick build, compiles them without: a tenth of their compile time).
set(VEXIL_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)
if(CMAKE_CXX_FLAGS_RELWITHDEBINFO MATCHES "(^| )-g")
  list(APPEND VEXIL_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# vexil_test_precompiled_headers(<target>)
# The test framework's headers are half of every test file's compile time: with clang (the sanitizer builds and
# CI's default build) they, the standard headers the tests use most and the test support every test executable
# links (the log capture, on Foundation) are parsed once, into one precompiled header that every test target
# built as a static library or a program reuses (a target's own definitions and include folders come on top;
# they do not reach these headers); a shared test library, compiled position-independent, makes its own. g++'s
# precompiled header is so large that loading it costs more than the parse it saves when several compiles run at
# once; the default (g++) build also stays without it, so that there a file that forgets an include still fails
# to compile.
set(VEXIL_TEST_PRECOMPILED_HEADERS
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <atomic> <cmath> <cstring> <filesystem> <fstream> <functional>
    <memory> <mutex> <string> <thread> <vector> ${PROJECT_SOURCE_DIR}/TestSupport/LogCapture.h
    ${PROJECT_SOURCE_DIR}/Runtime/Foundation/LogAssert.h ${PROJECT_SOURCE_DIR}/Runtime/Foundation/SeamTable.h)
function(vexil_test_precompiled_headers target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_precompile_headers(${target} PRIVATE ${VEXIL_TEST_PRECOMPILED_HEADERS})
    return()
  endif()
  if(NOT TARGET vexil_test_headers)
    # Compiled as the test bodies are (vexil_add_tests): the optimisation level is part of what a precompiled
    # header must share with its users.
    file(WRITE ${PROJECT_BINARY_DIR}/vexil_test_headers.cpp "// The test targets' shared precompiled header.\n")
    add_library(vexil_test_headers OBJECT ${PROJECT_BINARY_DIR}/vexil_test_headers.cpp)
    target_compile_options(vexil_test_headers PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS})
    target_link_libraries(vexil_test_headers PRIVATE vexil_options GTest::gtest GTest::gmock)
    target_precompile_headers(vexil_test_headers PRIVATE ${VEXIL_TEST_PRECOMPILED_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM vexil_test_headers)
endfunction()

# vexil_share_precompiled_headers()
# The standard headers nearly every file of the engine includes are a sixth of a library batch's compile time: in
# batched clang builds (the sanitizer presets, CI's default build) they are parsed once, into one precompiled
# header that every library, program and benchmark compiled with the libraries' flags reuses. A target with an
# optimisation level of its own (Foundation in the sanitizer builds) makes its own from the same headers; the
# test targets keep theirs (vexil_test_precompiled_headers), the fuzz targets (flags of their own) go without.
# Builds without batches go without it, so that a file that forgets an include still fails there, and so do g++
# builds (see the tests' header). Called once every target is made (top-level CMakeLists.txt): new libraries and
# programs take it up by themselves.
set(VEXIL_LIBRARY_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits>
    <map> <memory> <mutex> <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>)
function(vexil_share_precompiled_headers)
  if(NOT CMAKE_UNITY_BUILD OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(headers)
  foreach(header IN LISTS VEXIL_LIBRARY_PRECOMPILED_HEADERS)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  get_property(fuzzers GLOBAL PROPERTY VEXIL_FUZZERS)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target IN_LIST fuzzers)
        continue()
      endif()
      get_target_property(own ${target} PRECOMPILE_HEADERS)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      get_target_property(sources ${target} SOURCES)
      if(own OR reused OR NOT sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
        continue()
      endif()
      get_target_property(options ${target} COMPILE_OPTIONS)
      if(options MATCHES "RelWithDebInfo>:-O0>")
        # A test program made without vexil_add_tests: the tests' header.
        vexil_test_precompiled_headers(${target})
      elseif(options MATCHES "-O")
        target_precompile_headers(${target} PRIVATE ${headers})
      else()
        if(NOT TARGET vexil_library_headers)
          file(WRITE ${PROJECT_BINARY_DIR}/vexil_library_headers.cpp "// The libraries' shared precompiled header.\n")
          add_library(vexil_library_headers OBJECT ${PROJECT_BINARY_DIR}/vexil_library_headers.cpp)
          target_link_libraries(vexil_library_headers PRIVATE vexil_options)
          target_precompile_headers(vexil_library_headers PRIVATE ${headers})
        endif()
        target_precompile_headers(${target} REUSE_FROM vexil_library_headers)
      endif()
    endforeach()
  endwhile()
endfunction()

# The sanitizer presets compile at -O0: the instrumented code compiles in half the time of -O1, and the tests run
# within a third more. The memory and thread primitives the stress tests drive through millions of operations
# (a million items through the command stream, the allocators' thread tests) take ten times as long unoptimised:
# their library keeps -O1.
set(VEXIL_SANITIZER_OPTIMISED_LIBRARIES Foundation)

# vexil_add_library(<name> [DEPS ...] [USES ...] [FOLDERS ...])
# One static library per folder: every .cpp in the folder and its Internal/ sub-folder except *Tests.cpp.
# FOLDERS spreads one library over several folders (each with its Internal/); the default is the current one.
# USES names libraries whose headers the library includes but does not link: script-layer libraries that every
# program links whole on its own (ProgramScripts, top-level CMakeLists.txt), where a program may link an archive
# once only. They are built first and count as links in the layer table (cmake/Layers.cmake); the programs and
# the tests link them.
function(vexil_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;USES;FOLDERS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c ${folder}/Internal/*.cpp ${folder}/Internal/*.c)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*Tests\\.cpp$")
  list(FILTER sources EXCLUDE REGEX ".*/TestSupport/.*")
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC vexil_options ${ARG_DEPS})
  if(ARG_USES)
    add_dependencies(${name} ${ARG_USES})
  endif()
  if(VEXIL_SANITIZE AND name IN_LIST VEXIL_SANITIZER_OPTIMISED_LIBRARIES)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
  endif()
  # The library's folder and those its code is in, for the layer table (cmake/Layers.cmake).
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(code_folders)
  foreach(code_folder IN LISTS ARG_FOLDERS)
    file(RELATIVE_PATH code_folder ${PROJECT_SOURCE_DIR} ${code_folder})
    list(APPEND code_folders ${code_folder})
  endforeach()
  set_target_properties(${name} PROPERTIES VEXIL_FOLDER ${folder} VEXIL_CODE_FOLDERS "${code_folders}"
                                           VEXIL_USES "${ARG_USES}")
  set_property(GLOBAL APPEND PROPERTY VEXIL_LIBRARIES ${name})
endfunction()

# vexil_add_test_support(<library> [FOLDER <folder>] [DEPS ...])
# The folder's (FOLDER, default this one) TestSupport/*.cpp as one static library <library>TestSupport, for test support that the tests of
# other folders use too: they link it, and the folder's own tests (vexil_add_tests, called after this) link it
# instead of compiling the files. Built as the tests are.
function(vexil_add_test_support library)
  if(NOT VEXIL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/TestSupport/*.cpp)
  add_library(${library}TestSupport STATIC ${sources})
  target_compile_options(${library}TestSupport PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS})
  vexil_test_precompiled_headers(${library}TestSupport)
  target_link_libraries(${library}TestSupport PUBLIC ${library} ${ARG_DEPS} vexil_test_support GTest::gtest
                        GTest::gmock)
endfunction()

# vexil_add_tests(<library> <label> [EXECUTABLE <name>] [DEPS ...] [FOLDERS ...])
# Every *Tests.cpp beside the library's code (and TestSupport/*.cpp, unless they form <library>TestSupport)
# becomes one test executable <library>Tests (or EXECUTABLE: a library whose folders test apart, one
# executable and label each), each test registered with CTest under <label>. FOLDERS as for vexil_add_library.
function(vexil_add_tests library label)
  if(NOT VEXIL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "EXECUTABLE" "DEPS;FOLDERS" ${ARGN})
  set(executable ${library}Tests)
  if(ARG_EXECUTABLE)
    set(executable ${ARG_EXECUTABLE})
  endif()
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(support_library)
  if(TARGET ${library}TestSupport)
    set(support_library ${library}TestSupport)
  endif()
  set(tests)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*Tests.cpp ${folder}/Internal/*Tests.cpp)
    list(APPEND tests ${found})
    if(NOT support_library)
      file(GLOB found CONFIGURE_DEPENDS ${folder}/TestSupport/*.cpp)
      list(APPEND tests ${found})
    endif()
  endforeach()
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
  # Every test executable stops on the script runtime's start-up check faults (TestSupport/StartupChecks.cpp),
  # compiled once for all of them.
  if(NOT TARGET vexil_startup_checks)
    add_library(vexil_startup_checks OBJECT ${PROJECT_SOURCE_DIR}/TestSupport/StartupChecks.cpp)
    # It comes first in every test program's link: its copy of the compiler's helper that calls terminate from a
    # noexcept function is the one kept, and only with line tables does that helper carry unwind information, which
    # an uncaught exception's logged stack (ShellTests.UncaughtExceptionHandler) needs to reach the frames beyond.
    target_compile_options(vexil_startup_checks PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS} $<$<CONFIG:RelWithDebInfo>:-g1>)
    target_link_libraries(vexil_startup_checks PRIVATE vexil_options GTest::gtest)
  endif()
  add_executable(${executable} ${tests} $<TARGET_OBJECTS:vexil_startup_checks>)
  target_compile_options(${executable} PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS})
  vexil_test_precompiled_headers(${executable})
  target_link_libraries(${executable} PRIVATE ${library} ${ARG_DEPS} ${support_library} vexil_test_support GTest::gtest
                        GTest::gtest_main GTest::gmock)
  vexil_add_test_suites(${executable} LABELS ${label})
endfunction()

# The C++ blocks of a README (fenced "```cpp"), in order, as one source of the target: each README's examples
# build as they stand. Written at configure time; editing the README configures again.
function(vexil_add_readme_examples target readme)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)
  # List separators and brackets would split or join the blocks: stand-ins until the blocks are written.
  string(REPLACE ";" "@VEXIL_SEMICOLON@" text "${text}")
  string(REPLACE "[" "@VEXIL_OPEN@" text "${text}")
  string(REPLACE "]" "@VEXIL_CLOSE@" text "${text}")
  string(REGEX MATCHALL "```cpp\n([^`]|`[^`]|``[^`])*\n```" blocks "${text}")
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${readme})
  set(source "// Generated from ${name}: its C++ examples, in order.\n")
  set(index 0)
  foreach(block IN LISTS blocks)
    math(EXPR index "${index} + 1")
    string(REGEX REPLACE "^```cpp\n" "" block "${block}")
    string(REGEX REPLACE "\n```$" "\n" block "${block}")
    string(REPLACE "@VEXIL_SEMICOLON@" ";" block "${block}")
    string(REPLACE "@VEXIL_OPEN@" "[" block "${block}")
    string(REPLACE "@VEXIL_CLOSE@" "]" block "${block}")
    string(APPEND source "\n// ---- example ${index}\n${block}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${name}" stem)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}_Examples.cpp)
  file(CONFIGURE OUTPUT ${output} CONTENT "${source}" @ONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()
