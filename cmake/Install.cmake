# Installation and the Debian package: the two programs in bin/, the desktop entry, the program
# icon in the hicolor theme, and a man page for each program. `cmake --install` and `cpack -G DEB`
# (see package.sh) both use these rules.
if(NOT TM_QT)
  return()
endif()
include(GNUInstallDirs)

set(TM_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TM_MAN_PAGES talmormap talmormap-tool)

install(TARGETS talmormap talmormap-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/talmormap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS TM_ICON_SIZES)
  install(FILES resources/hicolor/${size}x${size}/apps/talmormap.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages get the version and are compressed, as Debian keeps them.
set(TM_VERSION ${PROJECT_VERSION})
set(man_outputs)
foreach(page IN LISTS TM_MAN_PAGES)
  configure_file(packaging/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
                     COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/man/${page}.1
                     DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1 VERBATIM)
  list(APPEND man_outputs ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(tm_man_pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talmormap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TalmorMap maintainers <maintainers@talmormap.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map viewer and editor for the world of a game server")
set(CPACK_PACKAGE_DESCRIPTION
    "TalmorMap draws a game server's world from the game client's data files and lays the server's map \
script over it: regions, teleporters, moongates and locations, which it edits and saves back. \
talmormap-tool writes a demo world, checks scripts and renders areas of the map.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the window needs Qt's platform plugins besides them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The package, installed into a scratch root: the programs run from there. Release trees only (a
# sanitizer tree's programs are not what is shipped).
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TM_SANITIZE)
  add_test(NAME PackageInstallsIntoAScratchRoot
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(PackageInstallsIntoAScratchRoot PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
