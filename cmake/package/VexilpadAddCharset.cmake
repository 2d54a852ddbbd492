# vexilpad_add_charset(<target> CHARSET <file.chs> [ASSIGNMENT <file.sea>]
#     [LAYOUT byte|byte-code|word|code-data] [LOW_BYTE_FIRST] [NAME <array>]
#     [PRECEDING <text>] [SUCCEEDING <text>])
#
# Exports the charset with vexilpad-cli at build time, again whenever the
# charset or the assignment changes, into <stem>.c and <stem>.h (<stem>.cpp in
# a project without C) in a folder of the build tree; adds both to <target> and
# the folder to its include path, so its code includes "<stem>.h". The options
# are export's. The date line is SOURCE_DATE_EPOCH's moment when it is set,
# otherwise the time of the last commit of the charset's git checkout, read at
# build time. VEXILPAD_CLI, when set, names the program to run instead of
# Vexilpad::cli.
include_guard(GLOBAL)

# Writes text into a CMake file as a bracket argument that keeps every byte.
function(_vexilpad_bracket text out)
    set(equals "")
    while(text MATCHES "]${equals}]")
        string(APPEND equals "=")
    endwhile()
    set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

function(vexilpad_add_charset target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LOW_BYTE_FIRST"
        "CHARSET;ASSIGNMENT;LAYOUT;NAME;PRECEDING;SUCCEEDING" "")
    set(usage "vexilpad_add_charset(${target} CHARSET <file.chs> ...)")
    if(arg_UNPARSED_ARGUMENTS)
        list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
        message(FATAL_ERROR "${usage}: unknown arguments: ${unknown}")
    endif()
    foreach(keyword IN LISTS arg_KEYWORDS_MISSING_VALUES)
        # An empty text is a text; a file or a name is not.
        if(NOT keyword MATCHES "^(PRECEDING|SUCCEEDING)$")
            message(FATAL_ERROR "${usage}: ${keyword} needs a value")
        endif()
    endforeach()
    if(NOT TARGET ${target})
        message(FATAL_ERROR "${usage}: there is no target ${target}")
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(aliased ${target} ALIASED_TARGET)
    get_target_property(target_dir ${target} SOURCE_DIR)
    if(imported OR aliased)
        message(FATAL_ERROR "${usage}: ${target} is an imported or alias target")
    endif()
    # A generated source gets its rule only in the folder of the target's own
    # CMakeLists.txt.
    if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        message(FATAL_ERROR "${usage}: call it in ${target_dir}/CMakeLists.txt, "
            "where ${target} is made")
    endif()
    if(NOT arg_CHARSET)
        message(FATAL_ERROR "${usage}: CHARSET is missing")
    endif()
    if(DEFINED arg_LAYOUT AND NOT arg_LAYOUT MATCHES "^(byte|byte-code|word|code-data)$")
        message(FATAL_ERROR
            "${usage}: LAYOUT is byte, byte-code, word or code-data, not '${arg_LAYOUT}'")
    endif()

    get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
    if("C" IN_LIST languages)
        set(extension .c)
    elseif("CXX" IN_LIST languages)
        set(extension .cpp)
    else()
        message(FATAL_ERROR "${usage}: the project enables neither C nor CXX")
    endif()

    cmake_path(ABSOLUTE_PATH arg_CHARSET BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        NORMALIZE OUTPUT_VARIABLE charset)
    cmake_path(GET charset STEM LAST_ONLY stem)
    set(depends "${charset}")
    set(assignment "")
    if(DEFINED arg_ASSIGNMENT)
        cmake_path(ABSOLUTE_PATH arg_ASSIGNMENT BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
            NORMALIZE OUTPUT_VARIABLE assignment)
        list(APPEND depends "${assignment}")
    endif()

    # Two charsets of one stem would write the same files, and the later
    # table would silently replace the earlier; names that differ in case
    # alone are the same file on some systems.
    cmake_path(RELATIVE_PATH charset BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE shown)
    string(TOLOWER "${stem}" key)
    get_property(earlier TARGET ${target} PROPERTY "_VEXILPAD_CHARSET_${key}")
    if(DEFINED earlier)
        message(FATAL_ERROR "${usage}: ${earlier} and ${shown} would both be written as "
            "${stem}${extension} and ${stem}.h for ${target}; rename one of them")
    endif()
    set_property(TARGET ${target} PROPERTY "_VEXILPAD_CHARSET_${key}" "${shown}")

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/vexilpad_charsets/${target}")
    set(source "${folder}/${stem}${extension}")
    set(header "${folder}/${stem}.h")
    set(settings "${folder}/${stem}.settings.cmake")

    # The texts reach the build through a file: a command line of the build
    # tool cannot carry every character they may hold. It is written only
    # when it changes, so configuring again regenerates nothing.
    set(content "# The export of ${charset} for ${target}, read at build time.\n")
    foreach(setting charset assignment source header)
        _vexilpad_bracket("${${setting}}" quoted)
        string(APPEND content "set(${setting} ${quoted})\n")
    endforeach()
    foreach(option LAYOUT NAME PRECEDING SUCCEEDING LOW_BYTE_FIRST)
        _vexilpad_bracket("${arg_${option}}" quoted)
        string(APPEND content "set(${option} ${quoted})\n")
    endforeach()
    file(WRITE "${settings}.new" "${content}")
    configure_file("${settings}.new" "${settings}" COPYONLY)

    if(VEXILPAD_CLI)
        if(NOT IS_ABSOLUTE "${VEXILPAD_CLI}" OR NOT EXISTS "${VEXILPAD_CLI}")
            message(FATAL_ERROR "${usage}: VEXILPAD_CLI is not the full name of a program: "
                "${VEXILPAD_CLI}")
        endif()
        set(program "${VEXILPAD_CLI}")
    elseif(TARGET Vexilpad::cli)
        set(program "$<TARGET_FILE:Vexilpad::cli>")
    else()
        message(FATAL_ERROR "${usage}: neither Vexilpad::cli nor VEXILPAD_CLI names vexilpad-cli")
    endif()
    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VexilpadExport.cmake")
    add_custom_command(OUTPUT "${source}" "${header}"
        COMMAND "${CMAKE_COMMAND}" "-DVEXILPAD_CLI=${program}" "-DVEXILPAD_SETTINGS=${settings}"
            -P "${script}"
        DEPENDS ${depends} "${settings}" "${script}" "${program}"
        COMMENT "Exporting ${shown} as C source"
        VERBATIM)
    target_sources(${target} PRIVATE "${source}" "${header}")
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${folder}>")
endfunction()
