# What the whole-game test scripts share (include()d with OUT, their output folder, set).

# game_require(<script> <variable>...): stops the test unless each -D<variable>=... was given to the script.
function(game_require script)
  foreach(variable IN LISTS ARGN)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "${script} needs -D${variable}=...")
    endif()
  endforeach()
endfunction()

# game_run(<name> <output variable> <timeout> <command>...): runs the program (or a harness) with its application
# folder at ${OUT}/<name>-root (emptied first), OpenGL errors failing, llvmpipe on two threads and no shader cache,
# the frames no screenshot takes left unshaded (VEXIL_UNSEEN_FRAMES=discard);
# writes what it printed to ${OUT}/<name>.output and returns it. A status other than 0 fails the test at once, a
# line no run may print (game_log_clean) fails it at the end.
function(game_run name out timeout)
  set(root ${OUT}/${name}-root)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${OUT})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXIL_ROOT=${root} VEXIL_GL_ERRORS=fail LP_NUM_THREADS=2
                          MESA_SHADER_CACHE_DISABLE=true VEXIL_UNSEEN_FRAMES=discard ${ARGN}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status TIMEOUT ${timeout})
  file(WRITE ${OUT}/${name}.output "${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} ended with status ${status}; its output:\n${output}")
  endif()
  game_log_clean(${name} "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# game_missing_by_name(<name> <output>): fails the test on each line of the output that says a script asked by
# name for something that does not exist (the forms listed in MissingByName.txt), naming what was asked for.
function(game_missing_by_name name output)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MissingByName.txt forms REGEX "^[a-z]+: ")
  foreach(form IN LISTS forms)
    string(REGEX MATCH "^([a-z]+): (.*)$" ignored "${form}")
    set(kind ${CMAKE_MATCH_1})
    string(REPLACE "\\n" "\n" pattern "${CMAKE_MATCH_2}")
    string(REGEX MATCHALL "${pattern}" found "${output}")
    list(REMOVE_DUPLICATES found)
    foreach(line IN LISTS found)
      string(REGEX MATCH "${pattern}" ignored "${line}")
      message(SEND_ERROR "${name}: missing ${kind} \"${CMAKE_MATCH_1}\" (\"${line}\", output in ${OUT}/${name}.output)")
    endforeach()
  endforeach()
endfunction()

# game_log_clean(<name> <output>): fails the test on a line no run of the game may print: a script exception, a
# package's error line, a missing tag, a text that found no font, a behaviour read without its script class, a
# request by name for what does not exist (game_missing_by_name).
function(game_log_clean name output)
  game_missing_by_name(${name} "${output}")
  foreach(bad "[A-Za-z]*Exception[^\n]*" "[A-Za-z]+ Error: [^\n]*" "No object tagged [^\n]*" "[^\n]*Font Asset[^\n]*"
          "The referenced script on this Behaviour is missing!")
    string(REGEX MATCH "${bad}" found "${output}")
    if(found)
      message(SEND_ERROR "${name} logged \"${found}\" (output in ${OUT}/${name}.output)")
    endif()
  endforeach()
endfunction()

# game_expect_in_order(<text> <where> <line>...): fails unless each line is in the text after the ones before it;
# <where> says where the text is.
function(game_expect_in_order text where)
  set(from 0)
  foreach(line IN LISTS ARGN)
    string(SUBSTRING "${text}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    if(at LESS 0)
      message(SEND_ERROR "\"${line}\" missing after the lines before it (${where})")
      return()
    endif()
    string(LENGTH "${line}" length)
    math(EXPR from "${from} + ${at} + ${length}")
  endforeach()
endfunction()

# game_scale_touches(<touches.json> <out.json> <divisor>): writes the touch script with each touch at its place on a
# screen <divisor> times smaller each way (x / divisor, y / divisor rounded to the nearest), the frames, fingers and
# phases as they are: a run that checks its log, its save or its sound, not its picture, is drawn on the smaller
# screen at a fraction of the cost, its taps landing where they did.
function(game_scale_touches touches out divisor)
  file(READ ${touches} script)
  string(JSON count LENGTH "${script}")
  set(scaled "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      foreach(field frame finger phase x y)
        string(JSON ${field} GET "${script}" ${i} ${field})
      endforeach()
      math(EXPR x "${x} / ${divisor}")
      math(EXPR y "(${y} + ${divisor} / 2) / ${divisor}")
      if(NOT scaled STREQUAL "")
        string(APPEND scaled ",\n ")
      endif()
      string(APPEND scaled "{\"frame\": ${frame}, \"finger\": ${finger}, \"phase\": \"${phase}\", "
                           "\"x\": ${x}, \"y\": ${y}}")
    endforeach()
  endif()
  file(WRITE ${out} "[${scaled}]\n")
endfunction()
