# vexil_windows_resources(TARGET DESCRIPTION): the Windows program's icon,
# version information and manifest (packaging/windows), compiled into it. The
# icon is the application icon rendered at build time by vexil_prerender, on the
# build host; a build without the renderer has version and manifest alone.
include(${CMAKE_CURRENT_LIST_DIR}/Prerender.cmake)

function(vexil_windows_resources target description)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows-resources/${target})
    set(VEXIL_RC_NAME ${target})
    set(VEXIL_RC_DESCRIPTION ${description})
    set(VEXIL_RC_MANIFEST ${dir}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/app.manifest.in ${VEXIL_RC_MANIFEST} @ONLY)
    set(rc_template ${PROJECT_SOURCE_DIR}/packaging/windows/app.rc.in)
    set(VEXIL_RC_ICON)
    if(TARGET vexil_prerender)
        set(VEXIL_RC_ICON ${PROJECT_BINARY_DIR}/windows-resources/vexilpad.ico)
        if(NOT TARGET vexil_windows_icon)
            # Every size Explorer and the task bar ask for, 256 for large views,
            # each from its own picture where one was drawn for it.
            set(svg ${PROJECT_SOURCE_DIR}/resources/app-icon.svg)
            set(svgs ${svg})
            set(sizes)
            foreach(size 16 20 24 32 40 48 64 256)
                vexil_icon_source(source app-icon ${size}x${size})
                if(source STREQUAL svg)
                    list(APPEND sizes ${size})
                else()
                    list(APPEND sizes ${size}=${source})
                    list(APPEND svgs ${source})
                endif()
            endforeach()
            vexil_prerender_run("${svgs}" OUTPUT ${VEXIL_RC_ICON}
                ARGUMENTS --ico ${svg} ${VEXIL_RC_ICON} ${sizes})
            add_custom_target(vexil_windows_icon DEPENDS ${VEXIL_RC_ICON})
        endif()
        add_dependencies(${target} vexil_windows_icon)
    else()
        file(READ ${rc_template} rc_text)
        string(REPLACE "1 ICON \"@VEXIL_RC_ICON@\"\n" "" rc_text "${rc_text}")
        set(rc_template ${dir}/app.rc.in)
        file(WRITE ${rc_template} "${rc_text}")
    endif()
    configure_file(${rc_template} ${dir}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${dir}/${target}.rc)
    set_property(SOURCE ${dir}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
        ${VEXIL_RC_MANIFEST} ${VEXIL_RC_ICON})
endfunction()
