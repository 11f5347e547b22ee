# Installation and the Debian package, included by the top-level
# CMakeLists.txt once every program exists.

# Installation. Debian keeps games in /usr/games: the game and every program
# installed beside it with the same destination, ${CMAKE_INSTALL_BINDIR}, go
# to games/ under the prefix (/usr/games in the package).
set(CMAKE_INSTALL_BINDIR games)
include(GNUInstallDirs)
set(LANTERN_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lantern)

install(TARGETS lantern lantern-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry names the game by its installed path, known only when
# installing (cpack and cmake --install --prefix choose the prefix then).
set(LANTERN_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/install/${LANTERN_APP_ID}.desktop)
install(CODE "
  set(LANTERN_APP_ID ${LANTERN_APP_ID})
  set(LANTERN_GAME \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lantern\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/lantern.desktop.in\" \"${LANTERN_DESKTOP_ENTRY}\" @ONLY)
")
install(FILES ${LANTERN_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(resources/lantern.metainfo.xml.in ${PROJECT_BINARY_DIR}/install/${LANTERN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/install/${LANTERN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons, all drawn by tools/cardart: the window's own 32 x 32 and the others.
set(LANTERN_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/lantern.png DESTINATION ${LANTERN_ICONS}/32x32/apps RENAME ${LANTERN_APP_ID}.png)
foreach(size 16 22 24 48 64 128 256)
  install(FILES resources/icons/${size}x${size}.png DESTINATION ${LANTERN_ICONS}/${size}x${size}/apps
          RENAME ${LANTERN_APP_ID}.png)
endforeach()
install(FILES resources/icons/scalable.svg DESTINATION ${LANTERN_ICONS}/scalable/apps RENAME ${LANTERN_APP_ID}.svg)

# The manual page and the Debian changelog, compressed as Debian wants them
# (gzip -n: no name or time stamp, so the files do not change between builds).
find_program(GZIP gzip REQUIRED)
foreach(file docs/lantern.6 docs/lantern-solve.6 packaging/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/install/${name}.gz
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/${file} > ${PROJECT_BINARY_DIR}/install/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${file} VERBATIM)
  list(APPEND LANTERN_COMPRESSED ${PROJECT_BINARY_DIR}/install/${name}.gz)
endforeach()
add_custom_target(compressed-docs ALL DEPENDS ${LANTERN_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/install/lantern.6.gz ${PROJECT_BINARY_DIR}/install/lantern-solve.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/install/changelog.gz packaging/copyright DESTINATION ${LANTERN_DOCDIR})

# The Debian package: scripts/package builds it and checks it with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantern)
set(CPACK_PACKAGE_CONTACT "${LANTERN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANTERN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "patience card game with a Japanese interface")
# The long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lantern is a single-player patience (solitaire) card game whose window,
buttons and rules are in Japanese. Seven tableau piles, a hand of 24 cards
and a discard pile: build the four goal piles, one suit each, from ace to
king. Cards build down on the tableau by a different suit, not colour, and
while the hand still holds cards a one-card pile can be neither moved nor
built on.

Cards are dragged with the mouse or sent home with a double-click, and an
automatic mode sends every card that fits to its goal pile. Between games
the table plays an animation of cards. The cards are drawn sharp on screens
of normal and of high density.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lantern-patience.org/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Installed into a staging DESTDIR with the real prefix, so that the menu
# entry names /usr/games/lantern.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries are found by dpkg-shlibdeps; the window-system plugin and the
# Japanese faces are loaded at run time and must be named.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's Wayland plugin: without it the game runs on Wayland desktops through
# Xwayland only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
