# A station's screen from a prepared profile: "Debug_MidJail" (1200 gold, docked at the Jail) headless at
# 1120 x 700 on the virtual clock, seeded, plays HubStation.json: "Continue" on the title menu at frame 30, then
# (the camera down and input back) a tap on the tavern's sign at frame 420; the crew member jumps out of bed and
# walks there, and the tavern's screen opens. Frame 520 must be Reference-HubTavern.png to the byte
# (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI); no script exception or error line is logged.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<HubStation.json> -DREFERENCE=<png> -DOUT=<folder>
#         -P HubStation.cmake
cmake_minimum_required(VERSION 3.19)
foreach(variable PROGRAM BUNDLE INPUT REFERENCE OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "HubStation.cmake needs -D${variable}=...")
  endif()
endforeach()
set(root ${OUT}/Tavern-root)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} VEXIL_GL_ERRORS=fail LP_NUM_THREADS=2
                        MESA_SHADER_CACHE_DISABLE=true
                        ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock --now 2024-05-01T12:00:00Z
                        --screen 1120x700 --frames 520 --profile Debug_MidJail --input ${INPUT}
                        --screenshot ${OUT}/Tavern.png
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 240)
file(WRITE ${OUT}/Tavern.output "${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the hub ended with status ${status}; its output:\n${output}")
endif()
foreach(bad "[A-Za-z]*Exception[^\n]*" "[A-Za-z]+ Error: [^\n]*" "No object tagged [^\n]*")
  string(REGEX MATCH "${bad}" found "${output}")
  if(found)
    message(SEND_ERROR "the hub logged \"${found}\" (output in ${OUT}/Tavern.output)")
  endif()
endforeach()
string(FIND "${output}" "loading toJail" dressed)
if(dressed LESS 0)
  message(SEND_ERROR "the boat was not dressed for the Jail (output in ${OUT}/Tavern.output)")
endif()
if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
  configure_file(${OUT}/Tavern.png ${REFERENCE} COPYONLY)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/Tavern.png ${REFERENCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(SEND_ERROR "frame 520 (${OUT}/Tavern.png) differs from ${REFERENCE}")
endif()
