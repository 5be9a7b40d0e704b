# The board's drag and notices: the run scene started alone, upright at 350 x 560, seed 11, the profile
# "Debug_StartSewer" (past the lessons), and the touch script INPUT: from frame 130 a finger drags the second row
# from the top two tiles to the left, which lines up two matches of three at once (a column of staffs and one of
# keys), and from frame 200 it drags the third row from the bottom three tiles to the right, which makes four keys
# in a column.
#   cmake -DHARNESS=<BoardDrag> -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<BoardNotices.json>
#         -DDRAG=<png> -DNOTICES=<png> -DOUT=<folder> -P BoardNotices.cmake
# The board's harness (BoardDrag.cmake) on the same seed and touches reports the two matches (it deals the same
# board). Frame 140 (against DRAG): the row half way, the copy of its last tile (the slider's buffer) showing at the
# left edge where the row wraps. Frame 250 (against NOTICES): the double match's notice, "Double" / "Match", and
# the long run's, "4 in a row!" / "Double Unlock", both still up. VEXIL_SCENE_REFERENCES=write writes the pictures
# instead, outside CI.
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(BoardNotices.cmake HARNESS PROGRAM BUNDLE INPUT DRAG NOTICES OUT)
file(MAKE_DIRECTORY ${OUT})

game_run(Drags output 120 ${HARNESS} --bundle ${BUNDLE} --seed 11 --screen 350x560 --frames 260 --input ${INPUT})
game_expect_in_order("${output}" "output in ${OUT}/Drags.output" "NotifyTileMatched(2 matches, 6 tiles, chain 1)"
                     "NotifyTileMatched(1 matches, 4 tiles, chain 1)")

foreach(shot DRAG NOTICES)
  if(shot STREQUAL "DRAG")
    set(frames 140)
  else()
    set(frames 250)
  endif()
  set(reference ${${shot}})
  get_filename_component(picture ${reference} NAME)
  game_run(Frame${frames} output 300 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 11 --virtual-clock
           --now 2024-05-01T12:00:00Z --level DungeonRun --profile Debug_StartSewer --screen 350x560
           --frames ${frames} --input ${INPUT} --screenshot ${OUT}/${picture})
  if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
    configure_file(${OUT}/${picture} ${reference} COPYONLY)
    message(STATUS "wrote ${reference}")
  elseif(NOT EXISTS ${reference})
    message(SEND_ERROR "no reference ${reference} (VEXIL_SCENE_REFERENCES=write makes it from ${OUT}/${picture})")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${picture} ${reference} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(SEND_ERROR "frame ${frames} (${OUT}/${picture}) differs from ${reference}")
    endif()
  endif()
endforeach()
