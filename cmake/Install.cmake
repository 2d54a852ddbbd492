# Installation on a Linux desktop: the editor and vexilpad-cli, a launcher that
# opens .chs files, the icon, the MIME types of the two file formats, the
# starter charset, the board presets and the import example. CPack builds two
# Debian packages of the same files, one per component: vexilpad-cli (component
# cli, the command line and what a firmware build uses, no Qt) and vexilpad
# (component editor, everything that needs Qt).
include(GNUInstallDirs)

# The programs link only system libraries; an installed binary needs no search
# path of its own.
set_target_properties(vexilpad vexilpad-cli vexilpad-cli-qt
    PROPERTIES INSTALL_RPATH "")
# On Windows the programs sit at the top of the folder, as in the portable zip
# (scripts/package-windows), whose CMake package is this installation's.
set(vexil_program_dir ${CMAKE_INSTALL_BINDIR})
if(WIN32)
    set(vexil_program_dir .)
endif()
install(TARGETS vexilpad COMPONENT editor
    RUNTIME DESTINATION ${vexil_program_dir}
    BUNDLE DESTINATION .)
install(TARGETS vexilpad-cli EXPORT VexilpadTargets COMPONENT cli
    RUNTIME DESTINATION ${vexil_program_dir})
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
# vexilpad-cli's companion for render's PNG, which needs Qt; only vexilpad-cli
# runs it. It goes with the editor, which brings the same Qt libraries.
# On Windows it sits beside vexilpad-cli, where that looks for it.
set(vexil_companion_dir ${CMAKE_INSTALL_LIBEXECDIR}/vexilpad)
if(WIN32)
    set(vexil_companion_dir ${vexil_program_dir})
endif()
install(TARGETS vexilpad-cli-qt COMPONENT editor
    RUNTIME DESTINATION ${vexil_companion_dir})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad.desktop COMPONENT editor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app-icon.svg COMPONENT editor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME vexilpad.svg)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad-mime.xml COMPONENT editor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME vexilpad.xml)
# The examples serve the command line; the editor, which depends on it, opens them too.
install(FILES ${PROJECT_SOURCE_DIR}/examples/ascii.chs ${PROJECT_SOURCE_DIR}/examples/ascii.png
    COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/boards ${PROJECT_SOURCE_DIR}/examples/import
    COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples)
# The editor offers the board presets from this data folder (see ui/BoardPresets);
# vexilpad-cli's manual page names them there for --assignment.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/boards/ COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/vexilpad/boards
    FILES_MATCHING PATTERN "*.sea")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/firmware COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad/examples
    USE_SOURCE_PERMISSIONS
    PATTERN build EXCLUDE
    PATTERN .gitignore EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexilpad-cli.bash COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME vexilpad-cli)

# The licence, the changelog and a manual page for each program, compressed
# as Debian wants them: gzip -9 without a name or time stamp, so the files are
# the same in every build.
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
# Each package has the licence and the changelog in its own doc folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz COMPONENT editor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilpad-cli)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/vexilpad.1.gz COMPONENT editor
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/vexilpad-cli.1.gz COMPONENT cli
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(VEXIL_PACKAGE_MAINTAINER "Vexilpad maintainers <maintainers@vexilpad.example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
# Two packages: a CI image that only regenerates tables takes vexilpad-cli and
# no Qt; vexilpad adds the editor and render's PNG companion.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli editor)
set(CPACK_PACKAGE_NAME vexilpad)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME vexilpad-cli)
set(CPACK_DEBIAN_EDITOR_PACKAGE_NAME vexilpad)
set(CPACK_PACKAGE_VENDOR "Vexilpad")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first line of each description is its package's summary. CPackDeb would
# put one summary for all in front of both, unless it is CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_EDITOR_DESCRIPTION
    "${PROJECT_DESCRIPTION}\n"
    "Vexilpad composes the characters of 14-segment displays (VFD and LED digits) by\n"
    "clicking segments, collects them in a charset file (.chs) and exports it as C\n"
    "source for microcontroller firmware, in four table layouts and either byte\n"
    "order, through a segment-to-bit assignment (.sea).\n"
    ".\n"
    "This package holds the editor and the part of vexilpad-cli that draws PNG\n"
    "pictures (render).")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "command line for charsets of 14-segment displays, without Qt\n"
    "vexilpad-cli lists, checks, imports and exports the charset files (.chs) of\n"
    "the Vexilpad editor and renders them as SVG, without a window, for firmware\n"
    "builds: C source for microcontroller firmware, in four table layouts and\n"
    "either byte order, through a segment-to-bit assignment (.sea). It brings\n"
    "the CMake package for firmware builds, the board presets and the examples.\n"
    ".\n"
    "PNG pictures need the package vexilpad.")
string(JOIN "" CPACK_DEBIAN_EDITOR_DESCRIPTION ${CPACK_DEBIAN_EDITOR_DESCRIPTION})
string(JOIN "" CPACK_DEBIAN_CLI_DESCRIPTION ${CPACK_DEBIAN_CLI_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${VEXIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEXIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VEXIL_WEBSITE_ADDRESS}")
# The libraries come from the binaries themselves: Qt for the editor, only the
# C library and libacl for vexilpad-cli, which links the C++ runtime in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_EDITOR_PACKAGE_DEPENDS
    "hicolor-icon-theme, vexilpad-cli (= ${CPACK_PACKAGE_VERSION})")
set(CPACK_DEBIAN_EDITOR_PACKAGE_RECOMMENDS "qt6-wayland, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "vexilpad")
set(CPACK_STRIP_FILES ON)
include(CPack)
