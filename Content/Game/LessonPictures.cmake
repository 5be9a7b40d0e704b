# The first start's lessons as a new player sees them, at the three screens the game is drawn for: a first start on
# an empty application folder, headless on the virtual clock, seeded, the taps at each screen's own places.
# Lesson 7 on the boat: "Begin" tapped (frame 30), frame 540, the zombie on screen with its whole first line above
# it, against Reference-Lesson07-<w>x<h>.png. Lesson 1 over the dungeon select: lesson 7's second line hurried with
# taps (630 to 684), the helm (800), frame 1040, the skeleton with its line, against Reference-Lesson01-<w>x<h>.png.
# Lesson 1 gone: frame 1400, the sparkles it leaves round the middle of the start button, against
# Reference-Lesson01Done-<w>x<h>.png; at 1136 x 640 that frame must also hold the regions of
# Lesson01DoneRegions.json (no light-blue square over the start button or at its corner), whether it is compared
# or written as the reference. (VEXIL_SCENE_REFERENCES=write writes the references instead, outside
# CI.) Each run ends with status 0, logs no script exception or error line, and reveals each line before its frame.
# One run at each screen gives the three frames.
#   cmake -DPROGRAM=<Vexil> -DSCENECHECK=<SceneCheck> -DBUNDLE=<folder> -DOUT=<folder> -P LessonPictures.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(LessonPictures.cmake PROGRAM SCENECHECK BUNDLE OUT)
file(MAKE_DIRECTORY ${OUT})

# Runs the first start at the screen for the frames with the touches, lesson 7's and lesson 1's frames
# (LESSON07_FRAME, LESSON01_FRAME) written on the way (--screenshot-at: the picture a run of that many frames ends
# on, the later taps not come yet), and compares the three frames with Reference-Lesson07-<screen>.png,
# Reference-Lesson01-<screen>.png and Reference-Lesson01Done-<screen>.png once the lines are logged in order,
# lesson 7's first one revealed by its frame.
set(LESSON07_FRAME 540)
set(LESSON01_FRAME 1040)
function(lessons_pictures screen frames touches)
  set(name Lesson01-${screen})
  set(early Lesson07-${screen})
  set(done Lesson01Done-${screen})
  file(WRITE ${OUT}/${name}.json "[${touches}]\n")
  game_run(${name} output 600 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
           --now 2024-05-01T12:00:00Z --screen ${screen} --frames ${frames} --input ${OUT}/${name}.json
           --screenshot-at ${LESSON07_FRAME}:${OUT}/${early}.png --screenshot-at ${LESSON01_FRAME}:${OUT}/${name}.png
           --screenshot ${OUT}/${done}.png)
  game_expect_in_order("${output}" "output in ${OUT}/${name}.output" ${ARGN})
  set(line "We can't cross the ocean in this thing")
  string(REGEX MATCH "Line revealed in [0-9]+ frames \\(frame ([0-9]+)\\): ${line}\n" revealed "${output}")
  if(NOT revealed OR CMAKE_MATCH_1 GREATER ${LESSON07_FRAME})
    message(SEND_ERROR "\"${line}\" was not revealed by frame ${LESSON07_FRAME} at ${screen} (\"${revealed}\", "
                       "output in ${OUT}/${name}.output)")
  endif()
  if(screen STREQUAL "1136x640")
    execute_process(COMMAND ${SCENECHECK} --picture ${OUT}/${done}.png
                            --regions ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Lesson01DoneRegions.json --name ${done}
                    RESULT_VARIABLE held OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT held EQUAL 0)
      message(SEND_ERROR "${done} (${OUT}/${done}.png) does not hold Lesson01DoneRegions.json:\n${said}")
    endif()
  endif()
  foreach(picture ${early} ${name} ${done})
    set(reference ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Reference-${picture}.png)
    if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
      configure_file(${OUT}/${picture}.png ${reference} COPYONLY)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${picture}.png ${reference} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(SEND_ERROR "${picture} at ${screen} (${OUT}/${picture}.png) differs from ${reference}")
    endif()
  endforeach()
endfunction()

# <screen> and the taps' places on it: "Begin", the middle that hurries a line, the helm.
set(screens "1136x640 568 250 568 549 933 241" "1120x700 560 274 560 600 920 264" "560x350 280 137 280 300 460 132")
foreach(entry IN LISTS screens)
  separate_arguments(entry)
  list(GET entry 0 screen)
  list(SUBLIST entry 1 -1 places)
  list(GET places 0 1 begin)
  list(GET places 2 3 middle)
  list(GET places 4 5 helm)
  set(taps "")
  fixture_tap(taps 30 ${begin})
  foreach(frame 630 636 642 650 660 672 684)
    fixture_tap(taps ${frame} ${middle})
  endforeach()
  fixture_tap(taps 800 ${helm})
  lessons_pictures(${screen} 1400 "${taps}" "Tutorial07CantCross:Start()"
                   "): We can't cross the ocean in this thing\n" "): We must build a bigger boat\n"
                   "Tutorial01EnterDungeon:Start()" "): Let's go on a run to find some crew\n")
endforeach()
