# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and std::mutex need). Programs are linked
# statically, so that they run under Wine or on Windows without DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Test programs run under Wine, also when ctest lists their tests. Debian's
# wine64 package alone puts its loader outside PATH.
find_program(VEXIL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VEXIL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXIL_WINE})
endif()
# The editor links a Qt cross-built for Windows (scripts/qt-windows), named by
# VEXIL_WINDOWS_QT; its moc, rcc and uic are the build host's Qt.
if(VEXIL_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VEXIL_WINDOWS_QT})
    set(QT_HOST_PATH /usr CACHE PATH "Host Qt")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake files")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXIL_WINDOWS_QT)
