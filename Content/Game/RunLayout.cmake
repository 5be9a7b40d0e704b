# Where the run screen draws its pieces: the harness (Tools/PlayThrough/Harness/RunLayout.cpp) starts the run scene
# alone on "Debug_EndGallery" (the horn's meter works), past the lessons, untouched, and after 300 frames (the
# party run in and at its place on the lane) says where the party's sprite, the board's tiles, the lane's rooms and
# the head-up display's pieces are on the screen, in pixels. At each size the game is played at (the three
# landscape ones and the board's upright one), the party stands wholly above the board's top edge and walks its
# lane: its middle lies within the lane's band. The horn's meter, the player bar and the quest panels are each
# wholly on the screen and clear of the board; in landscape below the lane, upright (where the screen's width is
# the board's) clear of the lane's band, above it or below it: the panels in a row over the lane, the bar under the
# board.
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
  game_run(Layout-${screen} output 120 ${HARNESS} --bundle ${BUNDLE} --seed 11 --screen ${screen} --frames 300
           --profile Debug_EndGallery)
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
  separate_arguments(size)
  list(GET size 0 width)
  list(GET size 1 height)
  set(pieces bar horn quests)
  list(GET board 0 board_left)
  list(GET board 1 board_bottom)
  list(GET board 2 board_right)
  foreach(piece IN LISTS pieces)
    layout_rect("${output}" ${piece} rect)
    list(GET rect 0 left)
    list(GET rect 1 bottom)
    list(GET rect 2 right)
    list(GET rect 3 top)
    if(left LESS 0 OR bottom LESS 0 OR right GREATER width OR top GREATER height)
      message(SEND_ERROR "${screen}: the ${piece} (${rect}) is not wholly on the screen")
    endif()
    if(width LESS height)
      if(top GREATER lane_bottom AND bottom LESS lane_top)
        message(SEND_ERROR "${screen}: the ${piece} (${bottom} to ${top}) crosses the lane (${lane_bottom} to ${lane_top})")
      endif()
    elseif(top GREATER lane_bottom)
      message(SEND_ERROR "${screen}: the ${piece} (up to ${top}) reaches the lane (from ${lane_bottom})")
    endif()
    if(left LESS board_right AND right GREATER board_left AND bottom LESS board_top AND top GREATER board_bottom)
      message(SEND_ERROR "${screen}: the ${piece} (${rect}) lies over the board (${board})")
    endif()
  endforeach()
endforeach()
