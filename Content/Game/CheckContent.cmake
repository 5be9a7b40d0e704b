# The check of the game's content lists as the game reads them: the application starts on the built bundle at the
# hub and at the run (headless, no frame run, in an application folder of its own) and its repository reads the
# lists and checks the hub's boats; every line it logs about them ("Repository: " ..., one per problem: unknown
# names, loot levels, doodads, monsters, boats) fails the build, and clean starts write the stamp.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> -DSTAMP=<file> -P CheckContent.cmake
cmake_minimum_required(VERSION 3.19)
foreach(variable PROGRAM BUNDLE OUT STAMP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckContent.cmake needs -D${variable}=...")
  endif()
endforeach()
file(REMOVE ${STAMP})
# Each scene that holds a repository (and its own dungeon layouts).
foreach(level IN ITEMS Overworld DungeonRun)
  set(root ${OUT}/CheckContent-root)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} LP_NUM_THREADS=2
                          ${PROGRAM} --bundle ${BUNDLE} --headless --frames 0 --level ${level}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 240)
  file(REMOVE_RECURSE ${root})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The game did not start on its data at ${level} (status ${status}):\n${output}")
  endif()
  string(REGEX MATCHALL "Repository: [^\n]*" problems "${output}")
  if(problems)
    list(JOIN problems "\n  " listed)
    message(FATAL_ERROR "The game's content has problems (read at ${level}):\n  ${listed}")
  endif()
endforeach()
file(WRITE ${STAMP} "checked\n")
