# Installation beside the program (desktop entry, icon, menu-file type,
# manual, demo directory) and the Debian package built by `make package`.
include(GNUInstallDirs)

set(CV_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CV_MANUAL_DIR ${CMAKE_SOURCE_DIR}/docs/manual)

install(FILES ${CV_PACKAGING_DIR}/cvmenued.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CV_PACKAGING_DIR}/cvmenued.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The icon drawn for each size beside the drawing that scales.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CV_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/cvmenued.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CV_PACKAGING_DIR}/cvmenued-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME cvmenued.xml)
install(FILES ${CV_MANUAL_DIR}/CorvMn.html DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CV_MANUAL_DIR}/CorvMn-help DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The installed demo is drawn afresh for the package, so that nothing saved
# into build/demo while trying the editor out (menus, the first-use flag)
# ends up in it.
set(CV_DIST_DEMO ${CMAKE_BINARY_DIR}/dist-demo)
file(GLOB CV_MANUAL_FILES CONFIGURE_DEPENDS ${CV_MANUAL_DIR}/CorvMn.html ${CV_MANUAL_DIR}/CorvMn-help/*)
add_custom_command(
  OUTPUT ${CV_DIST_DEMO}/CorvMn.ini
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CV_DIST_DEMO}
  COMMAND cvdemogen ${CV_DIST_DEMO}
  COMMAND ${CMAKE_COMMAND} -E copy ${CV_MANUAL_DIR}/CorvMn.html ${CV_DIST_DEMO}/CorvMn.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CV_MANUAL_DIR}/CorvMn-help ${CV_DIST_DEMO}/CorvMn-help
  DEPENDS cvdemogen ${CV_MANUAL_FILES}
  COMMENT "Drawing the demo directory for installation")
add_custom_target(dist-demo ALL DEPENDS ${CV_DIST_DEMO}/CorvMn.ini)
install(DIRECTORY ${CV_DIST_DEMO}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cvmenued/demo)

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cvmenued)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvela Graphic")
set(CPACK_PACKAGE_CONTACT "Corvela Graphic Menu Editor maintainers <cvmenued@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvela Graphic Menu Editor: graphic start-up menus for CDs")
set(CPACK_PACKAGE_DESCRIPTION
    "Designs the graphic start-up menu of a CD on a live preview: a background\n"
    "bitmap, up to twenty image buttons with their commands, a text area and a\n"
    "minimise/exit area, saved as the menu definition files the menu player\n"
    "Corvela Graphic reads. Includes a checker for the menus of a CD\n"
    "(cvmenued --check), a manual and a demo menu.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary's own links (libqt6core6, libqt6gui6,
# libqt6widgets6, libxcb1, libc6, libstdc++6 ...); the windowing plugin is loaded at
# run time and has to be named, as have the picture readers that importing
# pictures loads (WebP, TIFF and more; SVG from the Qt SVG library's plugin).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
