# What `cmake --install` puts where, and the Debian package.
#   bin/skorvin, bin/skorvin-start          the program and its desktop launcher
#   share/skorvin/                          fonts, starter library, demo
#   share/doc/skorvin/SKORVIN.pdf           the manual (docs/)
#   share/man/man1/skorvin.1.gz             the man page (docs/)
#   share/applications/skorvin.desktop      the desktop entry
#   share/icons/hicolor/scalable/apps/      the icon
#   share/mime/packages/skorvin.xml         the MIME type of .sks files
# The program finds share/skorvin beside its own bin/ first, so the tree
# works under any prefix and when moved.

install(FILES ${PROJECT_SOURCE_DIR}/data/skorvinlib.skl ${PROJECT_SOURCE_DIR}/data/skorvinlib.pins
        ${PROJECT_SOURCE_DIR}/data/testcircuit.sks
        DESTINATION ${CMAKE_INSTALL_DATADIR}/skorvin)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/skorvin-start DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/skorvin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/skorvin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/skorvin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# --- Debian package: cpack -G DEB in the build directory ----------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skorvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "SKORVIN")
set(CPACK_PACKAGE_CONTACT "SKORVIN developers <skorvin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven editor for electronic schematic diagrams")
set(CPACK_PACKAGE_DESCRIPTION
    "SKORVIN draws schematics with one-letter commands: lines, buses, arcs,
fills, junctions, texts and symbols from a parts library placed in eight
orientations, with a library editor, and exports them as PNG images.
A starter library of about fifty symbols and a demo circuit are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its modules link (libpng, the C++ runtime; SDL2
# in the window module, cairo, FreeType and potrace in the vector module) as
# dpkg-shlibdeps finds them; the launcher needs only the shell and coreutils,
# which every system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF export embeds Liberation Sans, read at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info")
set(CPACK_STRIP_FILES ON)
include(CPack)
