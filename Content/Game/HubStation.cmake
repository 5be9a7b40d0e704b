# A station's screen from a prepared profile: "Debug_MidJail" (1200 gold, docked at the Jail) headless at
# 560 x 350 on the virtual clock, seeded, plays HubStation.json: "Continue" on the title menu at frame 30, then
# (the camera down and input back) a tap on the tavern's sign at frame 420; the crew member jumps out of bed and
# walks there, and the tavern's screen opens. Frame 520 must be Reference-HubTavern.png to the byte
# (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI); no script exception or error line is logged.
# Another station: -DNAME=<station> -DTAP=<x>,<y> (its sign, tapped at frame 420 after the same "Continue") and
# -DFRAMES=<n> in place of INPUT; its frame n must be REFERENCE. -DSCREEN=320x568 runs it upright, where a returning
# player's boat is in view at once and the first tap lands on the empty water below it. -DCLOSE=<x>,<y>@<frame> and
# -DNEXT=<x>,<y>@<frame> add two taps after the station's: its screen's close button, then another station's sign
# where the closed screen left the camera; frame n must then show that station's screen open over the boat.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<HubStation.json> -DREFERENCE=<png> -DOUT=<folder>
#         -P HubStation.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(HubStation.cmake PROGRAM BUNDLE REFERENCE OUT)
if(NOT DEFINED NAME)
  set(NAME Tavern)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 520)
endif()
if(NOT DEFINED SCREEN)
  set(SCREEN 560x350)
endif()
set(first 280,137)
if(SCREEN STREQUAL "320x568")
  set(first 160,550)
elseif(SCREEN STREQUAL "1120x700")
  set(first 560,275)
endif()
if(NOT DEFINED INPUT)
  if(NOT TAP MATCHES "^([0-9]+),([0-9]+)$")
    message(FATAL_ERROR "HubStation.cmake needs -DINPUT=... or -DTAP=<x>,<y>")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  string(REPLACE "," ";" first "${first}")
  list(GET first 0 x0)
  list(GET first 1 y0)
  set(INPUT ${OUT}/${NAME}.json)
  set(later "")
  foreach(step IN ITEMS CLOSE NEXT)
    if(NOT DEFINED ${step})
      continue()
    endif()
    if(NOT ${step} MATCHES "^([0-9]+),([0-9]+)@([0-9]+)$")
      message(FATAL_ERROR "HubStation.cmake: -D${step}=${${step}} is not <x>,<y>@<frame>")
    endif()
    math(EXPR up "${CMAKE_MATCH_3} + 3")
    string(APPEND later ",
 {\"frame\": ${CMAKE_MATCH_3}, \"finger\": 0, \"phase\": \"began\", \"x\": ${CMAKE_MATCH_1}, \"y\": ${CMAKE_MATCH_2}},
 {\"frame\": ${up}, \"finger\": 0, \"phase\": \"ended\", \"x\": ${CMAKE_MATCH_1}, \"y\": ${CMAKE_MATCH_2}}")
  endforeach()
  file(WRITE ${INPUT} "[{\"frame\": 30, \"finger\": 0, \"phase\": \"began\", \"x\": ${x0}, \"y\": ${y0}},
 {\"frame\": 33, \"finger\": 0, \"phase\": \"ended\", \"x\": ${x0}, \"y\": ${y0}},
 {\"frame\": 420, \"finger\": 0, \"phase\": \"began\", \"x\": ${x}, \"y\": ${y}},
 {\"frame\": 423, \"finger\": 0, \"phase\": \"ended\", \"x\": ${x}, \"y\": ${y}}${later}]\n")
endif()
game_run(${NAME} output 240 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen ${SCREEN} --frames ${FRAMES} --profile Debug_MidJail --input ${INPUT}
         --screenshot ${OUT}/${NAME}.png)
string(FIND "${output}" "loading toJail" dressed)
if(dressed LESS 0)
  message(SEND_ERROR "the boat was not dressed for the Jail (output in ${OUT}/${NAME}.output)")
endif()
# -DREGIONS=<file> -DSCENECHECK=<SceneCheck>: the frame must hold the file's regions (RegionSceneCheck.h), whether
# it is compared or written as the reference.
if(DEFINED REGIONS)
  execute_process(COMMAND ${SCENECHECK} --picture ${OUT}/${NAME}.png --regions ${REGIONS} --name ${NAME}
                  RESULT_VARIABLE held OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT held EQUAL 0)
    message(SEND_ERROR "frame ${FRAMES} (${OUT}/${NAME}.png) does not hold ${REGIONS}:\n${said}")
  endif()
endif()
if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
  configure_file(${OUT}/${NAME}.png ${REFERENCE} COPYONLY)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${NAME}.png ${REFERENCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "frame ${FRAMES} (${OUT}/${NAME}.png) differs from ${REFERENCE}")
endif()
