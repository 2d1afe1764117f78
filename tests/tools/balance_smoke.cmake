# A small run of the balance tool on the real game: a 2x2 versus matrix, three
# stages and a short classic game on two seeds each, and a refused level. It
# checks that the runs happen and the tables are printed and filled, not any
# balance figure. -DBALANCE=the tool -DWORK=a scratch directory.
file(MAKE_DIRECTORY ${WORK})

function(run_balance name)
  execute_process(COMMAND ${BALANCE} ${ARGN} --quiet -j 4
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 600)
  file(WRITE ${WORK}/${name}.txt "${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "balance ${name}: exit ${rc}\n${err}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect name pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "balance ${name}: no match for '${pattern}' in\n${out}")
  endif()
endfunction()

# Every cell played both seeds to a decision (games 2, undecided 0, not run 0).
run_balance(versus versus --players 1,2 --opponents 1,2 --levels 1 --seeds 2)
foreach(p 1 2)
  foreach(q 1 2)
    expect(versus "\n${p} +${q} +1 +2 +[0-9]+% \\[[0-9]+-[0-9]+\\] +0 +0 +[0-9.]+ +[0-9.]+ +[0-9.]+\n")
  endforeach()
endforeach()
expect(versus "Player win rate by opponent rule set and level")
expect(versus "Pairings at level 1")

# The same matches through the two-player path, a computer standing in for
# player 2: both win rates shown, and every seed ends as it did.
run_balance(two versus --players 1 --opponents 2 --levels 2 --seeds 2 --two-players)
expect(two "through the two-player path")
expect(two "\n1 +2 +2 +[0-9]+% \\[[0-9]+-[0-9]+\\] +[0-9]+% \\[[0-9]+-[0-9]+\\] +0 / 0 +2 / 2\n")

run_balance(stages stages --types 1 --stages 1-3 --seeds 2)
expect(stages "\n1-10 +6 +[0-9]+% \\[[0-9]+-[0-9]+\\] +[0-9.]+ ")

run_balance(classic classic --types 1 --seeds 2 --frames 3600)
expect(classic "Classic ramp")
expect(classic "\n1 +2 +[0-9]+ ")

# CSV with the raw rows: one line per run.
run_balance(csv stages --types 2 --stages 1 --seeds 2 --csv --runs)
expect(csv "\n# Runs\ntype,stage,seed,outcome,")
expect(csv "\n2,1,1,(won|lost|undecided),")
expect(csv "\n2,1,2,(won|lost|undecided),")

# A level the game's --start refuses is reported as refused, not as a loss.
run_balance(refused versus --players 1 --opponents 1 --levels 1,9 --seeds 1)
expect(refused "refused by the game")
expect(refused "\n1 +[0-9]+% \\[[0-9]+-[0-9]+\\] +refused +-\n")
