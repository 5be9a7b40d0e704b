# A crate bomb used: the fixture CrateBomb-Profile.json (a fresh profile past the lessons, one crate bomb saved) laid
# into a fresh application folder (SaveFixture.cmake), the run scene alone headless at 560 x 350 on the virtual
# clock, seed 3; the bomb, dealt into the bottom row, is tapped at frame 201. The bomb counts itself and the board's
# three crates ("4-> 0.120000"), turns their flashes white in turn and booms: frame 237 (against BOOM), the run
# camera's clip "CrateBoomAnimation" whites the whole view out over the four white tiles; then the crates go, one of
# them yields a special, and frame 301 (against SPARKLES) shows its sparkles (the registry's CrateItemParticles)
# about it, the special glowing as it trembles. VEXIL_SCENE_REFERENCES=write writes the pictures instead, outside
# CI.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DBOOM=<png> -DSPARKLES=<png> -DOUT=<folder> -P CrateBomb.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(CrateBomb.cmake PROGRAM BUNDLE BOOM SPARKLES OUT)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})

set(FIXTURE_SCREEN 560x350)
set(FIXTURE_LEVEL DungeonRun)
set(touches "")
fixture_tap(touches 201 212 68)
file(WRITE ${OUT}/Bomb.json "[${touches}]\n")
fixture_run(CrateBomb-Profile.json 3 237 ${OUT}/Bomb.json Boom)
fixture_run(CrateBomb-Profile.json 3 301 ${OUT}/Bomb.json Sparkles)
game_expect_in_order("${Sparkles_output}" "output in ${OUT}/Sparkles.output" "Its a bomb tile, bugging in"
                     "NotifyItemUsed CrateBomb" "4-> 0.120000")
fixture_expect_picture(${OUT}/Boom.png ${BOOM})
fixture_expect_picture(${OUT}/Sparkles.png ${SPARKLES})
