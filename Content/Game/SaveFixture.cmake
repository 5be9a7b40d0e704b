# A profile fixture made into the save the game reads: the record's JSON (a fixture file beside this script) as
# the one record of "<ROOT>/Documents/save/<its id>.sav", framed as the save-file library frames a string under the
# empty tag (7E, the tag's length 00, the record's length as four bytes low first, FF, the string type's hash
# EE F1 E9 FD, the text's length in LEB128, the text, 7B). The whole-game tests and the play-through journeys
# start the game on it in an application folder of their own.
#   cmake -DPROFILE=<fixture.json> -DROOT=<application folder> -P SaveFixture.cmake
# The fixture's "id" must be a GUID (the store names the file by it, and refuses any other); its newlines are kept.
cmake_minimum_required(VERSION 3.19)
foreach(variable PROFILE ROOT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "SaveFixture.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT EXISTS ${PROFILE})
  message(FATAL_ERROR "SaveFixture.cmake: no fixture \"${PROFILE}\"")
endif()
file(READ ${PROFILE} json)
string(REGEX MATCH "\"id\" *: *\"([0-9a-fA-F-]+)\"" found "${json}")
set(id "${CMAKE_MATCH_1}")
# 8-4-4-4-12 hexadecimal digits (CMake's expressions have no counted repeats).
set(guid "^")
foreach(digits 8 4 4 4 12)
  string(REPEAT "[0-9a-fA-F]" ${digits} group)
  string(APPEND guid "${group}-")
endforeach()
string(REGEX REPLACE "-$" "$" guid "${guid}")
if(NOT id MATCHES "${guid}")
  message(FATAL_ERROR "SaveFixture.cmake: the fixture \"${PROFILE}\" has no GUID \"id\"")
endif()
# The text's bytes (file(SIZE) counts them, not its characters).
file(SIZE ${PROFILE} length)

# A number's bytes as printf's octal escapes: `count` bytes low first, or (count 0) LEB128.
function(fixture_octal out number count)
  set(escapes "")
  set(left ${number})
  set(written 0)
  while(TRUE)
    math(EXPR byte "${left} % 256")
    math(EXPR left "${left} / 256")
    if(count EQUAL 0)
      math(EXPR byte "(${number} >> (7 * ${written})) & 127")
      math(EXPR left "${number} >> (7 * (${written} + 1))")
      if(left GREATER 0)
        math(EXPR byte "${byte} | 128")
      endif()
    endif()
    math(EXPR high "${byte} / 64")
    math(EXPR middle "(${byte} / 8) % 8")
    math(EXPR low "${byte} % 8")
    string(APPEND escapes "\\${high}${middle}${low}")
    math(EXPR written "${written} + 1")
    if((count GREATER 0 AND written EQUAL count) OR (count EQUAL 0 AND left EQUAL 0))
      break()
    endif()
  endwhile()
  set(${out} "${escapes}" PARENT_SCOPE)
endfunction()

fixture_octal(text_length ${length} 0)
string(LENGTH "${text_length}" escape_chars)
math(EXPR leb_bytes "${escape_chars} / 4")
# FF, the hash, the text's length, the text and 7B.
math(EXPR record_length "1 + 4 + ${leb_bytes} + ${length} + 1")
fixture_octal(record_bytes ${record_length} 4)

set(folder ${ROOT}/Documents/save)
file(MAKE_DIRECTORY ${folder})
set(head ${folder}/${id}.head)
set(tail ${folder}/${id}.tail)
execute_process(COMMAND printf "\\176\\000${record_bytes}\\377\\356\\361\\351\\375${text_length}" OUTPUT_FILE ${head}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "SaveFixture.cmake: printf could not write the record's head")
endif()
execute_process(COMMAND printf "\\173" OUTPUT_FILE ${tail})
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${head} ${PROFILE} ${tail} OUTPUT_FILE ${folder}/${id}.sav
                RESULT_VARIABLE status)
file(REMOVE ${head} ${tail})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "SaveFixture.cmake: could not write ${folder}/${id}.sav")
endif()
