# The lessons as a new player meets them, in two runs of the program headless at 280 x 175 (a sixteenth of the
# pixels of 1120 x 700: the taps at a quarter of the places) on the virtual clock, seeded, with the touches written
# here.
# The first start, on an empty application folder: "Begin" (frame 30); lesson 7's first line read untouched, its
# second skipped with taps (630 to 684); the helm (800) and lesson 1's line untouched; the dungeon select's start
# (1180); in the run, lesson 2 at the first monster, its two lines untouched, then the row of "Tile_9", the one tile
# that answers, dragged three tiles right (1985, again at 2015 and 2045 in case the run came in late), which ends
# lesson 2 and brings lesson 3. Each untouched line takes two frames a letter (0.025 s on a 1/60 s clock) and one
# more step after its last letter, its spaces and colour tags free; the skipped one takes fewer; the lines come in
# the lessons' order, and the save the start wrote holds lessons 7 and 1 alone (2 and 3 are kept in memory).
# The second visit, from SecondVisit-Profile.json (the profile the first start's journey saves after the first run:
# lessons 7, 1 and 2 to 6 recorded in that order, quest 1 done): "Continue" (30), the helm (420), lesson 10 over the
# dungeon select: one quest added (660), the start tapped with one quest on display (700: held back, no run), the
# second quest (720) and the start (780), which records lesson 10 after the first seven.
# No run logs a script exception, an error line or a missing tag. (That the first start replays to the frame, at
# one worker and at eight, is journey 1's test: Tools/PlayThrough/PlayThroughTests.cpp.)
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> -P TutorialLessons.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(TutorialLessons.cmake PROGRAM BUNDLE OUT)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})
# The taps are written at their places on 560 x 350 and played at half of them on 280 x 175 (only the log and the
# saves are checked, not the picture).
set(FIXTURE_SCREEN 280x175)

# Appends a drag to the touch list in `list`: finger 0 down at the frame, moved by dx pixels in eight even steps,
# up the frame after.
function(lessons_drag list frame x y dx)
  set(drag "{\"frame\": ${frame}, \"finger\": 0, \"phase\": \"began\", \"x\": ${x}, \"y\": ${y}}")
  foreach(step RANGE 1 8)
    math(EXPR at "${frame} + ${step}")
    math(EXPR moved "${x} + ${dx} * ${step} / 8")
    string(APPEND drag ",\n {\"frame\": ${at}, \"finger\": 0, \"phase\": \"moved\", \"x\": ${moved}, \"y\": ${y}}")
  endforeach()
  math(EXPR at "${frame} + 9")
  math(EXPR moved "${x} + ${dx}")
  string(APPEND drag ",\n {\"frame\": ${at}, \"finger\": 0, \"phase\": \"ended\", \"x\": ${moved}, \"y\": ${y}}")
  set(${list} "${${list}},\n ${drag}" PARENT_SCOPE)
endfunction()

# The frames a line's reveal logged ("Line revealed in <n> frames (frame <f>): <line>"), -1 when it was not.
function(lessons_reveal_frames out output line)
  string(FIND "${output}" "): ${line}\n" at)
  set(frames -1)
  if(at GREATER_EQUAL 0)
    string(SUBSTRING "${output}" 0 ${at} before)
    string(REGEX MATCH "Line revealed in ([0-9]+) frames \\(frame [0-9]+$" found "${before}")
    if(found)
      set(frames ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${frames} PARENT_SCOPE)
endfunction()

# --- The first start.
set(first "")
fixture_tap(first 30 280 137)
foreach(frame 630 636 642 650 660 672 684)
  fixture_tap(first ${frame} 280 300)
endforeach()
fixture_tap(first 800 460 132)
fixture_tap(first 1180 465 50)
foreach(frame 1985 2015 2045)
  lessons_drag(first ${frame} 216 167 93)
endforeach()
file(WRITE ${OUT}/FirstStart-560x350.json "[${first}]\n")
game_scale_touches(${OUT}/FirstStart-560x350.json ${OUT}/FirstStart.json 2)
set(root ${OUT}/FirstStart-root)
game_run(FirstStart output 900 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen ${FIXTURE_SCREEN} --frames 2360 --input ${OUT}/FirstStart.json
         --screenshot ${OUT}/FirstStart.png)

set(skipped "We must build a bigger boat")
set(untouched "We can't cross the ocean in this thing" "Let's go on a run to find some crew" "A Monster!"
              "To defeat Monsters we should match blue <#44BBFF>Sword Tiles<#FFFFFF>"
              "Cool! But what if we can't find the right thing to match?")
set(expected "Tutorial07CantCross:Start()")
list(GET untouched 0 line)
list(APPEND expected "): ${line}\n" "): ${skipped}\n" "Tutorial01EnterDungeon:Start()")
list(SUBLIST untouched 1 -1 rest)
foreach(line IN LISTS rest)
  list(APPEND expected "): ${line}\n")
endforeach()
game_expect_in_order("${output}" "output in ${OUT}/FirstStart.output" ${expected})
foreach(line IN LISTS untouched)
  string(REGEX REPLACE "<#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]>" "" letters "${line}")
  string(REPLACE " " "" letters "${letters}")
  string(LENGTH "${letters}" count)
  math(EXPR want "2 * (${count} + 1)")
  lessons_reveal_frames(frames "${output}" "${line}")
  if(NOT frames EQUAL want)
    message(SEND_ERROR "\"${line}\" was revealed in ${frames} frames, not ${want} (${count} letters)")
  endif()
endforeach()
string(REPLACE " " "" letters "${skipped}")
string(LENGTH "${letters}" count)
math(EXPR untapped "2 * (${count} + 1)")
lessons_reveal_frames(frames "${output}" "${skipped}")
if(frames LESS 0 OR NOT frames LESS untapped)
  message(SEND_ERROR "the taps did not hurry \"${skipped}\": ${frames} frames, ${untapped} untouched")
endif()

file(GLOB saves ${root}/Documents/save/*.sav)
list(LENGTH saves save_count)
if(NOT save_count EQUAL 1)
  message(FATAL_ERROR "the first start left ${save_count} saves, not one (${root}/Documents/save)")
endif()
file(STRINGS ${saves} save REGEX "tutorialsViewed")
string(REGEX MATCH "\"tutorialsViewed\":{[^}]*}" viewed "${save}")
if(NOT viewed STREQUAL "\"tutorialsViewed\":{\"7\":true,\"1\":true}")
  message(SEND_ERROR "the first start's save holds ${viewed}, not lessons 7 and 1 alone")
endif()

# --- The second visit.
set(second "")
fixture_tap(second 30 280 151)
fixture_tap(second 420 460 148)
fixture_tap(second 660 300 238)
fixture_tap(second 700 465 48)
fixture_tap(second 720 300 158)
fixture_tap(second 780 465 48)
file(WRITE ${OUT}/SecondVisit-560x350.json "[${second}]\n")
game_scale_touches(${OUT}/SecondVisit-560x350.json ${OUT}/SecondVisit.json 2)
fixture_run(SecondVisit-Profile.json 1 830 ${OUT}/SecondVisit.json SecondVisit)
file(STRINGS ${SecondVisit_save} save REGEX "tutorialsViewed")
string(REGEX MATCH "\"tutorialsViewed\":{[^}]*}" viewed "${save}")
set(want "\"tutorialsViewed\":{")
foreach(lesson 7 1 2 3 4 5 6)
  string(APPEND want "\"${lesson}\":true,")
endforeach()
string(APPEND want "\"10\":true}")
if(NOT viewed STREQUAL want)
  message(SEND_ERROR "the second visit's save holds ${viewed}, not ${want}")
endif()
