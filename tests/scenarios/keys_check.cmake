# Runs sixfold headless with a keys-only or pad-only script from an empty data
# directory and checks the trace: a stage of each rule set started, the
# options opened, the shop opened and an item bought.
# -DSIXFOLD=binary -DSCRIPT=file -DWORK=dir -DFRAMES=n
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${SIXFOLD} --headless --data-dir ${WORK}/data --script ${SCRIPT}
          --frames ${FRAMES} --trace ${WORK}/trace.jsonl
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sixfold exited with ${rc}")
endif()
file(READ ${WORK}/trace.jsonl trace)
set(needs
  "\"event\": \"options\", \"open\": 1"
  "\"event\": \"shop\", \"open\": 1"
  "\"event\": \"shop\", \"item\": 0, \"bought\": 1")
foreach(type 1 2 3 4 5 6)
  list(APPEND needs "\"event\": \"match\", \"mode\": 2, \"type\": ${type}, \"stage\": 1")
endforeach()
foreach(need ${needs})
  string(FIND "${trace}" "${need}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks: ${need}")
  endif()
endforeach()
