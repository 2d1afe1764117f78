# The desktop install on a staging prefix: every file in its XDG place, and
# the installed binary starts headless on the installed assets (not the build
# tree's) and finds them without --assets.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/sixfold
          share/applications/org.sixfold.puzzles.desktop
          share/metainfo/org.sixfold.puzzles.metainfo.xml
          share/icons/hicolor/16x16/apps/sixfold.png
          share/icons/hicolor/48x48/apps/sixfold.png
          share/icons/hicolor/256x256/apps/sixfold.png
          share/icons/hicolor/512x512/apps/sixfold.png
          share/sixfold/assets/map/story.stg
          share/sixfold/assets/fonts/DejaVuSans.ttf
          share/sixfold/assets/main_2.ani)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(READ ${STAGE}/share/applications/org.sixfold.puzzles.desktop entry)
foreach(key "Type=Application" "Exec=sixfold" "Icon=sixfold" "Categories=Game;")
  string(FIND "${entry}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the menu entry lacks ${key}")
  endif()
endforeach()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${STAGE}/share/metainfo/org.sixfold.puzzles.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the metainfo does not validate:\n${out}")
  endif()
endif()
execute_process(COMMAND ${STAGE}/bin/sixfold --headless --frames 120 --data-dir ${STAGE}/data --trace
                RESULT_VARIABLE rc OUTPUT_VARIABLE trace ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${err}")
endif()
string(FIND "${trace}" "\"assets\": \"${STAGE}/bin/../share/sixfold/assets\"" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed game did not use the installed assets:\n${trace}")
endif()
string(FIND "${trace}" "\"event\": \"error\"" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "the installed game reported errors:\n${trace}")
endif()
