# The sound of a first start: a fresh profile, headless at 280 x 175 (only the sound is checked) on the virtual
# clock, seeded, the taps of HubBegin.json (the title's "Begin" at frame 30, the lessons, the helm and the first
# run's start at frame 1000; at half their places on 560 x 350),
# 3600 frames (60 s) mixed offline (--audio-out). From the title's tap on, music lies under the effects at every
# moment: no quarter-second window of the mix is quieter than an RMS of 0.005 (MusicGaps), so no silence lasts
# half a second. A second start left at the title for 4000 frames (66.7 s) outlasts the boat's track (62.6 s):
# its music source loops it with no gap.
#   cmake -DPROGRAM=<Vexil> -DGAPS=<MusicGaps> -DBUNDLE=<folder> -DINPUT=<HubBegin.json> -DOUT=<folder>
#         -P FirstStartMusic.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(FirstStartMusic.cmake PROGRAM GAPS BUNDLE INPUT OUT)
file(MAKE_DIRECTORY ${OUT})
game_scale_touches(${INPUT} ${OUT}/FirstStart.json 2)
game_run(FirstStart output 400 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 280x175 --frames 3600 --input ${OUT}/FirstStart.json
         --audio-out ${OUT}/FirstStart.wav)
game_run(Title output 400 ${PROGRAM} --bundle ${BUNDLE} --headless --seed 1 --virtual-clock
         --now 2024-05-01T12:00:00Z --screen 280x175 --frames 4000 --audio-out ${OUT}/Title.wav)
foreach(run FirstStart Title)
  execute_process(COMMAND ${GAPS} ${OUT}/${run}.wav 0.5 0.25 0.005 OUTPUT_VARIABLE gaps ERROR_VARIABLE gaps
                  RESULT_VARIABLE status)
  file(WRITE ${OUT}/${run}Gaps.output "${gaps}")
  if(NOT status EQUAL 0)
    message(SEND_ERROR "the mix of ${run} falls quiet (${OUT}/${run}.wav):\n${gaps}")
  else()
    message(STATUS "${run}: ${gaps}")
  endif()
endforeach()
