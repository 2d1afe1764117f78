# Title scenarios: first runs that go through the menus as a player would
# and start a match. Included from this directory's CMakeLists.
set(title_scenarios
  "first_run|title_first_run.txt|760|\"event\": \"match\", \"mode\": 2, \"type\": 1, \"stage\": 1|"
  "story_landscape|title_story_landscape.txt|700|\"event\": \"match\", \"mode\": 1, \"type\": 1, \"stage\": 1|--landscape"
  "capsules|title_capsules.txt|760|\"event\": \"match\", \"mode\": 2, \"type\": 6, \"stage\": 1|")
foreach(entry ${title_scenarios})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 script)
  list(GET parts 2 frames)
  list(GET parts 3 expect)
  list(GET parts 4 args)
  add_test(NAME scenario_title_${name}
    COMMAND ${CMAKE_COMMAND} -DSIXFOLD=$<TARGET_FILE:sixfold>
            -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/${script} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work_title_${name}
            -DFRAMES=${frames} "-DEXPECT=${expect}" "-DARGS=${args}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/title_check.cmake)
  set_tests_properties(scenario_title_${name} PROPERTIES TIMEOUT 300)
endforeach()

# Every screen of the way by keys alone, and by a gamepad alone.
foreach(input keys pad)
  add_test(NAME scenario_${input}_only
    COMMAND ${CMAKE_COMMAND} -DSIXFOLD=$<TARGET_FILE:sixfold>
            -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/${input}_only.txt
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work_${input}_only -DFRAMES=7300
            -P ${CMAKE_CURRENT_SOURCE_DIR}/keys_check.cmake)
  set_tests_properties(scenario_${input}_only PROPERTIES TIMEOUT 300)
endforeach()
