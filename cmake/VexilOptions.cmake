# Compiler settings shared by every target of the project. Each target links
# vexil_options privately, executables too: a static library passes on only the
# link options (the sanitizers' runtime), never the compile flags. Nothing here
# touches global flags.
add_library(vexil_options INTERFACE)
target_compile_features(vexil_options INTERFACE cxx_std_20)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(vexil_options INTERFACE -Wall -Wextra)
    if(VEXIL_WERROR)
        target_compile_options(vexil_options INTERFACE -Werror)
    endif()
    # GCC 12 at -O3 warns of overlapping copies inside std::string that cannot
    # happen (GCC bug 105329); MinGW's release build of the tests meets it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(vexil_options INTERFACE -Wno-restrict)
    endif()
    # The fuzz targets are sanitized like the asan build.
    if(VEXIL_SANITIZE OR VEXIL_FUZZ)
        target_compile_options(vexil_options INTERFACE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(vexil_options INTERFACE -fsanitize=address,undefined)
    endif()
elseif(MSVC)
    # /utf-8: the sources are UTF-8 and the C source texts are bytes; the C
    # runtime's "use the _s functions" warnings name portable calls.
    target_compile_options(vexil_options INTERFACE /W4 /utf-8 /permissive- /Zc:__cplusplus)
    target_compile_definitions(vexil_options INTERFACE _CRT_SECURE_NO_WARNINGS)
    if(VEXIL_WERROR)
        target_compile_options(vexil_options INTERFACE /WX)
    endif()
endif()
# windows.h would otherwise define min and max as macros and pull in sockets.
if(WIN32)
    target_compile_definitions(vexil_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
