# Installation on a Linux desktop: the editor and vexilpad-cli, a launcher that
# opens .chs files, the icon, the MIME types of the two file formats, the
# starter charset, the board presets and the import example. CPack builds a
# Debian package of the same files.
include(GNUInstallDirs)

# The programs link only system libraries; an installed binary needs no search
# path of its own.
set_target_properties(vexilpad vexilpad-cli vexilpad-cli-qt
    PROPERTIES INSTALL_RPATH "")
install(TARGETS vexilpad
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(TARGETS vexilpad-cli EXPORT VexilpadTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
# vexilpad-cli's companion for render, which needs Qt; only vexilpad-cli runs it.
install(TARGETS vexilpad-cli-qt
    RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vexilpad)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app-icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME vexilpad.svg)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME vexilpad.xml)
install(FILES ${PROJECT_SOURCE_DIR}/examples/ascii.chs ${PROJECT_SOURCE_DIR}/examples/ascii.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/boards ${PROJECT_SOURCE_DIR}/examples/import
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples)
# The editor offers the board presets from its own data folder (see ui/BoardPresets).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/boards/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/vexilpad/boards
    FILES_MATCHING PATTERN "*.sea")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/firmware
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples
    USE_SOURCE_PERMISSIONS
    PATTERN build EXCLUDE
    PATTERN .gitignore EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME vexilpad-cli)

# The licence, the changelog and a manual page for each program, compressed
# as Debian wants them: gzip -9 without a name or time stamp, so the files are
# the same in every build.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad)
set(vexil_compressed)
foreach(source packaging/changelog packaging/vexilpad.1 packaging/vexilpad-cli.1)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source} ${compressed}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND vexil_compressed ${compressed})
endforeach()
add_custom_target(vexil_package_docs ALL DEPENDS ${vexil_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/vexilpad.1.gz
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/vexilpad-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(VEXIL_PACKAGE_MAINTAINER "Vexilpad maintainers <maintainers@vexilpad.example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexilpad)
set(CPACK_PACKAGE_VENDOR "Vexilpad")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexilpad composes the characters of 14-segment displays (VFD and LED digits) by\n"
    "clicking segments, collects them in a charset file (.chs) and exports it as C\n"
    "source for microcontroller firmware, in four table layouts and either byte\n"
    "order, through a segment-to-bit assignment (.sea). vexilpad-cli lists, checks,\n"
    "renders and exports charset files without a window, for firmware builds.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${VEXIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEXIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VEXIL_WEBSITE_ADDRESS}")
# The Qt libraries and the C++ runtime come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
