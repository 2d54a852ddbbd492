# Run by vexilpad_add_charset's build step: cmake -DVEXILPAD_CLI=PROGRAM
# -DVEXILPAD_SETTINGS=FILE -P VexilpadExport.cmake. The date is read here, at
# build time, so a build folder made before a commit still dates the table
# with the commit that changed it.
include("${VEXILPAD_SETTINGS}")

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    cmake_path(GET charset PARENT_PATH folder)
    execute_process(COMMAND git -C "${folder}" log -1 --format=%ct
        RESULT_VARIABLE status OUTPUT_VARIABLE moment ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND moment MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${moment}")
    else()
        message(NOTICE "vexilpad_add_charset: not in a git checkout: ${source} is dated with "
            "the current time")
        string(TIMESTAMP now "%s" UTC)
        set(ENV{SOURCE_DATE_EPOCH} "${now}")
    endif()
endif()

# Each text is one argument of its own, whatever it holds.
set(options)
if(NOT assignment STREQUAL "")
    list(APPEND options --assignment "${assignment}")
endif()
if(NOT LAYOUT STREQUAL "")
    list(APPEND options --layout "${LAYOUT}")
endif()
if(NOT NAME STREQUAL "")
    list(APPEND options --name "${NAME}")
endif()
if(LOW_BYTE_FIRST)
    list(APPEND options --low-byte-first)
endif()
if(STDINT)
    list(APPEND options --stdint)
endif()
if(NEWLINE STREQUAL "LF")
    list(APPEND options --newline lf)
endif()
execute_process(COMMAND "${VEXILPAD_CLI}" export ${options} "--attribute=${ATTRIBUTE}"
    "--preceding=${PRECEDING}" "--succeeding=${SUCCEEDING}" --header "${header}" -o "${source}"
    -- "${charset}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vexilpad-cli could not export ${charset} (${status})")
endif()
