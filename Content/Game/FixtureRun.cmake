# The common parts of the whole-game tests that start the hub on a profile fixture (FinaleFlight.cmake,
# SmithyPurchase.cmake, Voyage.cmake): taps gathered into a touch script, a headless run of the hub at 1120 x 700 on
# the virtual clock with the fixture laid into a fresh application folder (SaveFixture.cmake), and the output's
# error lines. Include it after PROGRAM, BUNDLE and OUT are set.
set(fixture_here ${CMAKE_CURRENT_LIST_DIR})
include(${fixture_here}/GameRun.cmake)

# Appends a tap to the touch list in the variable `list`: finger 0 down at the frame and up two frames on, at the
# same pixel (origin lower left), as the play-through bot taps.
function(fixture_tap list frame x y)
  math(EXPR up "${frame} + 2")
  set(tap "{\"frame\": ${frame}, \"finger\": 0, \"phase\": \"began\", \"x\": ${x}, \"y\": ${y}},\n")
  string(APPEND tap " {\"frame\": ${up}, \"finger\": 0, \"phase\": \"ended\", \"x\": ${x}, \"y\": ${y}}")
  if("${${list}}" STREQUAL "")
    set(${list} "${tap}" PARENT_SCOPE)
  else()
    set(${list} "${${list}},\n ${tap}" PARENT_SCOPE)
  endif()
endfunction()

# Runs the hub (or the level FIXTURE_LEVEL alone) on the fixture for the frames with the touch script once for each
# name (at FIXTURE_SCREEN, else 1120 x 700, the frames no screenshot takes unshaded as game_run's), the runs side by
# side (each
# in its own application folder), their files named <OUT>/<name>: the folder <name>-root, the last frame
# <name>.png, the output <name>.output; with FIXTURE_SHOT_AT=<frame>, that earlier frame too, <name>-at-<frame>.png
# (--screenshot-at: the picture a run of that many frames ends on). Sets <name>_output, <name>_frame (the frame's
# hash), <name>_save (the one save file) and <name>_save_hash; a failed start, a status other than 0, a script
# exception, an error line, a missing tag or a count of saves other than one fails the test.
function(fixture_run profile seed frames touches)
  set(screen 1120x700)
  if(DEFINED FIXTURE_SCREEN)
    set(screen ${FIXTURE_SCREEN})
  endif()
  set(level "")
  if(DEFINED FIXTURE_LEVEL)
    set(level "--level ${FIXTURE_LEVEL} ")
  endif()
  set(script "")
  foreach(name IN LISTS ARGN)
    set(root ${OUT}/${name}-root)
    file(REMOVE_RECURSE ${root} ${OUT}/${name}.status)
    set(shot_at "")
    if(DEFINED FIXTURE_SHOT_AT)
      set(shot_at "--screenshot-at ${FIXTURE_SHOT_AT}:'${OUT}/${name}-at-${FIXTURE_SHOT_AT}.png' ")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DPROFILE=${fixture_here}/${profile} -DROOT=${root} -P
                            ${fixture_here}/SaveFixture.cmake RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the fixture ${profile} could not be laid into ${root}")
    endif()
    string(APPEND script "(VEXIL_ROOT='${root}' VEXIL_GL_ERRORS=fail LP_NUM_THREADS=2 MESA_SHADER_CACHE_DISABLE=true "
                         "VEXIL_UNSEEN_FRAMES=discard '${PROGRAM}' --bundle '${BUNDLE}' --headless --seed ${seed} "
                         "--virtual-clock --now 2024-05-01T12:00:00Z ${level}--screen ${screen} --frames ${frames} "
                         "--input '${touches}' ${shot_at}--screenshot '${OUT}/${name}.png' "
                         "> '${OUT}/${name}.output' 2>&1; echo $? > '${OUT}/${name}.status') &\n")
  endforeach()
  execute_process(COMMAND sh -c "${script}wait" TIMEOUT 1400 RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the runs of ${profile} did not end: ${status}")
  endif()
  foreach(name IN LISTS ARGN)
    set(root ${OUT}/${name}-root)
    file(READ ${OUT}/${name}.output output)
    set(status "none")
    if(EXISTS ${OUT}/${name}.status)
      file(STRINGS ${OUT}/${name}.status status)
    endif()
    if(NOT status STREQUAL "0")
      message(FATAL_ERROR "the ${name} run ended with status ${status} (output in ${OUT}/${name}.output)")
    endif()
    game_log_clean(${name} "${output}")
    file(GLOB saves ${root}/Documents/save/*.sav)
    list(LENGTH saves save_count)
    if(NOT save_count EQUAL 1)
      message(FATAL_ERROR "the ${name} run left ${save_count} saves, not one (${root}/Documents/save)")
    endif()
    file(SHA256 ${saves} save_hash)
    file(SHA256 ${OUT}/${name}.png frame)
    set(${name}_output "${output}" PARENT_SCOPE)
    set(${name}_frame ${frame} PARENT_SCOPE)
    set(${name}_save ${saves} PARENT_SCOPE)
    set(${name}_save_hash ${save_hash} PARENT_SCOPE)
  endforeach()
endfunction()

# Compares the picture with its reference to the byte; VEXIL_SCENE_REFERENCES=write writes it instead, outside CI.
function(fixture_expect_picture picture reference)
  if("$ENV{VEXIL_SCENE_REFERENCES}" STREQUAL "write" AND NOT DEFINED ENV{CI})
    configure_file(${picture} ${reference} COPYONLY)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${picture} ${reference} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "${picture} differs from ${reference}")
  endif()
endfunction()
