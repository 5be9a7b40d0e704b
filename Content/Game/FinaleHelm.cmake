# The flight asked for at the helm: "Debug_EndGallery" (docked at the tenth dungeon, its quests done) headless at
# 280 x 175 (a sixteenth of the pixels of 1120 x 700: only the log is checked) on the virtual clock, seeded, plays
# FinaleHelm.json, its taps (at their places on 560 x 350) at half the places:
# "Continue" on the title menu (frame 30), the helm (frame 420), the dungeon select's next button (frame 620),
# which opens the flight's confirmation, and its "Go" (frame 700). The pre-flight then sails the boat back through
# the scenery of all ten dungeons, the tenth to the first, by frame 4000. The run ends with status 0 and logs no
# script exception, no error line and no missing tag.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<FinaleHelm.json> -DOUT=<folder> -P FinaleHelm.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(FinaleHelm.cmake PROGRAM BUNDLE INPUT OUT)
file(MAKE_DIRECTORY ${OUT})
game_scale_touches(${INPUT} ${OUT}/Helm.json 2)
game_run(Helm output 400 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 280x175 --frames 4000 --profile Debug_EndGallery --input ${OUT}/Helm.json
         --screenshot ${OUT}/Helm.png)
# The hub's dressing at the start, then one per dungeon of the pre-flight's montage, in this order.
string(REGEX MATCHALL "loading to[^\n]*" dressed "${output}")
string(REPLACE ";" "|" dressed "${dressed}")
set(expected "loading toGallery|loading toMage Tower|loading toVault|loading toPagoda|loading toHell|loading toSewers")
string(APPEND expected "|loading toClockwork Ruins|loading toJail|loading toThicket|loading toPyramid")
if(NOT dressed STREQUAL expected)
  message(SEND_ERROR "the boat was dressed as \"${dressed}\", not \"${expected}\" (output in ${OUT}/Helm.output)")
endif()
