# vexilpad_add_charset(<target> CHARSET <file.chs> [ASSIGNMENT <file.sea>]
#     [LAYOUT byte|byte-code|word|code-data|indexed] [LOW_BYTE_FIRST] [NAME <array>]
#     [PRECEDING <text>] [SUCCEEDING <text>] [STDINT] [ATTRIBUTE <text>]
#     [NEWLINE CRLF|LF])
#
# Exports the charset with vexilpad-cli at build time, again whenever the
# charset or the assignment changes, into <stem>.c and <stem>.h (<stem>.cpp in
# a project without C) in a folder of the build tree; adds both to <target> and
# the folder to its include path, so its code includes "<stem>.h". The options
# are export's. The date line is SOURCE_DATE_EPOCH's moment when it is set,
# otherwise the time of the last commit of the charset's git checkout, read at
# build time. VEXILPAD_CLI, when set, names the program to run instead of
# Vexilpad::cli. The texts may hold any character; a path or a name that the
# build could not carry is refused here, at configure time.
include_guard(GLOBAL)

# Writes text into a CMake file as a bracket argument that keeps every byte.
# The text must not hold the closing bracket, nor end with a part of it; the
# line break after the opening one is dropped by CMake, so a text that starts
# with one keeps it.
function(_vexilpad_bracket text out)
    set(equals "")
    while(text MATCHES "]${equals}(]|$)")
        string(APPEND equals "=")
    endwhile()
    set(${out} "[${equals}[\n${text}]${equals}]" PARENT_SCOPE)
endfunction()

# A file of the call reaches the build's rules as a path of their own: a ';'
# would split it into two, and '$<' would be read as a generator expression.
function(_vexilpad_check_path usage what path)
    if(path MATCHES ";")
        message(FATAL_ERROR "${usage}: ${what} '${path}' holds ';', which CMake reads as "
            "a list separator; rename or move it")
    endif()
    if(path MATCHES "\\$<")
        message(FATAL_ERROR "${usage}: ${what} '${path}' holds '$<', which CMake reads as "
            "a generator expression; rename or move it")
    endif()
endfunction()

# C's and C++'s keywords: the header is read by both.
set(_VEXILPAD_KEYWORDS auto break case char const continue default do double else enum extern
    float for goto if inline int long register restrict return short signed sizeof static struct
    switch typedef union unsigned void volatile while alignas alignof bool constexpr false nullptr
    static_assert thread_local true typeof typeof_unqual _Alignas _Alignof _Atomic _BitInt _Bool
    _Complex _Decimal128 _Decimal32 _Decimal64 _Generic _Imaginary _Noreturn _Static_assert
    _Thread_local and and_eq asm bitand bitor catch char8_t char16_t char32_t class compl concept
    const_cast consteval constinit co_await co_return co_yield decltype delete dynamic_cast
    explicit export friend mutable namespace new noexcept not not_eq operator or or_eq private
    protected public reinterpret_cast requires static_cast template this throw try typeid
    typename using virtual wchar_t xor xor_eq)

function(vexilpad_add_charset target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LOW_BYTE_FIRST;STDINT"
        "CHARSET;ASSIGNMENT;LAYOUT;NAME;PRECEDING;SUCCEEDING;ATTRIBUTE;NEWLINE" "")
    set(usage "vexilpad_add_charset(${target} CHARSET <file.chs> ...)")
    if(arg_UNPARSED_ARGUMENTS)
        list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
        message(FATAL_ERROR "${usage}: unknown arguments: ${unknown}")
    endif()
    foreach(keyword IN LISTS arg_KEYWORDS_MISSING_VALUES)
        # An empty text is a text; a file or a name is not.
        if(NOT keyword MATCHES "^(PRECEDING|SUCCEEDING|ATTRIBUTE)$")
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
    if(DEFINED arg_LAYOUT AND NOT arg_LAYOUT MATCHES "^(byte|byte-code|word|code-data|indexed)$")
        message(FATAL_ERROR
            "${usage}: LAYOUT is byte, byte-code, word, code-data or indexed, not '${arg_LAYOUT}'")
    endif()
    if(DEFINED arg_NEWLINE AND NOT arg_NEWLINE MATCHES "^(CRLF|LF)$")
        message(FATAL_ERROR "${usage}: NEWLINE is CRLF or LF, not '${arg_NEWLINE}'")
    endif()
    # The name is checked as export checks it, before the build would.
    if(DEFINED arg_NAME)
        if(NOT arg_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "${usage}: NAME '${arg_NAME}' is not a C identifier")
        endif()
        if(arg_NAME IN_LIST _VEXILPAD_KEYWORDS)
            message(FATAL_ERROR "${usage}: NAME '${arg_NAME}' is a C or C++ keyword")
        endif()
    endif()
    if(arg_ATTRIBUTE MATCHES "[\r\n]")
        message(FATAL_ERROR "${usage}: ATTRIBUTE must be one line")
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
    _vexilpad_check_path("${usage}" CHARSET "${charset}")
    # The source includes its header by this name.
    string(REGEX MATCH "[^ -~]|[\"\\]" unfit "${stem}")
    if(NOT unfit STREQUAL "" OR stem STREQUAL "")
        message(FATAL_ERROR "${usage}: the header's file name '${stem}.h', made from CHARSET, "
            "cannot stand in an #include line (printable ASCII without \" and \\ only); "
            "rename the charset")
    endif()
    set(depends "${charset}")
    set(assignment "")
    if(DEFINED arg_ASSIGNMENT)
        cmake_path(ABSOLUTE_PATH arg_ASSIGNMENT BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
            NORMALIZE OUTPUT_VARIABLE assignment)
        _vexilpad_check_path("${usage}" ASSIGNMENT "${assignment}")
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
    _vexilpad_check_path("${usage}" "the build folder" "${folder}")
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
    foreach(option LAYOUT NAME PRECEDING SUCCEEDING LOW_BYTE_FIRST STDINT ATTRIBUTE NEWLINE)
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
