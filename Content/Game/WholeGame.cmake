# The whole game, headless: the application on the game's bundle, seeded and on the virtual clock, drawn at
# 568 x 320 (half the default 1136 x 640 each way).
#   cmake -DPROGRAM=<Vexil> -DPLAYER=<VexilPlayer> -DBUNDLE=<folder> -DATLASES=<folder> -DOUT=<folder>
#         -P WholeGame.cmake
# Two runs of the hub (--seed 7 --virtual-clock --now <fixed date>) of 120 frames must give the same frames 1, 60
# and 120 to the byte and log the start-up lines in order; an empty tap on the hub must raise nothing; a run
# of "DungeonRun" alone must make its debug dungeon, and one on the profile with the last looks of the gear must
# find every tile's look; every look a major upgrade of the sword, staff and shield lists gives must be a sprite of
# the shops' atlas (ATLASES, the sheets the build drew); the headless player must start the hub as well. A run must
# end with status 0 and log no script exception, no package's error line, no text without a font, no behaviour without its script and no request by
# name for what does not exist.
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(WholeGame.cmake PROGRAM PLAYER BUNDLE ATLASES OUT)
file(MAKE_DIRECTORY ${OUT})

# One run with the arguments after name: its output in the variable named by out, its last frame in
# OUT/<name>.png, each in an application folder of its own. A name beginning with "Player" runs the headless
# player instead, which draws nothing (no screenshot).
function(run_game name out)
  if(name MATCHES "^Player")
    set(command ${PLAYER} --bundle ${BUNDLE} --seed 7 --now 2024-05-01T12:00:00Z ${ARGN})
  else()
    set(command ${PROGRAM} --bundle ${BUNDLE} --headless --seed 7 --virtual-clock --now 2024-05-01T12:00:00Z
                --screen 568x320 --screenshot ${OUT}/${name}.png ${ARGN})
  endif()
  game_run(${name} output 240 ${command})
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Each seeded run of the hub twice: the frames 1 and 60 it passes (--screenshot-at, each the picture a run of that
# many frames ends on) and the frame 120 it ends on must hash the same.
run_game(Hub-1 first --frames 120 --screenshot-at 1:${OUT}/Hub-1-1.png --screenshot-at 60:${OUT}/Hub-60-1.png)
run_game(Hub-2 second --frames 120 --screenshot-at 1:${OUT}/Hub-1-2.png --screenshot-at 60:${OUT}/Hub-60-2.png)
foreach(frames IN ITEMS 1 60)
  file(SHA256 ${OUT}/Hub-${frames}-1.png hash1)
  file(SHA256 ${OUT}/Hub-${frames}-2.png hash2)
  if(NOT hash1 STREQUAL hash2)
    message(SEND_ERROR "two seeded runs passed different frames ${frames}: ${hash1}, ${hash2}")
  endif()
endforeach()
game_expect_in_order("${first}" "output in ${OUT}/Hub-1.output" "Checking load package"
                     "Shit, no load pacakge.. better make one")
string(FIND "${first}" "dont worry mate" again)
if(again GREATER_EQUAL 0)
  message(SEND_ERROR "Hub-1: a single scene start found a load package it did not make")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/Hub-1.png ${OUT}/Hub-2.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "two seeded runs gave different last frames: ${OUT}/Hub-1.png, ${OUT}/Hub-2.png")
endif()

# A tap on an empty spot of the hub (it whooshes and sparks) raises nothing.
file(WRITE ${OUT}/EmptyTap.json "[{\"frame\": 30, \"finger\": 0, \"phase\": \"began\", \"x\": 300, \"y\": 150},
 {\"frame\": 33, \"finger\": 0, \"phase\": \"ended\", \"x\": 300, \"y\": 150}]\n")
run_game(Hub-Tap ignored --frames 60 --input ${OUT}/EmptyTap.json)

run_game(Run run --frames 30 --level DungeonRun)
game_expect_in_order("${run}" "output in ${OUT}/Run.output" "Checking load package"
                     "Shit, no load pacakge.. better make one" "GennedDungeonToken plays Clockwork Ruins")

# Late gear: "Debug_EndGallery" holds the last looks of every upgrade list (swords and staffs 7, shields 11),
# which the board's tiles wear; every look is in the atlas (game_log_clean fails on a sprite asked for by name that
# is not).
run_game(Run-EndGallery ignored --frames 60 --level DungeonRun --profile Debug_EndGallery)
# Each look on the way there: a tile shows "<kind><index>" for the highest major upgrade owned of its list.
file(READ ${ATLASES}/Shops.txt sheet)
foreach(pair IN ITEMS Weapon:Sword Staff:Staff Shield:Shield)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 list_name)
  list(GET pair 1 kind)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/Lists/${list_name}List.json upgrades)
  string(JSON count LENGTH "${upgrades}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON major GET "${upgrades}" ${i} IsMajor)
    string(JSON index GET "${upgrades}" ${i} Index)
    if(major AND NOT sheet MATCHES "\nn Tile_${kind}${index}\n")
      message(SEND_ERROR "${list_name}List.json: a major upgrade gives the look Tile_${kind}${index}, which the shops' "
                         "atlas (${ATLASES}/Shops.txt) lacks")
    endif()
  endforeach()
endforeach()

# The headless player starts the game as the application does.
run_game(Player player --frames 60)
game_expect_in_order("${player}" "output in ${OUT}/Player.output" "Checking load package"
                     "Shit, no load pacakge.. better make one")
