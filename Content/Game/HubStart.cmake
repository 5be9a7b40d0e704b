# The hub as a player first meets it: a fresh profile, headless at 280 x 175 (only the log and the save are checked;
# the taps of HubBegin.json at half their places on 560 x 350) on the virtual clock, seeded.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<HubBegin.json> -DOUT=<folder> -P HubStart.cmake
# The boat docks at the first dungeon, the title menu waits, the tap on "Begin" (frame 30) lowers the camera and
# lesson 7 starts; taps in the middle of the screen page through it. The helm (frame 700) walks the crew member
# there and opens the dungeon select with lesson 1, more taps page through that, and the start button (frame
# 1000) loads "DungeonRun" with the select's dungeon. The run ends with status 0 and logs no script exception,
# no error line, no missing tag, no text without a font and no behaviour without its script; the save the
# start writes has lessons 1 and 7 viewed.
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(HubStart.cmake PROGRAM BUNDLE INPUT OUT)
set(root ${OUT}/Begin-root)
file(MAKE_DIRECTORY ${OUT})
game_scale_touches(${INPUT} ${OUT}/Begin.json 2)
game_run(Begin output 240 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 280x175 --frames 1150 --input ${OUT}/Begin.json
         --screenshot ${OUT}/Begin.png)
string(FIND "${output}" "No dungeon token in the run scene" tokenless)
if(tokenless GREATER_EQUAL 0)
  message(SEND_ERROR "the run scene started without the dungeon select's token (output in ${OUT}/Begin.output)")
endif()
game_expect_in_order("${output}" "output in ${OUT}/Begin.output" "Raw number premod is 1"
                     "Index is 1whcih comes back as Pyramid" "loading toPyramid" "Tutorial07CantCross:Start()"
                     "Tutorial01EnterDungeon:Start()" "dont worry mate, got a load pacakge")

# The profile the start flushed to disk.
file(GLOB saves ${root}/Documents/save/*.sav)
list(LENGTH saves save_count)
if(NOT save_count EQUAL 1)
  message(SEND_ERROR "the start wrote ${save_count} saves, not one (${root}/Documents/save)")
else()
  # The save is text with a binary trailer: its readable strings.
  file(STRINGS ${saves} save REGEX "tutorialsViewed")
  string(REGEX MATCH "\"tutorialsViewed\":{[^}]*}" viewed "${save}")
  foreach(lesson 1 7)
    string(FIND "${viewed}" "\"${lesson}\":true" at)
    if(at LESS 0)
      message(SEND_ERROR "lesson ${lesson} is not recorded in the save: ${viewed}")
    endif()
  endforeach()
endif()
