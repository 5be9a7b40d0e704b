# Makes a scene's built-in resources, 20 MB of them, a hard link to the build's own when the two hold the same
# bytes (they do unless the scene's sources change them), so a hundred scenes do not hold a hundred copies.
#   cmake -DDATA=<scene's Data folder> -DSHARED=<the build's Data folder> -P ShareBuiltinResources.cmake
# Both files are only read once built: the data builder puts a new file in place by renaming it, which leaves
# a linked copy as it was.
cmake_minimum_required(VERSION 3.19)
foreach(variable DATA SHARED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ShareBuiltinResources.cmake needs -D${variable}=...")
  endif()
endforeach()
set(name "vexil default resources")
if(EXISTS "${SHARED}/${name}" AND EXISTS "${DATA}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DATA}/${name}" "${SHARED}/${name}"
                  RESULT_VARIABLE differ)
  if(differ EQUAL 0)
    file(REMOVE "${DATA}/${name}")
    file(CREATE_LINK "${SHARED}/${name}" "${DATA}/${name}" COPY_ON_ERROR)
  endif()
endif()
