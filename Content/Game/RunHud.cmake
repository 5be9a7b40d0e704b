# The run screen's head-up display as a late player sees it: the run scene started alone at 1136 x 640 on the
# prepared profile "Debug_EndGallery" (the hammerhorn's quest done, so its meter works; four currencies in
# thousands), seed 3 on the virtual clock, and RunHud.json: from frame 300 a finger drags column 4 two tiles up over
# 20 frames, which lines three thoughts up in row 1. Frame 420 must be Reference-RunHud-1136x640.png to the byte
# (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI): the currencies counted on along the screen's
# foot (the thoughts the match paid among them), the horn's meter left of the board, the run's three quests right
# of it and the party walking the lane above it. The run logs no script exception, error line or missing object.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<RunHud.json> -DREFERENCE=<png> -DUPRIGHT_REFERENCE=<png>
#         -DOUT=<folder> -P RunHud.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(RunHud.cmake PROGRAM BUNDLE INPUT REFERENCE UPRIGHT_REFERENCE OUT)
file(MAKE_DIRECTORY ${OUT})

game_run(RunHud output 300 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 3 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 1136x640 --frames 420 --level DungeonRun --profile Debug_EndGallery
         --input ${INPUT} --screenshot ${OUT}/RunHud.png)
fixture_expect_picture(${OUT}/RunHud.png ${REFERENCE})
# Upright at 350 x 560, untouched, frame 420 against UPRIGHT_REFERENCE: the horn's meter in the strip between the
# board's top row and the lane, the party on the lane above it.
game_run(RunHudUpright output 300 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 3 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 350x560 --frames 420 --level DungeonRun --profile Debug_EndGallery
         --screenshot ${OUT}/RunHudUpright.png)
fixture_expect_picture(${OUT}/RunHudUpright.png ${UPRIGHT_REFERENCE})
