# A whole run: the harness (Game/Run/Effects/Harness/WholeRun.cpp) plays "Pyramid" on its token in the run scene
# of the game's bundle, headless, seed 5, on the virtual clock, past the lessons, the bot's moves starting when the
# first monster engages, until the end screen has tallied the run.
#   cmake -DHARNESS=<WholeRun> -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P WholeRun.cmake
# Each run ends with status 0, logs no script exception and no error line, and its run events come in the run's
# order: the first match is a sword match and the first hit a sword's with its damage, a monster's payout and the
# currency it adds, its kill with its hits, then the run's end and its end screen. Two runs log the same lines and
# the same frame hashes (the engine's own timings aside). The end screen's picture: the run scene started alone by
# the program, a profile past the lessons ("Debug_StartSewer"), held up from its first monster on, its frame
# FRAMES (2600) against REFERENCE (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI).
cmake_minimum_required(VERSION 3.19)
foreach(variable HARNESS PROGRAM BUNDLE OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "WholeRun.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED FRAMES)
  set(FRAMES 2600)
endif()
file(MAKE_DIRECTORY ${OUT})

# The lines no run may log.
function(expect_clean name output)
  foreach(bad "[A-Za-z]*Exception[^\n]*" "[A-Za-z]+ Error: [^\n]*" "[^\n]*Font Asset[^\n]*"
          "The referenced script on this Behaviour is missing!")
    string(REGEX MATCH "${bad}" found "${output}")
    if(found)
      message(SEND_ERROR "${name} logged \"${found}\" (output in ${OUT}/${name}.output)")
    endif()
  endforeach()
endfunction()

function(run_harness name out)
  set(root ${OUT}/${name}-root)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} ${HARNESS} --bundle ${BUNDLE} --seed 5
                          --dungeon Pyramid --moves 40
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 240)
  file(WRITE ${OUT}/${name}.output "${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} ended with status ${status}; its output:\n${output}")
  endif()
  expect_clean(${name} "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_harness(Run-1 first)
run_harness(Run-2 second)

# The lines, each after the one before it.
set(from 0)
foreach(line "WholeRun: playing Pyramid" "RunEvent: NotifyAction(Sword, " "RunEvent: Mob.Hit(" "SwordTile, damage "
        "RunEvent: Mob.Payout(" "RunEvent: AddCurrency(" "RunEvent: NotifyMobKill(" "history: SwordTile "
        "RunEvent: NotifyDungeonComplete(distance " "RunEvent: EndScreen(distance " "WholeRun: end screen after")
  string(SUBSTRING "${first}" ${from} -1 rest)
  string(FIND "${rest}" "${line}" at)
  if(at LESS 0)
    message(SEND_ERROR "\"${line}\" missing after the lines before it (output in ${OUT}/Run-1.output)")
    break()
  endif()
  string(LENGTH "${line}" length)
  math(EXPR from "${from} + ${at} + ${length}")
endforeach()
# The bot's first match, made once the first monster engaged, is a sword match, and it lands first.
string(REGEX MATCH "RunEvent: NotifyAction\\([A-Za-z]+" first_match "${first}")
string(REGEX MATCH "RunEvent: Mob.Hit\\([^,]+, [A-Za-z]+" first_hit "${first}")
if(NOT first_match STREQUAL "RunEvent: NotifyAction(Sword" OR NOT first_hit MATCHES "SwordTile$")
  message(SEND_ERROR "the first match and hit are \"${first_match}\" and \"${first_hit}\", not a sword's")
endif()

# The same seed, the same run: every line but the engine's timings of the scene change.
foreach(run first second)
  string(REGEX REPLACE "[^\n]*(UnloadTime|DeleteObjects): [^\n]*" "" ${run}_events "${${run}}")
endforeach()
if(NOT first_events STREQUAL second_events)
  message(SEND_ERROR "two runs of seed 5 logged different lines or frames (${OUT}/Run-1.output, Run-2.output)")
endif()

# The end screen's picture.
if(NOT DEFINED REFERENCE)
  return()
endif()
set(root ${OUT}/EndScreen-root)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} VEXIL_GL_ERRORS=fail LP_NUM_THREADS=2
                        ${PROGRAM} --bundle ${BUNDLE} --headless --seed 5 --virtual-clock --now 2024-05-01T12:00:00Z
                        --level DungeonRun --profile Debug_StartSewer --frames ${FRAMES}
                        --screenshot ${OUT}/EndScreen.png
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 300)
file(WRITE ${OUT}/EndScreen.output "${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the end screen's run ended with status ${status}; its output:\n${output}")
endif()
expect_clean(EndScreen "${output}")
if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
  configure_file(${OUT}/EndScreen.png ${REFERENCE} COPYONLY)
  message(STATUS "wrote ${REFERENCE}")
  return()
endif()
if(NOT EXISTS ${REFERENCE})
  message(SEND_ERROR "no reference ${REFERENCE} (VEXIL_SCENE_REFERENCES=write makes it from ${OUT}/EndScreen.png)")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/EndScreen.png ${REFERENCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "the end screen (${OUT}/EndScreen.png) differs from ${REFERENCE}")
endif()
