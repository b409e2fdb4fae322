# Installation beside the program (desktop entry, icon, menu-file type,
# manual, demo directory) and the Debian package built by `make package`.
include(GNUInstallDirs)

set(CV_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CV_MANUAL_DIR ${CMAKE_SOURCE_DIR}/docs/manual)

# The desktop entry is named by the AppStream id, as the metainfo says.
install(FILES ${CV_PACKAGING_DIR}/org.corvela.cvmenued.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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

# What a Debian package carries beside the program: the licence in the
# machine-readable form, the changelog, the manual page made from --help,
# the AppStream metainfo and the manual's registration.
set(CV_DOC_OUT ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${CV_DOC_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CV_DOC_OUT}
  COMMAND gzip -9n -c ${CV_PACKAGING_DIR}/changelog > ${CV_DOC_OUT}/changelog.gz
  DEPENDS ${CV_PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${CV_DOC_OUT}/changelog.gz)
install(FILES ${CV_PACKAGING_DIR}/copyright ${CV_DOC_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CV_PACKAGING_DIR}/cvmenued.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.corvela.cvmenued.metainfo.xml)
install(FILES ${CV_PACKAGING_DIR}/cvmenued.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME cvmenued)

find_program(CV_HELP2MAN help2man)
if(CV_HELP2MAN)
  add_custom_command(
    OUTPUT ${CV_DOC_OUT}/cvmenued.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CV_DOC_OUT}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:cvmenued> -DHELP2MAN=${CV_HELP2MAN}
            -DINCLUDE=${CV_PACKAGING_DIR}/cvmenued.h2m
            -DOUT=${CV_DOC_OUT}/cvmenued.1.gz -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS cvmenued ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake ${CV_PACKAGING_DIR}/cvmenued.h2m
    COMMENT "Writing the manual page from --help")
  add_custom_target(manpage ALL DEPENDS ${CV_DOC_OUT}/cvmenued.1.gz)
  install(FILES ${CV_DOC_OUT}/cvmenued.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no manual page (scripts/install-deps.sh installs it)")
endif()

# A stripped program, as a distribution ships it: besides the symbols, the
# compiler's notes (.comment, .note) go too. Only where the install strips
# (the package, cmake --install --strip).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/cvmenued\"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"strip failed on cvmenued\")
    endif()
  endif()")

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cvmenued)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvela Graphic")
set(CPACK_PACKAGE_CONTACT "Corvela Graphic Menu Editor maintainers <cvmenued@corvela.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvela.org/cvmenued/")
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
# The CD image library too is loaded at run time, when an image is made: at
# least the version whose header the program was built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, libisofs6 (>= ${CV_LIBISOFS_VERSION})")
# osslsigncode and openssl sign the player of --publish --sign;
# qt6-translations-l10n: Qt's own texts (standard buttons, dialogs) in the
# user's language beside the editor's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, xdg-utils, osslsigncode, openssl, qt6-translations-l10n")
# corvplay.exe holds the mingw-w64 runtime (libstdc++, libgcc, winpthreads and
# the C runtime's static libraries) linked in: Built-Using names the source
# packages of the very files the cross compiler links, at their versions.
set(CV_BUILT_USING)
foreach(lib libstdc++.a libgcc.a libwinpthread.a libmingwex.a)
  execute_process(COMMAND ${CV_MINGW_CXX} -print-file-name=${lib}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query -S ${path} OUTPUT_VARIABLE owner RESULT_VARIABLE rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${lib} of the Windows cross compiler (${path}) belongs to no Debian package")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${owner}
                  OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND CV_BUILT_USING "${source}")
endforeach()
list(REMOVE_DUPLICATES CV_BUILT_USING)
list(SORT CV_BUILT_USING)
list(JOIN CV_BUILT_USING ", " CPACK_DEBIAN_BUILT_USING)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/builtusing.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The directories a package owns get the usual modes whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)

# The package is checked by lintian (any error or warning fails) and the
# metainfo by appstreamcli; `make package` runs the same check.
if(CV_TESTS AND NOT CV_SANITIZE)
  add_test(NAME package_lintian COMMAND sh ${CV_PACKAGING_DIR}/lint-package.sh ${CMAKE_BINARY_DIR} --make)
  set_tests_properties(package_lintian PROPERTIES TIMEOUT 600)
endif()
