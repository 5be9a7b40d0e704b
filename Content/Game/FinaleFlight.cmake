# The finale flown to its end card: the fixture FinaleFlight-Profile.json (docked at the tenth dungeon with quests 1
# to 78 done, the 39 monsters of the thirteen teams recruited, scene times of 3599 s, not flown) laid into a fresh
# application folder (SaveFixture.cmake), the hub headless at 280 x 175 on the virtual clock, seeded, with the
# touches written here: "Continue" on the title menu (frame 30), the helm (420), the dungeon select's next button
# (588), which opens the flight's confirmation, its "Go" (651), then the wind button every four frames from frame
# 3040, as it fades in after the montage, to 3800, past the take-off. The run ends with status 0 and logs no
# script exception, error line or missing tag; the log holds the ten wind thresholds in order, the take-off, the
# thirteen credit balloons each popped, the rank "????" (a clear time of 3600 s) and the end card's "You recruited
# every monster"; the save holds "HasTookFlight":true. (That the same flight replays to the frame, at one worker
# and at eight, is journey 6's test: Tools/PlayThrough/JourneyFinaleTests.cpp.)
# With -DREFERENCE=<picture> the run's frame 4520 (--screenshot-at: the picture a run of 4520 frames ends on, the
# taps all behind it) has the first credit balloon in view: the balloon with its payload and its three lines, the
# undead team's taunt on its banner and its three monsters below, the progress bar and its marker at the right
# edge, the boat drifting at the lower left. That frame must be the picture to the byte, and the first balloon's
# line its payload's.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> [-DREFERENCE=<picture>] -P FinaleFlight.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(FinaleFlight.cmake PROGRAM BUNDLE OUT)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})

# Drawn at a sixteenth of the pixels (280 x 175, the same shape: the taps at a quarter of the places): the run's
# 9,800 frames are what it checks, not their picture; the picture's sizes and places are what it checks.
set(FIXTURE_SCREEN 280x175)
set(tap_divisor 4)
# A tap at a pixel of the 1120 x 700 screen, at its place on the screen drawn.
function(flight_tap frame x y)
  math(EXPR x "${x} / ${tap_divisor}")
  math(EXPR y "(${y} + ${tap_divisor} / 2) / ${tap_divisor}")
  fixture_tap(touches ${frame} ${x} ${y})
  set(touches "${touches}" PARENT_SCOPE)
endfunction()
set(touches "")
flight_tap(30 560 302)
flight_tap(420 920 296)
flight_tap(588 952 559)
flight_tap(651 700 262)
foreach(frame RANGE 3040 3800 4)
  flight_tap(${frame} 560 290)
endforeach()
file(WRITE ${OUT}/Flight.json "[${touches}]\n")

set(picture_frame 4520)
if(DEFINED REFERENCE)
  set(FIXTURE_SHOT_AT ${picture_frame})
endif()
fixture_run(FinaleFlight-Profile.json 1 9800 ${OUT}/Flight.json first)

# The finale's lines in this order.
set(expected)
foreach(threshold RANGE 1 10)
  list(APPEND expected "Wind threshold ${threshold} of 10 passed")
endforeach()
list(APPEND expected "The boat takes flight")
foreach(balloon RANGE 1 13)
  if(balloon EQUAL 11)
    list(APPEND expected "Credit balloon 11, Your Rank: ????\n")
  else()
    list(APPEND expected "Credit balloon ${balloon}, ")
  endif()
  list(APPEND expected "Credit balloon popped, ${balloon} of 13")
endforeach()
list(APPEND expected "End card: You recruited every monster")
game_expect_in_order("${first_output}" "output in ${OUT}/first.output" ${expected})
string(FIND "${first_output}" "Credit balloon escaped" escaped)
if(NOT escaped LESS 0)
  message(SEND_ERROR "a credit balloon escaped: every team is complete (output in ${OUT}/first.output)")
endif()

# The take-off's save: the flight recorded.
file(STRINGS ${first_save} save REGEX "HasTookFlight")
string(FIND "${save}" "\"HasTookFlight\":true" flown)
if(flown LESS 0)
  message(SEND_ERROR "the save does not hold the flight: ${first_save}")
endif()

if(DEFINED REFERENCE)
  game_expect_in_order("${first_output}" "output in ${OUT}/first.output" "The boat takes flight"
                       "Credit balloon 1, A Maren Oakhollow Game")
  fixture_expect_picture(${OUT}/first-at-${picture_frame}.png ${REFERENCE})
endif()
