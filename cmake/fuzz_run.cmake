# cmake -P script of the tests fuzz_<name>: one run of a fuzz target for
# SIXFOLD_FUZZ_SECONDS (environment, default 10) on its corpus directory and
# its seed corpus (tests/fuzz/seeds/<name>) when it has one.
set(seconds 10)
if(DEFINED ENV{SIXFOLD_FUZZ_SECONDS})
  set(seconds $ENV{SIXFOLD_FUZZ_SECONDS})
endif()
# New finds go to the first directory, the build's; the seeds are only read.
set(dirs ${CORPUS})
if(SEEDS AND IS_DIRECTORY ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
execute_process(
  COMMAND ${BINARY} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=3072
          -print_final_stats=1 -artifact_prefix=${ARTIFACTS} ${dirs}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz target found a fault (exit ${rc}); the input is in ${ARTIFACTS}")
endif()
