# The settings screen's video tab from the title menu: "Debug_MidPyramid" headless at 1136 x 640 on the virtual
# clock, seeded. "Settings" at frame 30 opens the screen on its video tab (the title hides the game tab); the
# particle count's drop-down at 50 opens its list under it. Frame 60 must be REFERENCE to the byte (the five
# drop-downs with their choices, the particle count's list open; VEXIL_SCENE_REFERENCES=write writes it instead,
# outside CI). A second run goes on: the list's "Low" at 60, Apply at 75; the stored settings then hold the particle
# count 0 (the default is 2, High) and the display choices as they were; no script exception or error is logged.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P SettingsVideo.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
game_require(SettingsVideo.cmake PROGRAM BUNDLE REFERENCE OUT)
file(MAKE_DIRECTORY ${OUT})

set(opened "")
fixture_tap(opened 30 250 144)
fixture_tap(opened 50 795 306)
set(chosen "${opened}")
fixture_tap(chosen 60 795 263)
fixture_tap(chosen 75 480 120)
file(WRITE ${OUT}/ListOpen.json "[${opened}]\n")
file(WRITE ${OUT}/LowApplied.json "[${chosen}]\n")
foreach(run "ListOpen 60" "LowApplied 100")
  separate_arguments(run)
  list(GET run 0 name)
  list(GET run 1 frames)
  game_run(${name} output 240 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
           --now 2024-05-01T12:00:00Z --screen 1136x640 --frames ${frames} --profile Debug_MidPyramid
           --input ${OUT}/${name}.json --screenshot ${OUT}/${name}.png)
endforeach()

set(stored ${OUT}/LowApplied-root/Documents/settings/settings.dat)
if(NOT EXISTS ${stored})
  message(SEND_ERROR "Apply stored no settings (${stored})")
else()
  file(READ ${stored} settings)
  foreach(field "\"ParticleCount\":0" "\"VSync\":true" "\"ShaderEffects\":true" "\"HorizontalRes\":1120")
    string(FIND "${settings}" "${field}" at)
    if(at LESS 0)
      message(SEND_ERROR "the stored settings lack ${field}: ${settings}")
    endif()
  endforeach()
endif()

if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
  configure_file(${OUT}/ListOpen.png ${REFERENCE} COPYONLY)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/ListOpen.png ${REFERENCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "frame 60 (${OUT}/ListOpen.png) differs from ${REFERENCE}")
endif()
