# A voyage from the first dock to the second: the fixture Voyage-Profile.json (docked at the Pyramid with its five
# quests done, every lesson viewed) laid into a fresh application folder (SaveFixture.cmake), the hub headless at
# 560 x 350 (a quarter of the pixels: the taps at half the places) on the virtual clock with --seed 9, with the
# touches written here: "Continue" (frame 30), the helm (350, once the camera is down; the crew member walks the
# route), the dungeon select's next button (470), which starts the voyage, and the map after its last bead
# (MAP_TAP). The log holds the route to the helm, "Current dock updated to 2", the voyage's steps (rowed out, the
# hub dressed for the Thicket, the map touched, rowed in, the anchor down) and no script exception, error line or
# missing tag; the save holds dock 2 and the Pyramid's time locked ("LockedTimes":{"1":true}). Frame MAP_FRAME (the
# map, its beads lit) must be Reference-VoyageMap.png and the last frame (the boat docked at the Thicket)
# Reference-VoyageDock.png, to the byte (VEXIL_SCENE_REFERENCES=write writes them instead, outside CI); a second
# run to the dock gives the same frame and save.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> [-DMAP_FRAME=<n>] [-DMAP_TAP=<n>] [-DFRAMES=<n>]
#         -P Voyage.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(Voyage.cmake PROGRAM BUNDLE OUT)
if(NOT DEFINED MAP_FRAME)
  set(MAP_FRAME 1190)
endif()
if(NOT DEFINED MAP_TAP)
  set(MAP_TAP 1200)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 1650)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})

set(FIXTURE_SCREEN 560x350)
set(touches "")
fixture_tap(touches 30 280 151)
fixture_tap(touches 350 460 148)
fixture_tap(touches 470 476 280)
fixture_tap(touches ${MAP_TAP} 280 175)
file(WRITE ${OUT}/Voyage.json "[${touches}]\n")

# The dock's frame twice, the map's on the way (the map tapped after it).
set(FIXTURE_SHOT_AT ${MAP_FRAME})
fixture_run(Voyage-Profile.json 9 ${FRAMES} ${OUT}/Voyage.json first second)
game_expect_in_order("${first_output}" "output in ${OUT}/first.output" "loading toPyramid" "Route: " "Helm\n"
                     "Current dock updated to 2" "Voyage: anchor up at Pyramid" "Voyage: rowed out in "
                     "loading toThicket" "Voyage: the map touched" "Voyage: rowed in to Thicket in "
                     "Voyage: anchor down at Thicket")

file(STRINGS ${first_save} save REGEX "CurrentlyDockedAt")
string(REGEX MATCH "\"CurrentlyDockedAt\":[0-9]+" dock "${save}")
string(REGEX MATCH "\"LockedTimes\":{[^}]*}" locked "${save}")
if(NOT dock STREQUAL "\"CurrentlyDockedAt\":2" OR NOT locked STREQUAL "\"LockedTimes\":{\"1\":true}")
  message(SEND_ERROR "the save holds ${dock} and ${locked}, not dock 2 with the first dock's time locked")
endif()
if(NOT first_frame STREQUAL second_frame OR NOT first_save_hash STREQUAL second_save_hash)
  message(SEND_ERROR "two runs differ (${OUT})")
endif()
fixture_expect_picture(${OUT}/first-at-${MAP_FRAME}.png ${CMAKE_CURRENT_LIST_DIR}/Reference-VoyageMap.png)
fixture_expect_picture(${OUT}/first.png ${CMAKE_CURRENT_LIST_DIR}/Reference-VoyageDock.png)
