# The boat's first lesson as a new player sees it, at the three screens the game is drawn for: a first start on an
# empty application folder, headless on the virtual clock, seeded, "Begin" tapped (frame 30, at the screen's own
# place), and frame 540, the zombie on screen with its whole first line above it, against
# Reference-Lesson07-<w>x<h>.png (VEXIL_SCENE_REFERENCES=write writes them instead, outside CI). Each run ends with
# status 0, logs no script exception or error line, and reveals the line before that frame.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> -P LessonPictures.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(LessonPictures.cmake PROGRAM BUNDLE OUT)
file(MAKE_DIRECTORY ${OUT})

# <screen> <Begin's x> <Begin's y>
set(screens "1136x640 568 250" "1120x700 560 274" "560x350 280 137")
foreach(entry IN LISTS screens)
  separate_arguments(entry)
  list(GET entry 0 screen)
  list(GET entry 1 x)
  list(GET entry 2 y)
  set(taps "")
  fixture_tap(taps 30 ${x} ${y})
  file(WRITE ${OUT}/Begin-${screen}.json "[${taps}]\n")
  set(name Lesson07-${screen})
  game_run(${name} output 600 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
           --now 2024-05-01T12:00:00Z --screen ${screen} --frames 540 --input ${OUT}/Begin-${screen}.json
           --screenshot ${OUT}/${name}.png)
  game_expect_in_order("${output}" "output in ${OUT}/${name}.output" "Tutorial07CantCross:Start()"
                       "): We can't cross the ocean in this thing\n")
  set(reference ${CMAKE_CURRENT_LIST_DIR}/Reference-${name}.png)
  if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
    configure_file(${OUT}/${name}.png ${reference} COPYONLY)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.png ${reference} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "frame 540 at ${screen} (${OUT}/${name}.png) differs from ${reference}")
  endif()
endforeach()
