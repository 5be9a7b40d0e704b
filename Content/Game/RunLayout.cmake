# Where the run screen draws the party: the harness (Tools/PlayThrough/Harness/RunLayout.cpp) starts the run scene
# alone, past the lessons, untouched, and after 300 frames (the party run in and at its place on the lane) says
# where the party's sprite, the board's tiles and the lane's rooms are on the screen, in pixels. At each size the
# game is played at (the three landscape ones and the board's upright one), the party stands wholly above the
# board's top edge and walks its lane: its middle lies within the lane's band.
#   cmake -DHARNESS=<RunLayout> -DBUNDLE=<folder> -DOUT=<folder> -P RunLayout.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(RunLayout.cmake HARNESS BUNDLE OUT)
file(MAKE_DIRECTORY ${OUT})

# The rectangle the harness printed for `what` (left bottom right top) into the variable out; fails without one.
function(layout_rect output what out)
  string(REGEX MATCH "RunLayout: ${what} (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)" found "${output}")
  if(NOT found)
    message(FATAL_ERROR "the harness said nothing of the ${what}:\n${output}")
  endif()
  set(${out} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} PARENT_SCOPE)
endfunction()

foreach(screen 1136x640 1120x700 560x350 350x560)
  game_run(Layout-${screen} output 120 ${HARNESS} --bundle ${BUNDLE} --seed 11 --screen ${screen} --frames 300)
  string(REPLACE "x" " " size "${screen}")
  if(NOT output MATCHES "RunLayout: screen ${size}\n")
    message(SEND_ERROR "${screen}: the run was not drawn at that size:\n${output}")
  endif()
  layout_rect("${output}" party party)
  layout_rect("${output}" board board)
  layout_rect("${output}" lane lane)
  list(GET party 1 party_bottom)
  list(GET party 3 party_top)
  list(GET board 3 board_top)
  list(GET lane 1 lane_bottom)
  list(GET lane 3 lane_top)
  math(EXPR party_middle "(${party_bottom} + ${party_top}) / 2")
  if(party_bottom LESS board_top)
    message(SEND_ERROR "${screen}: the party (from ${party_bottom} up) stands over the board (up to ${board_top})")
  endif()
  if(party_middle LESS lane_bottom OR party_middle GREATER lane_top)
    message(SEND_ERROR
            "${screen}: the party's middle (${party_middle}) is off the lane (${lane_bottom} to ${lane_top})")
  endif()
endforeach()
