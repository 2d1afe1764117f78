# Runs sixfold headless with a title script from an empty data directory
# and checks the trace for the match the menus started.
# -DSIXFOLD=binary -DSCRIPT=file -DWORK=dir -DFRAMES=n -DEXPECT=text [-DARGS=...]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(
  COMMAND ${SIXFOLD} --headless ${extra} --data-dir ${WORK}/data --script ${SCRIPT}
          --frames ${FRAMES} --trace ${WORK}/trace.jsonl
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sixfold exited with ${rc}")
endif()
file(READ ${WORK}/trace.jsonl trace)
string(FIND "${trace}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the trace lacks: ${EXPECT}")
endif()
# The partner was chosen and saved before the match.
foreach(need "\"event\": \"popup\", \"id\": 8, \"open\": 0" "\"event\": \"process\", \"from\": 2, \"to\": 4")
  string(FIND "${trace}" "${need}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks: ${need}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/data/pvitemt_f)
  message(FATAL_ERROR "the partner choice was not saved")
endif()
