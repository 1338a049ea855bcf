# Installation (cmake --install) and the Debian package (make package, CPack).
# Everything goes to the XDG places under the prefix; the package uses /usr.

set(ZEGARNIK_HELP_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/zegarnik/help")

install(TARGETS zegarnik zegarnik-cli zegarnik-recorder-sim
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/zegarnik.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/zegarnik.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
# The other sizes are rendered from the SVG (resources/icons/render-icons.sh).
install(FILES resources/icons/zegarnik.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 128 256)
    install(FILES resources/icons/zegarnik-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME zegarnik.png)
endforeach()
# Software centres list the program by its AppStream metadata.
install(FILES packaging/appstream/pl.zegarnik.zegarnik.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Not CMAKE_INSTALL_LIBDIR: udev reads lib/udev/rules.d, never a multiarch
# folder. Under /usr that is /usr/lib/udev/rules.d, where Debian's packages
# put their rules; under /usr/local udev does not look (README).
install(FILES resources/70-zegarnik-recorder.rules
    DESTINATION lib/udev/rules.d)
# The guide lives beside the program's data, not under share/doc: it is read
# at run time, and minimal systems leave /usr/share/doc out.
install(DIRECTORY resources/help/
    DESTINATION ${ZEGARNIK_HELP_INSTALL_DIR}
    FILES_MATCHING PATTERN "*.html" PATTERN "*.css" PATTERN "*.png")
install(FILES packaging/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME zegarnik)

# The manual pages (the version filled in) and the changelog, compressed as
# Debian's tools do it: -n leaves out the name and time stamp, so the same
# sources give the same package.
find_program(ZEGARNIK_GZIP gzip REQUIRED)
set(zegarnikManPages "")
foreach(program zegarnik zegarnik-cli zegarnik-recorder-sim)
    set(page ${PROJECT_BINARY_DIR}/packaging/man/${program}.1)
    configure_file(packaging/man/${program}.1.in ${page} @ONLY)
    list(APPEND zegarnikManPages ${page}.gz)
endforeach()
configure_file(packaging/debian/changelog ${PROJECT_BINARY_DIR}/packaging/changelog COPYONLY)
set(zegarnikCompressedDocs ${zegarnikManPages} ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
foreach(compressed ${zegarnikCompressedDocs})
    string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${ZEGARNIK_GZIP} -9nkf ${plain}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(zegarnik-package-docs ALL DEPENDS ${zegarnikCompressedDocs})
install(FILES ${zegarnikManPages}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Not CMAKE_INSTALL_DOCDIR, which follows the project's name "Zegarnik":
# Debian's tools look for the package's name.
install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zegarnik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zegarnik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zegarnik <zegarnik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "working time records with an RFID time recorder")
set(CPACK_PACKAGE_DESCRIPTION
    "Zegarnik keeps the employee table and the company data, downloads the\n"
    "events of an RFID time recorder over USB HID, lets the user correct them\n"
    "and enter leave days, and produces monthly timesheets and daily reports.\n"
    "The user interface is Polish.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information for the developers; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(ZEGARNIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZEGARNIK_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Loaded at run time, so no library names them: the platform plugins
    # beyond those of libqt6gui6, the authorities for the HTTPS update and
    # Qt's Polish translation of its own dialogs.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates, qt6-translations-l10n")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6network6, libhidapi-hidraw0, libcups2, qt6-qpa-plugins, ca-certificates, qt6-translations-l10n")
endif()
# xdg-open shows the user guide and the recorder's installer; the fonts are
# those the reports were laid out with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
