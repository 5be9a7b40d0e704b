# Runs the headless player twice on one application folder (VEXIL_ROOT): FRAMES frames, then RESTORE_FRAMES.
# The lines beginning with PREFIX are each run's record (Run-1.log, Run-2.log in OUT). The first run must say
# "run: moving", the second "run: restoring", and every line after that first one must be the same in both.
# The file SAVED (relative to the folder) must equal GOLDEN byte for byte after each run, and neither run may log
# a save-file error.
#   cmake -DPROGRAM=<VexilPlayer> -DBUNDLE=<folder> -DOUT=<folder> -DFRAMES=n -DRESTORE_FRAMES=n -DPREFIX=<text>
#         -DSAVED=<path in the folder> -DGOLDEN=<file> -P RunTwice.cmake
# VEXIL_SCENE_REFERENCES=write (developers only, ignored under CI) copies the first run's file over GOLDEN.
cmake_minimum_required(VERSION 3.19)
foreach(variable PROGRAM BUNDLE OUT FRAMES RESTORE_FRAMES PREFIX SAVED GOLDEN)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunTwice.cmake needs -D${variable}=...")
  endif()
endforeach()

set(root ${OUT}/root)
file(REMOVE_RECURSE ${root})
set(failed OFF)

# One run: its record (the prefixed lines without the prefix) in the variable named by out.
function(run_player run frames out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} ${PROGRAM} --bundle ${BUNDLE} --frames ${frames}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 120)
  file(WRITE ${OUT}/Run-${run}.output "${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} (${frames} frames) ended with status ${status}; its output:\n${output}")
  endif()
  # The library logs its refusals with this beginning (a missing start-up prefab as well): a clean run has none.
  string(FIND "${output}" "Coffer Error" refusal)
  if(refusal GREATER_EQUAL 0)
    message(SEND_ERROR "run ${run} logged a save-file error (output in ${OUT}/Run-${run}.output)")
  endif()
  string(REPLACE "\r" "" output "${output}")
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(record)
  string(LENGTH "${PREFIX}" prefix_length)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${PREFIX}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR start "${at} + ${prefix_length}")
      string(SUBSTRING "${line}" ${start} -1 kept)
      # A command-line -D value loses its trailing blanks: the prefix may have lost its space.
      string(STRIP "${kept}" kept)
      list(APPEND record "${kept}")
    endif()
  endforeach()
  string(REPLACE ";" "\n" text "${record}")
  file(WRITE ${OUT}/Run-${run}.log "${text}\n")
  set(${out} "${record}" PARENT_SCOPE)
endfunction()

function(check_saved run)
  set(saved ${root}/${SAVED})
  if(NOT EXISTS ${saved})
    message(SEND_ERROR "run ${run} left no file ${SAVED}")
    return()
  endif()
  file(COPY_FILE ${saved} ${OUT}/Saved-${run}.sav)
  if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND "$ENV{CI}" STREQUAL "" AND run EQUAL 1)
    file(COPY_FILE ${saved} ${GOLDEN})
    message(STATUS "wrote ${GOLDEN} from the first run: read it before committing it")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${saved} ${GOLDEN} RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(SEND_ERROR "after run ${run} ${SAVED} differs from ${GOLDEN} (kept as ${OUT}/Saved-${run}.sav)")
  endif()
endfunction()

run_player(1 ${FRAMES} first)
check_saved(1)
run_player(2 ${RESTORE_FRAMES} second)
check_saved(2)

list(POP_FRONT first first_mode)
list(POP_FRONT second second_mode)
if(NOT first_mode STREQUAL "run: moving" OR NOT second_mode STREQUAL "run: restoring")
  message(FATAL_ERROR "the runs began with \"${first_mode}\" and \"${second_mode}\" where \"run: moving\" and "
                      "\"run: restoring\" were expected (records in ${OUT}/Run-1.log and Run-2.log)")
endif()
list(POP_FRONT first first_when)
list(POP_FRONT second second_when)
if(NOT first STREQUAL second OR first STREQUAL "")
  message(FATAL_ERROR "the places differ (or none were logged):\n  saved:    ${first}\n  restored: ${second}")
endif()
message(STATUS "${first_when}, restored the same: ${first}")
