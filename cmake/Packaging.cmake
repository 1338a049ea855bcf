# Installation (cmake --install) and the Debian package (make package, CPack).
# Everything goes to the XDG places under the prefix; the package uses /usr.

set(ZEGARNIK_HELP_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/zegarnik/help")

install(TARGETS zegarnik zegarnik-cli zegarnik-recorder-sim
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/zegarnik.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/zegarnik.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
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
    # beyond those of libqt6gui6, and the authorities for the HTTPS update.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6network6, libhidapi-hidraw0, qt6-qpa-plugins, ca-certificates")
endif()
# xdg-open shows the user guide and the recorder's installer; the fonts are
# those the reports were laid out with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
