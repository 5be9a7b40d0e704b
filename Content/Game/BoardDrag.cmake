# A drag on the board: the harness (Tools/PlayThrough/Harness/BoardDrag.cpp) starts the run scene alone, upright at
# 350 x 560, seed 11, past the lessons, and plays the touch script INPUT: from frame 130 a finger drags row 5 two
# tiles to the right over 20 frames and lifts, which lines three swords up in column 4.
#   cmake -DHARNESS=<BoardDrag> -DBUNDLE=<folder> -DINPUT=<BoardDrag.json> -DOUT=<folder> -P BoardDrag.cmake
# Each run ends with status 0: no error logged, and no board at rest with a match on it (the opening board included;
# the harness watches every frame). The opening board comes to rest before the drag and is the one the drag was
# planned on. The match is reported to the quests in some frame F with its one match of three tiles, the refiller
# closes the three holes in that frame or the next, the sword action reaches the run in frame F + 2, and the
# handler's own refill step follows it there. Two runs log the same lines and the same frame hashes.
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(BoardDrag.cmake HARNESS BUNDLE INPUT OUT)
file(MAKE_DIRECTORY ${OUT})

function(run_drag name out)
  game_run(${name} output 120 ${HARNESS} --bundle ${BUNDLE} --seed 11 --screen 350x560 --frames 200 --input ${INPUT})
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_drag(Drag-1 first)
run_drag(Drag-2 second)

# The frame a line was logged in (the harness prints "BoardDrag: frame <n> ..." after frame n) and where it ends,
# searched from `from`; frame -1 when the line is not there.
function(frame_of line from frame_out end_out)
  string(SUBSTRING "${first}" ${from} -1 rest)
  string(FIND "${rest}" "${line}" at)
  if(at LESS 0)
    set(${frame_out} -1 PARENT_SCOPE)
    set(${end_out} ${from} PARENT_SCOPE)
    return()
  endif()
  math(EXPR at "${from} + ${at}")
  string(SUBSTRING "${first}" 0 ${at} before)
  string(REGEX MATCHALL "BoardDrag: frame [0-9]+ " frames "${before}")
  list(LENGTH frames count)
  string(LENGTH "${line}" length)
  math(EXPR end "${at} + ${length}")
  set(${frame_out} ${count} PARENT_SCOPE)
  set(${end_out} ${end} PARENT_SCOPE)
endfunction()

# The opening board the drag was planned on, a line per row from the bottom: row 5 is "FPSKPP", and two steps to
# the right put its S under the two swords of column 4 above it.
string(REGEX MATCH "BoardDrag: board at frame ([0-9]+)\n(([A-Z*]+\n)+)" dealt "${first}")
set(frame "${CMAKE_MATCH_1}")
set(letters "${CMAKE_MATCH_2}")
if(NOT dealt OR frame GREATER_EQUAL 130)
  message(SEND_ERROR "the opening board did not come to rest before the drag (output in ${OUT}/Drag-1.output)")
elseif(NOT letters STREQUAL "PKSFSF\nPKKXCP\nSCPSTK\nSFKFTK\nFSKKFX\nFPSKPP\nCTFXSK\nKTPCSS\n")
  message(SEND_ERROR "seed 11 dealt another opening board, so the drag no longer lines the swords up: plan "
                     "BoardDrag.json anew on it:\n${letters}")
endif()
frame_of("NotifyTileMatched(" 0 matched after_match)
frame_of("NotifyTileMatched(1 matches, 3 tiles, chain 1)" 0 matched_three unused)
frame_of("RunEvent: GridRefiller.CheckForRefills(3 tiles)" ${after_match} refilled after_refill)
frame_of("RunEvent: NotifyAction(" 0 acted unused)
frame_of("RunEvent: NotifyAction(Sword, 3, 1)" ${after_refill} sword after_sword)
frame_of("RunEvent: MatchHandler.DoRefills(2 frames on)" ${after_sword} refill_step unused)
if(matched LESS 130 OR NOT matched_three EQUAL matched)
  message(SEND_ERROR "the drag's match is not the first reported, once, with three tiles (frame ${matched}, "
                     "${matched_three}; output in ${OUT}/Drag-1.output)")
else()
  math(EXPR one_on "${matched} + 1")
  math(EXPR two_on "${matched} + 2")
  if(refilled LESS matched OR refilled GREATER one_on)
    message(SEND_ERROR "the three holes were not refilled in the match's frame or the next (frame "
                       "${refilled}, the match ${matched})")
  endif()
  if(NOT sword EQUAL two_on OR NOT acted EQUAL sword)
    message(SEND_ERROR "the first action is not the sword match of three two frames after it was reported "
                       "(\"NotifyAction(Sword, 3, 1)\" at frame ${sword}, the first action at ${acted}, the match at "
                       "${matched})")
  endif()
  if(NOT refill_step EQUAL two_on)
    message(SEND_ERROR "the handler's refill step did not follow the action in frame ${two_on} (frame ${refill_step})")
  endif()
endif()

# The same seed and touches, the same run: every line and frame hash.
if(NOT first STREQUAL second)
  message(SEND_ERROR "two runs of seed 11 logged different lines or frames (${OUT}/Drag-1.output, Drag-2.output)")
endif()
