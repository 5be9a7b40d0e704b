# A whole run: the harness (Tools/PlayThrough/Harness/WholeRun.cpp) plays "Pyramid" on its token in the run scene
# of the game's bundle, headless at 568 x 320 (half the default 1136 x 640 each way), seed 5, on the virtual clock,
# past the lessons, the bot's moves starting when the first monster engages, until the end screen has tallied the
# run.
#   cmake -DHARNESS=<WholeRun> -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P WholeRun.cmake
# Each run ends with status 0, logs no script exception and no error line, and its run events come in the run's
# order: the first match is a sword match and the first hit a sword's with its damage, a monster's payout and the
# currency it adds, its kill with its hits, then the run's end and its end screen. Two runs log the same lines and
# the same frame hashes (the engine's own timings aside). The end screen's picture: the run scene started alone by
# the program, a profile past the lessons ("Debug_StartSewer"), held up from its first monster on, its frame
# FRAMES (2600) against REFERENCE (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI), on the full
# 1136 x 640: at half of it the end screen's quest and distance lines are a few pixels high, too thin to read.
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(WholeRun.cmake HARNESS PROGRAM BUNDLE OUT)
if(NOT DEFINED FRAMES)
  set(FRAMES 2600)
endif()
file(MAKE_DIRECTORY ${OUT})

function(run_harness name out)
  game_run(${name} output 240 ${HARNESS} --bundle ${BUNDLE} --seed 5 --screen 568x320 --dungeon Pyramid --moves 40)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_harness(Run-1 first)
run_harness(Run-2 second)

# The lines, each after the one before it.
game_expect_in_order("${first}" "output in ${OUT}/Run-1.output" "WholeRun: playing Pyramid"
                     "RunEvent: NotifyAction(Sword, " "RunEvent: Mob.Hit(" "SwordTile, damage " "RunEvent: Mob.Payout("
                     "RunEvent: AddCurrency(" "RunEvent: NotifyMobKill(" "history: SwordTile "
                     "RunEvent: NotifyDungeonComplete(distance " "RunEvent: EndScreen(distance "
                     "WholeRun: end screen after")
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
game_run(EndScreen output 300 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 5 --virtual-clock
         --now 2024-05-01T12:00:00Z --level DungeonRun --profile Debug_StartSewer --frames ${FRAMES}
         --screenshot ${OUT}/EndScreen.png)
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
