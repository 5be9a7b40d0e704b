# Batched builds (the sanitizer presets and CI set CMake's CMAKE_UNITY_BUILD): each target's files compile in
# batches of CMAKE_UNITY_BUILD_BATCH_SIZE, one translation unit per batch. A file whose file-local names (an
# anonymous namespace's or static helpers, a file-scope using-declaration) clash with another file's of its target
# compiles on its own instead: it is listed here, relative to the source root. A new clash shows as a redefinition
# or an ambiguous name in a batch's compile (CMake writes each batch as a generated file in the target's build
# folder); list the later file (or give its helper a name of its own). A test file keeps its helpers, its
# using-directives and its tests in a namespace named after the file (FileTests.cpp: FileTestsFile), out of its
# neighbours' way; one that must also declare at file scope (a script class's record) lists itself if it clashes.
# A batch is also one member of its static library: a program that uses one of its files links all of them, with
# their static registrations. A file whose registrations must stay out of the programs that do not use it is
# listed at the top, with its reason.

set(VEXIL_UNBATCHED_FILES
  # Its script class calls an internal call only the Objects tests register: linked into the Platform tests by a
  # batch neighbour, the player's start-up would report the call as unregistered.
  Runtime/Objects/TestSupport/BridgeTestScripts.cpp
  # It records a script class without the definition of a class its field names (a static_assert checks that),
  # which the test files of its program define.
  Platform/Transil/TestSupport/DeclaredShip.cpp
  # Library files whose file-local names (an anonymous namespace's) meet another file's of their library.
  Runtime/Objects/TransformWorldSpace.cpp
  Runtime/Transil/TransilBehaviourMessages.cpp
  # The LZMA SDK's headers define integer names (UInt64) the engine defines too: the decoder, the only engine file
  # that sees them, and the benchmarks' baseline that calls the system's LZMA library.
  Runtime/Persistence/Internal/LzmaDecoder.cpp
  Benchmarks/Serialization/LzmaOneCallBaseline.cpp
  # Its candidate-to-baseline ratio (a script call through its thunk against a direct virtual call) comes out
  # otherwise when its calls compile beside its neighbours' code: 2.7x alone, 3.2x to 3.5x in a batch.
  Benchmarks/PlatformTransil/TransilBenchmarks.cpp
)

# Marks the listed files of every target of the project as compiled on their own, out of the batches.
function(vexil_keep_out_of_batches)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(excluded)
  set(excluded_folders)
  set(excluded_patterns)
  foreach(file IN LISTS VEXIL_UNBATCHED_FILES)
    if(file MATCHES "\\*")
      string(REPLACE "." "\\." pattern "${PROJECT_SOURCE_DIR}/${file}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      list(APPEND excluded_patterns "^${pattern}$")
    elseif(file MATCHES "/$")
      list(APPEND excluded_folders ${PROJECT_SOURCE_DIR}/${file})
    else()
      list(APPEND excluded ${PROJECT_SOURCE_DIR}/${file})
    endif()
  endforeach()
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE ${source})
          set(source ${folder}/${source})
        endif()
        cmake_path(NORMAL_PATH source)
        set(alone FALSE)
        if(source IN_LIST excluded)
          set(alone TRUE)
        endif()
        foreach(pattern IN LISTS excluded_patterns)
          if(source MATCHES "${pattern}")
            set(alone TRUE)
          endif()
        endforeach()
        foreach(excluded_folder IN LISTS excluded_folders)
          string(FIND "${source}" "${excluded_folder}" at)
          if(at EQUAL 0)
            set(alone TRUE)
          endif()
        endforeach()
        if(alone)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
