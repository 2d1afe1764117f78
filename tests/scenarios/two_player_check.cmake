# A two-player match through the real binary: both boards played by
# scripted input (two virtual gamepads, or the keyboard split in two), each
# pressing a round of moves, turns and drops until one board tops out. The
# trace must show inputs reaching both boards and the match decided.
# With -DRECORD=1 the match is played twice on one data directory: the
# second leaves every saved file as the first left it (a two-player match
# writes no stars, experience, gems nor achievements), while a versus match
# against the computer on the same directory changes the record.
# -DSIXFOLD=binary -DWORK=dir -DTYPES=a,b -DINPUT=pads|keys [-DFRAMES=n] [-DRECORD=1]
if(NOT FRAMES)
  set(FRAMES 12000)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

# One round per board: sideways, a turn, a drop; then the other way, the
# other turn, a soft drop (a pull in the magic drop) and a drop. The drop
# is Space or F: a hard drop, the magic drop's throw, the 8x8's place.
if(INPUT STREQUAL "pads")
  set(round0 "pad 0 dpleft" "pad 0 a" "pad 0 dpup" "pad 0 dpright" "pad 0 b" "pad 0 dpdown" "pad 0 dpup")
  set(round1 "pad 1 dpright" "pad 1 a" "pad 1 dpup" "pad 1 dpleft" "pad 1 b" "pad 1 dpdown" "pad 1 dpup")
else()
  set(round0 "key Left" "key X" "key Space" "key Right" "key Z" "key Down" "key Space")
  set(round1 "key D" "key E" "key F" "key A" "key Q" "key S" "key F")
endif()
list(LENGTH round0 steps)
set(script "# generated: ${INPUT}, rule sets ${TYPES}\n")
set(frame 400)
set(i 0)
while(frame LESS FRAMES)
  math(EXPR at "${i} % ${steps}")
  list(GET round0 ${at} a)
  list(GET round1 ${at} b)
  math(EXPR up "${frame} + 3")
  # Board 1 a few frames later, so the two never press on the same frame.
  math(EXPR frame1 "${frame} + 7")
  math(EXPR up1 "${frame} + 10")
  string(APPEND script "${frame} ${a} down\n${up} ${a} up\n${frame1} ${b} down\n${up1} ${b} up\n")
  math(EXPR frame "${frame} + 16")
  math(EXPR i "${i} + 1")
endwhile()
file(WRITE ${WORK}/script.txt "${script}")

function(play start trace)
  execute_process(
    COMMAND ${SIXFOLD} --headless --data-dir ${WORK}/data --seed 11 --start ${start}
            --frames ${FRAMES} --trace ${trace} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sixfold exited with ${rc}")
  endif()
endfunction()

# The saved files but the replays (each match keeps its recording).
function(record_hashes out)
  file(GLOB files RELATIVE ${WORK}/data ${WORK}/data/*)
  list(SORT files)
  set(all "")
  foreach(f ${files})
    if(NOT IS_DIRECTORY ${WORK}/data/${f})
      file(SHA256 ${WORK}/data/${f} h)
      string(APPEND all "${f} ${h}\n")
    endif()
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

if(RECORD)
  play(versus2,${TYPES} ${WORK}/first.jsonl --script ${WORK}/script.txt)
  record_hashes(before)
endif()
play(versus2,${TYPES} ${WORK}/trace.jsonl --script ${WORK}/script.txt)
if(RECORD)
  # Player 1's win is the end that would give experience.
  file(READ ${WORK}/trace.jsonl second)
  if(NOT second MATCHES "\"event\": \"players\", \"winner\": 0")
    message(FATAL_ERROR "player 1 did not win this pairing: the check would see no experience")
  endif()
  record_hashes(after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "a two-player match changed the saved files:\nbefore\n${before}after\n${after}")
  endif()
  string(REPLACE "," ";" pair "${TYPES}")
  list(GET pair 0 t0)
  list(GET pair 1 t1)
  # The computer on board 0 beats EASY's (no script: no keys over its
  # result): the experience reaches the record.
  play(versus,${t0},${t1},1 ${WORK}/computer.jsonl --autoplay)
  file(READ ${WORK}/computer.jsonl won)
  if(NOT won MATCHES "\"event\": \"result\", \"stars\": [0-9]+, \"score\": [0-9]+, \"exp\": [1-9]")
    message(FATAL_ERROR "the match against the computer was not won with experience: the check sees nothing")
  endif()
  record_hashes(computer)
  if(computer STREQUAL after)
    message(FATAL_ERROR "a won match against the computer left the record as it was: the check sees nothing")
  endif()
endif()
file(READ ${WORK}/trace.jsonl trace)
foreach(need "\"event\": \"players\", \"count\": 2, \"board1\": \"person\""
             "\"event\": \"control\", \"board\": 0" "\"event\": \"control\", \"board\": 1"
             "\"event\": \"players\", \"winner\": ")
  string(FIND "${trace}" "${need}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks: ${need}")
  endif()
endforeach()
# The match's recording plays back to the same end on the same frame, both
# players' inputs included.
string(REGEX MATCH "{\"frame\": [0-9]+, \"event\": \"players\", \"winner\": [01]" ended "${trace}")
file(GLOB recordings ${WORK}/data/replays/recent-*.rpl)
list(SORT recordings)
list(GET recordings 0 first)
execute_process(
  COMMAND ${SIXFOLD} --headless --data-dir ${WORK}/replayed --replay ${first} --frames ${FRAMES}
          --trace ${WORK}/replayed.jsonl
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(READ ${WORK}/replayed.jsonl replayed)
string(FIND "${replayed}" "${ended}" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the recording of the match did not end as it did (${ended}), exit ${rc}")
endif()
string(REGEX MATCH "\"winner\": [01], \"wins\": \\[[0-9]+, [0-9]+\\]" result "${trace}")
message(STATUS "${INPUT} ${TYPES}: ${result}")
