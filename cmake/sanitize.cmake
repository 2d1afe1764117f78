# The sanitizer build and the fuzz targets' place in the test suite.
#
# -DSIXFOLD_SANITIZE=ON builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (float casts included; errors stop the program),
# and builds the leak suppressions of tests/support/lsan.supp into every
# executable, so that the asset tools run during the build and the tests
# need no LSAN_OPTIONS.
#
# The fuzz targets (tests/fuzz) need clang's libFuzzer. A clang build with
# -DSIXFOLD_FUZZ=ON registers them as tests itself; any other build, when
# clang++ can link a fuzzer here, gets a clang sub-build in <build>/fuzz
# (made by the test fuzz_build) and the same tests on its binaries. Each run
# takes SIXFOLD_FUZZ_SECONDS from the environment (default 10) and keeps its
# corpus in <build>/fuzz-corpus/<name>, so later runs start from what earlier
# ones found.
option(SIXFOLD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(SIXFOLD_SANITIZE)
  # float-cast-overflow is not part of GCC's "undefined": a NaN or huge
  # float turned into an int is exactly what hostile input brings.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

set(SIXFOLD_FUZZ_RUNNER ${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)

# One test running the fuzz target `binary` for the time budget.
function(sixfold_add_fuzz_test name binary)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  set(artifacts ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  file(MAKE_DIRECTORY ${corpus} ${artifacts})
  # A checked-in seed corpus is read along, never written to.
  set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name})
  add_test(NAME fuzz_${name}
    COMMAND ${CMAKE_COMMAND} -DBINARY=${binary} -DCORPUS=${corpus} -DSEEDS=${seeds}
            -DARTIFACTS=${artifacts}/ -P ${SIXFOLD_FUZZ_RUNNER})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 86400 LABELS fuzz)
  if(ARGC GREATER 2)
    set_tests_properties(fuzz_${name} PROPERTIES FIXTURES_REQUIRED ${ARGV2})
  endif()
endfunction()

# Run once the whole tree is configured, when every target exists.
function(_sixfold_sanitize_finish)
  if(SIXFOLD_SANITIZE)
    file(STRINGS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp lines REGEX "^[a-z_]+:")
    set(text "")
    foreach(line ${lines})
      string(APPEND text "${line}\\n")
    endforeach()
    set(source ${CMAKE_BINARY_DIR}/lsan_suppressions.c)
    file(CONFIGURE OUTPUT ${source} CONTENT
      "/* Generated from tests/support/lsan.supp. */\nconst char* __lsan_default_suppressions(void) { return \"${text}\"; }\n")
    set(dirs ${CMAKE_SOURCE_DIR})
    while(dirs)
      list(POP_FRONT dirs dir)
      get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
      list(APPEND dirs ${subdirs})
      get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "EXECUTABLE")
          target_sources(${t} PRIVATE ${source})
        endif()
      endforeach()
    endwhile()
  endif()

  if(SIXFOLD_FUZZ OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()  # a clang build fuzzes itself (SIXFOLD_FUZZ) or not at all
  endif()
  find_program(SIXFOLD_CLANG clang)
  find_program(SIXFOLD_CLANGXX clang++)
  if(NOT SIXFOLD_CLANG OR NOT SIXFOLD_CLANGXX)
    return()
  endif()
  set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz_probe)
  file(WRITE ${probe}.cpp "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
  execute_process(COMMAND ${SIXFOLD_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe}.cpp -o ${probe}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(STATUS "Fuzz targets: clang++ cannot link libFuzzer here; not part of the tests")
    return()
  endif()
  set(sub ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME fuzz_build
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBINARY=${sub} -DGENERATOR=${CMAKE_GENERATOR}
            -DCLANG=${SIXFOLD_CLANG} -DCLANGXX=${SIXFOLD_CLANGXX} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fuzz_build.cmake)
  set_tests_properties(fuzz_build PROPERTIES TIMEOUT 7200 FIXTURES_SETUP fuzz_binaries LABELS fuzz)
  file(GLOB harnesses ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(h ${harnesses})
    get_filename_component(name ${h} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    sixfold_add_fuzz_test(${name} ${sub}/tests/fuzz/fuzz_${name} fuzz_binaries)
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _sixfold_sanitize_finish)
