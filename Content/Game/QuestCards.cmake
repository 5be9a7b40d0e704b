# The dungeon select with two quest cards: the prepared profile "Debug_StartOfJail" headless at 1136 x 640 on the
# virtual clock, seeded, "Continue" on the title menu, the helm's sign twice (the walk, then the screen), the search
# button twice ("A Single Step", then the second objective under it); frame FRAMES, both cards on the screen below
# the dungeon's name with their icons on them, must be Reference-QuestCards.png to the byte
# (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI). The log holds the two cards added in order; no script
# exception or error line is logged. (Lesson 1's picture, Reference-Lesson01-<screen>.png, shows one card.)
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P QuestCards.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(QuestCards.cmake PROGRAM BUNDLE REFERENCE OUT)
file(MAKE_DIRECTORY ${OUT})

# The taps (frame x y: "Continue", the helm's sign twice, the search button over the empty slot, then over the
# slot below the first card; the places the play-through bot taps at this screen) and the frame compared.
set(FRAMES 1140)
set(touches "")
foreach(tap "30 568 276" "270 896 256" "570 896 257" "870 603 432" "960 603 289")
  separate_arguments(tap)
  fixture_tap(touches ${tap})
endforeach()
file(WRITE ${OUT}/QuestCards.json "[${touches}]\n")
game_run(QuestCards output 240 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 1136x640 --frames ${FRAMES} --profile Debug_StartOfJail
         --input ${OUT}/QuestCards.json --screenshot ${OUT}/QuestCards.png)
if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
  configure_file(${OUT}/QuestCards.png ${REFERENCE} COPYONLY)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/QuestCards.png ${REFERENCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "frame ${FRAMES} (${OUT}/QuestCards.png) differs from ${REFERENCE}")
endif()
