# Quests paid from a first run: the fixture QuestRewards-Profile.json (a fresh profile past the lessons, one Shell
# special saved, the scope that lets it take two objectives) laid into a fresh application folder
# (SaveFixture.cmake), the hub headless at 560 x 350 on the virtual clock, seed 3, with the touches written here:
# "Continue" (frame 1), the helm twice (241, 541: the walk, then the screen), the search button twice (841, 931:
# "A Single Step" and "Tinker"), the start (1021), the Shell on the board (1300), then nothing while the party is
# held up until the run ends; the end screen's "Rewards" (4300), the rescue's "Next\nReward" (5230) and the capture's
# "Return\nHome" (5710). The run stops at frame 5712, the frame of that last tap: the log holds, in this order, the
# item used, the settlement of quests 1 and 2, the capture's 30 gold paid and the way home to "Overworld"; the one
# save is one record of the save-file library (7E, 00, the record's length low byte first, FF, EE F1 E9 FD, the
# JSON's length in LEB128, the JSON, 7B) whose JSON holds quests 1 and 2, the captured "Mummy", the 30 gold, no
# special left and the Pyramid's play time; the last frame, the capture's reward with its gold rising and the way
# home, must be Reference-QuestRewards.png to the byte (VEXIL_SCENE_REFERENCES=write writes it instead, outside CI).
# That the same touches replay to the same save is the play-through driver's test of the same way
# (Tools/PlayThrough/QuestRewardsTests.cpp).
#   cmake -DPROGRAM=<Vexil> -DBUNDLE=<folder> -DREFERENCE=<png> -DOUT=<folder> -P QuestRewards.cmake
cmake_minimum_required(VERSION 3.19)
include(${CMAKE_CURRENT_LIST_DIR}/GameRun.cmake)
game_require(QuestRewards.cmake PROGRAM BUNDLE REFERENCE OUT)
include(${CMAKE_CURRENT_LIST_DIR}/FixtureRun.cmake)
file(MAKE_DIRECTORY ${OUT})

set(FIXTURE_SCREEN 560x350)
set(touches "")
foreach(tap "1 280 151" "241 442 140" "541 442 140" "841 300 236" "931 300 158" "1021 469 48" "1300 390 120"
            "4300 274 68" "5230 274 54" "5710 274 54")
  separate_arguments(tap)
  fixture_tap(touches ${tap})
endforeach()
file(WRITE ${OUT}/Rewards.json "[${touches}]\n")
fixture_run(QuestRewards-Profile.json 3 5712 ${OUT}/Rewards.json Rewards)

game_expect_in_order("${Rewards_output}" "output in ${OUT}/Rewards.output" "NotifyItemUsed Shell\n"
                     "Quests settled: 1, 2 complete\n" "Reward paid: 30 Gold\n"
                     "Rewards collected: loading Overworld\n")

# The record's frame, byte by byte (two hexadecimal digits a byte).
file(READ ${Rewards_save} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(SUBSTRING "${bytes}" 0 4 head)
string(SUBSTRING "${bytes}" 4 8 length_bytes)
string(SUBSTRING "${bytes}" 12 10 marks)
math(EXPR last "${digits} - 2")
string(SUBSTRING "${bytes}" ${last} 2 tail)
set(record_length 0)
foreach(at 6 4 2 0)
  string(SUBSTRING "${length_bytes}" ${at} 2 byte)
  math(EXPR record_length "${record_length} * 256 + 0x${byte}")
endforeach()
# The JSON's length in LEB128: seven bits a byte, low first, the high bit on every byte but the last.
set(json_length 0)
set(shift 0)
set(at 22)
while(TRUE)
  string(SUBSTRING "${bytes}" ${at} 2 byte)
  math(EXPR json_length "${json_length} + ((0x${byte} & 127) << ${shift})")
  math(EXPR shift "${shift} + 7")
  math(EXPR at "${at} + 2")
  math(EXPR more "0x${byte} & 128")
  if(more EQUAL 0 OR shift GREATER 28)
    break()
  endif()
endwhile()
math(EXPR leb_bytes "${shift} / 7")
math(EXPR expected_size "${json_length} + 12 + ${leb_bytes}")
math(EXPR expected_record "${size} - 6")
if(NOT head STREQUAL "7e00" OR NOT marks STREQUAL "ffeef1e9fd" OR NOT tail STREQUAL "7b"
   OR NOT size EQUAL expected_size OR NOT record_length EQUAL expected_record)
  message(SEND_ERROR "${Rewards_save} is not one framed record of its JSON (${size} bytes, the record ${record_length}, "
                     "the JSON ${json_length}: head ${head}, marks ${marks}, tail ${tail})")
endif()

file(STRINGS ${Rewards_save} save REGEX "completedQuests")
foreach(expected "\"completedQuests\":{\"1\":true,\"2\":true}" "\"capturedMobs\":{\"Mummy\":true}" "\"CurrentGold\":30,"
                 "\"savedItems\":[]")
  string(FIND "${save}" "${expected}" found)
  if(found LESS 0)
    message(SEND_ERROR "the save does not hold ${expected}: ${save}")
  endif()
endforeach()
if(NOT save MATCHES "\"SceneTimes\":{\"1\":[0-9]+(\\.[0-9]+)?}")
  message(SEND_ERROR "the save holds no play time of the Pyramid alone: ${save}")
endif()
fixture_expect_picture(${OUT}/Rewards.png ${REFERENCE})
