# The hub as a player first meets it: a fresh profile, headless at 1120 x 700 on the virtual clock, seeded.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DINPUT=<HubBegin.json> -DOUT=<folder> -P HubStart.cmake
# The boat docks at the first dungeon, the title menu waits, the tap on "Begin" (frame 30) lowers the camera and
# lesson 7 starts; the run ends with status 0 and logs no script exception and no error line.
cmake_minimum_required(VERSION 3.19)
foreach(variable PROGRAM BUNDLE INPUT OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "HubStart.cmake needs -D${variable}=...")
  endif()
endforeach()
set(root ${OUT}/Begin-root)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} VEXIL_GL_ERRORS=fail LP_NUM_THREADS=2
                        ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock --now 2024-05-01T12:00:00Z
                        --screen 1120x700 --frames 400 --input ${INPUT} --screenshot ${OUT}/Begin.png
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 240)
file(WRITE ${OUT}/Begin.output "${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the hub ended with status ${status}; its output:\n${output}")
endif()
foreach(bad "[A-Za-z]*Exception[^\n]*" "[A-Za-z]+ Error: [^\n]*" "No object tagged [^\n]*")
  string(REGEX MATCH "${bad}" found "${output}")
  if(found)
    message(SEND_ERROR "the hub logged \"${found}\" (output in ${OUT}/Begin.output)")
  endif()
endforeach()
set(from 0)
foreach(line "Raw number premod is 1" "Index is 1whcih comes back as Pyramid" "loading toPyramid"
        "Tutorial07CantCross:Start()")
  string(SUBSTRING "${output}" ${from} -1 rest)
  string(FIND "${rest}" "${line}" at)
  if(at LESS 0)
    message(SEND_ERROR "\"${line}\" missing after the lines before it (output in ${OUT}/Begin.output)")
    break()
  endif()
  string(LENGTH "${line}" length)
  math(EXPR from "${from} + ${at} + ${length}")
endforeach()
