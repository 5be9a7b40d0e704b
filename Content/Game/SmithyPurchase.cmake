# A purchase at the smithy: the fixture SmithyPurchase-Profile.json (500 gold, docked at the Jail, no upgrades)
# laid into a fresh application folder (SaveFixture.cmake), the hub headless at 560 x 350 (a quarter of the pixels
# of 1120 x 700, the taps at half the places) on the virtual clock, seeded, with the touches written here:
# "Continue" (frame 30), the smithy's sign (420), the first tile of the opened shop (640), "Upgrade" (700), the tile
# every four frames from 760 to 1240 until the bar is full, and "Back" (1400). Frame 1500, the shop again after the grant, must be Reference-HubSmithyPurchase.png to the byte
# (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI); the save holds the upgrade "BAlpha1" and one payment
# of its 60 gold (440 left); no script exception, error line or missing tag is logged.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P SmithyPurchase.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(SmithyPurchase.cmake PROGRAM BUNDLE REFERENCE OUT)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})

set(FIXTURE_SCREEN 560x350)
set(touches "")
fixture_tap(touches 30 280 137)
fixture_tap(touches 420 340 132)
fixture_tap(touches 640 221 175)
fixture_tap(touches 700 414 85)
foreach(frame RANGE 760 1240 4)
  fixture_tap(touches ${frame} 280 180)
endforeach()
fixture_tap(touches 1400 448 267)
file(WRITE ${OUT}/Purchase.json "[${touches}]\n")
fixture_run(SmithyPurchase-Profile.json 1 1500 ${OUT}/Purchase.json Purchase)

# The save: the upgrade, and the gold less one price.
file(STRINGS ${Purchase_save} save REGEX "tileUpgrades")
string(REGEX MATCH "\"tileUpgrades\":{[^}]*}" upgrades "${save}")
if(NOT upgrades STREQUAL "\"tileUpgrades\":{\"BAlpha1\":true}")
  message(SEND_ERROR "the save holds ${upgrades}, not the smithy's first upgrade alone")
endif()
string(REGEX MATCH "\"CurrentGold\":[0-9]+" gold "${save}")
if(NOT gold STREQUAL "\"CurrentGold\":440")
  message(SEND_ERROR "the save holds ${gold}, not 500 less the upgrade's 60 once")
endif()
fixture_expect_picture(${OUT}/Purchase.png ${REFERENCE})
