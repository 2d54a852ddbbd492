# The Vexilpad package: the program Vexilpad::cli (vexilpad-cli) and
# vexilpad_add_charset(), which turns a charset into C source and a header at
# build time. The same file serves an installation and a build folder.
if(CMAKE_VERSION VERSION_LESS 3.20)
    set(Vexilpad_FOUND FALSE)
    set(Vexilpad_NOT_FOUND_MESSAGE "Vexilpad needs CMake 3.20 or later, this is ${CMAKE_VERSION}")
    return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/VexilpadTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/VexilpadAddCharset.cmake")
