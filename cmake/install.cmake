# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game as a Linux game (cmake --install): the binary, its art under
# share/marovant, the desktop menu entry, the icons, the AppStream metainfo and the
# man page; and the Debian package made from the same install (cpack -G DEB).
set(MV_APP_ID game.marovant.Marovant)
set(MV_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS marovant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/sprites DESTINATION ${CMAKE_INSTALL_DATADIR}/marovant
        COMPONENT game FILES_MATCHING PATTERN "*.svg")
install(FILES ${MV_DIST}/${MV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${MV_DIST}/${MV_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)
install(FILES ${MV_DIST}/marovant.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
# The licence and the notices of what the game runs with.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICES ${CMAKE_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt
              ${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-SA-4.0.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
file(GLOB MV_SCREENSHOTS CONFIGURE_DEPENDS ${MV_DIST}/screenshots/*.png)
install(FILES ${MV_SCREENSHOTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/marovant/screenshots COMPONENT game)

# The metainfo carries the game's version and the date of this build's configuration.
string(TIMESTAMP MV_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${MV_DIST}/${MV_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${MV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${MV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

# The icon at the hicolor theme's sizes, rasterised from the SVG.
find_program(MV_RSVG rsvg-convert)
if(MV_RSVG)
  set(MV_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}/${MV_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}
      COMMAND ${MV_RSVG} -w ${size} -h ${size} ${MV_DIST}/${MV_APP_ID}.svg -o ${png}
      DEPENDS ${MV_DIST}/${MV_APP_ID}.svg
      COMMENT "Icon ${size}x${size}")
    list(APPEND MV_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
  add_custom_target(marovant_icons ALL DEPENDS ${MV_ICON_PNGS})
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): the install has the scalable icon only")
endif()

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marovant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marovant developers")
set(CPACK_PACKAGE_CONTACT "The Marovant developers <developers@marovant.game>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time naval battle of the 1940s Pacific")
set(CPACK_PACKAGE_DESCRIPTION
    "Command an aircraft carrier on a randomly generated sea of tropical islands: steer\n"
    "it, fly its fighter-bomber, send sorties, land marines to take the enemy's flag\n"
    "points and man the deck gun against enemy carriers, warships, bombers and island\n"
    "defences. Plays with a keyboard, a touch screen or a gamepad.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marovant.game/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the binary links come from dpkg-shlibdeps; the speech library (opened
# at run time for the radio voices) and the fonts it draws its text with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libespeak-ng1, fonts-dejavu-core")
# Only the game itself goes in: no test, benchmark or library of the build.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};marovant;game;/")
include(CPack)
