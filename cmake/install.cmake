# Installing the desktop game: the binary, the generated assets, the menu
# entry, the icons and the AppStream metainfo in their XDG places, and a
# .deb through CPack. The installed binary finds <prefix>/share/sixfold/assets
# from its own place, so the prefix may move.
include(GNUInstallDirs)

install(TARGETS sixfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${SIXFOLD_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sixfold/assets
        PATTERN "icons" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/platform/desktop/data/org.sixfold.puzzles.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/platform/desktop/data/org.sixfold.puzzles.metainfo.xml
               ${CMAKE_BINARY_DIR}/org.sixfold.puzzles.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.sixfold.puzzles.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${SIXFOLD_ASSET_DIR}/icons/sixfold_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME sixfold.png)
endforeach()

# Debian's documentation files: the copyright and a compressed changelog.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/platform/desktop/data/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/data/changelog)
add_custom_target(sixfold_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/platform/desktop/data/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sixfold)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sixfold)
set(CPACK_PACKAGE_VENDOR "Sixfold")
set(CPACK_PACKAGE_CONTACT "Sixfold developers <dev@sixfold.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Six puzzle games in stage, classic, versus and story modes")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "misc": Debian's games section expects the binary in /usr/games, where a
# user prefix install would not find it on PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six puzzle games with a computer opponent
 Sixfold plays falling tetrominoes, chain pairs, hexa columns, magic drop,
 8x8 placement, and capsules and viruses, with a computer opponent, gems,
 skins, items, levels and achievements.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
