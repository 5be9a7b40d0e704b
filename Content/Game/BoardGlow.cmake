# The tiles' flashes on the board: the run scene started alone, upright at 350 x 560, seed 11, the profile
# "Debug_StartSewer" (past the lessons), and the first drag of BoardNotices.json (from frame 130 the second row from
# the top dragged two tiles to the left, which lines up a column of three staffs and one of three keys).
# Frame 150 (against GLOW): the finger still down, the dragged row still gliding into its cells, the six tiles of
# the two matches glow through their flashes (the match preview's amount, grown as they settle) and no other tile
# does. Frame 160 (against WHITE): the finger up, the staffs' flashes fully white while they die and the keys,
# handed on a few frames later, still glowing, the double match's notice over them. VEXIL_SCENE_REFERENCES=write writes the pictures instead, outside CI.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<BoardNotices.json> -DGLOW=<png> -DWHITE=<png> -DOUT=<folder>
#         -P BoardGlow.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(BoardGlow.cmake PROGRAM BUNDLE INPUT GLOW WHITE OUT)
file(MAKE_DIRECTORY ${OUT})

foreach(shot GLOW WHITE)
  if(shot STREQUAL "GLOW")
    set(frames 150)
  else()
    set(frames 160)
  endif()
  game_run(Glow${frames} output 300 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 11 --virtual-clock
           --now 2024-05-01T12:00:00Z --level DungeonRun --profile Debug_StartSewer --screen 350x560
           --frames ${frames} --input ${INPUT} --screenshot ${OUT}/Glow${frames}.png)
  fixture_expect_picture(${OUT}/Glow${frames}.png ${${shot}})
endforeach()
game_expect_in_order("${output}" "output in ${OUT}/Glow160.output" "NotifyTileMatched(2 matches, 6 tiles, chain 1)")
