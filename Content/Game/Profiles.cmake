# The prepared profiles from the command line: the application refuses a name the game does not offer (status
# 2, the offered names listed), and starts the hub from each offered one: headless, seeded, on the virtual clock at
# 280 x 175 (only the log and the folder are checked), 60 frames in an empty application folder. Each run must end
# with status 0, raise no script exception, log no content problem nor a request by name for what does not exist
# (MissingByName.txt), take the profile in place of the saves (no fresh profile made) and write no save file.
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DOUT=<folder> -P Profiles.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(Profiles.cmake PROGRAM BUNDLE OUT)
file(MAKE_DIRECTORY ${OUT})

execute_process(COMMAND ${PROGRAM} --bundle ${BUNDLE} --headless --frames 0 --profile Debug_Nowhere
                OUTPUT_VARIABLE refused ERROR_VARIABLE refused RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "an unknown profile ended with status ${status}, not 2:\n${refused}")
endif()
string(REGEX MATCH "--profile needs one of the ([0-9]+) prepared profiles, not \"Debug_Nowhere\":" said "${refused}")
if(NOT said OR NOT CMAKE_MATCH_1 EQUAL 22)
  message(FATAL_ERROR "an unknown profile was refused without the 22 names:\n${refused}")
endif()
string(REGEX MATCHALL "\n  (Debug_[A-Za-z0-9]+)" listed "${refused}")
set(profiles)
foreach(line IN LISTS listed)
  string(STRIP "${line}" name)
  list(APPEND profiles ${name})
endforeach()
list(LENGTH profiles count)
if(NOT count EQUAL 22)
  message(FATAL_ERROR "the refusal listed ${count} names, not 22:\n${refused}")
endif()

foreach(profile IN LISTS profiles)
  set(root ${OUT}/${profile}-root)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} LP_NUM_THREADS=2 VEXIL_UNSEEN_FRAMES=discard
                          ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock --screen 280x175
                          --frames 60 --profile ${profile}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT 240)
  file(WRITE ${OUT}/${profile}.output "${output}")
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${profile} ended with status ${status} (output in ${OUT}/${profile}.output)")
  endif()
  foreach(pattern IN ITEMS "[A-Za-z]*Exception[^\n]*" "Repository: [^\n]*" "[A-Za-z]+ Error: [^\n]*"
                           "There is no prepared profile[^\n]*" "No dungeons to dock at" "did fresh player[^\n]*")
    string(REGEX MATCH "${pattern}" found "${output}")
    if(found)
      message(SEND_ERROR "${profile} logged \"${found}\" (output in ${OUT}/${profile}.output)")
    endif()
  endforeach()
  game_missing_by_name(${profile} "${output}")
  string(FIND "${output}" "Not initialised so I'm doing initial init" started)
  if(started LESS 0)
    message(SEND_ERROR "${profile}: the profile's start-up never ran (output in ${OUT}/${profile}.output)")
  endif()
  if(profile STREQUAL "Debug_EndVault")
    string(FIND "${output}" "Returning fake with CDA8" vault)
    if(vault LESS 0)
      message(SEND_ERROR "Debug_EndVault did not log its line (output in ${OUT}/${profile}.output)")
    endif()
  endif()
  file(GLOB_RECURSE saves ${root}/*.sav)
  if(saves)
    message(SEND_ERROR "${profile} wrote the save ${saves}")
  endif()
  file(REMOVE_RECURSE ${root})
endforeach()
