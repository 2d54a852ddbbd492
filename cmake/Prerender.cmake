# The pictures of the windows, rendered from their SVG sources at build time by
# vexil_prerender (draw/prerender_main.cpp), so that the editor parses no SVG
# and links no Qt Svg. Each picture is rendered at its ordinary sizes and again
# at every density that Windows and desktops offer; a picture for a denser
# screen is named NAME-WxH.dense.*, unless it is one of the ordinary sizes.
include_guard(DIRECTORY)

# The densities, in percent, beyond the ordinary 100.
set(VEXIL_PRERENDER_DENSITIES 125 150 175 200 250 300)

# vexil_prerender_run(SVG OUTPUT... ARGUMENTS ARGUMENT...): one run of the
# renderer with the arguments, remade when the renderer or the SVG changes.
function(vexil_prerender_run svg)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "" "OUTPUT;ARGUMENTS")
    add_custom_command(OUTPUT ${run_OUTPUT}
        COMMAND vexil_prerender ${run_ARGUMENTS}
        DEPENDS vexil_prerender ${svg}
        VERBATIM)
endfunction()

# _vexil_density_size(OUT WxH PERCENT ROUNDING): the size at the density,
# ROUNDING NEAREST (as Qt rounds an icon's size for a screen) or UP.
function(_vexil_density_size out size percent rounding)
    if(rounding STREQUAL "NEAREST")
        set(add 50)
    elseif(rounding STREQUAL "UP")
        set(add 99)
    else()
        message(FATAL_ERROR "_vexil_density_size: rounding NEAREST or UP, not '${rounding}'")
    endif()
    string(REPLACE "x" ";" sides ${size})
    list(GET sides 0 width)
    list(GET sides 1 height)
    math(EXPR width "(${width} * ${percent} + ${add}) / 100")
    math(EXPR height "(${height} * ${percent} + ${add}) / 100")
    set(${out} ${width}x${height} PARENT_SCOPE)
endfunction()

# _vexil_prerender(LIST SVG FIRST WHAT FILE...): one run of the renderer with
# its first argument (the SVG, or --reference) and the pairs of what to render
# and the file to render it to, in the folder prerendered of the current build
# folder; the files are appended to LIST.
function(_vexil_prerender out_var svg first)
    set(arguments ${first})
    set(outputs)
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs what file)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/prerendered/${file})
        list(APPEND arguments ${what} ${output})
        list(APPEND outputs ${output})
    endwhile()
    vexil_prerender_run(${svg} OUTPUT ${outputs} ARGUMENTS ${arguments})
    set(${out_var} ${${out_var}} ${outputs} PARENT_SCOPE)
endfunction()

# vexil_icon_source(OUT NAME WxH): the SVG that the picture resources/NAME is
# rendered from at that size: NAME-W.svg where a square picture was drawn for
# that many pixels (on the pixel grid, sharp where a scaled one blurs),
# otherwise NAME.svg.
function(vexil_icon_source out name size)
    set(${out} ${PROJECT_SOURCE_DIR}/resources/${name}.svg PARENT_SCOPE)
    string(REPLACE "x" ";" sides ${size})
    list(GET sides 0 width)
    list(GET sides 1 height)
    set(drawn ${PROJECT_SOURCE_DIR}/resources/${name}-${width}.svg)
    if(width EQUAL height AND EXISTS ${drawn})
        set(${out} ${drawn} PARENT_SCOPE)
    endif()
endfunction()

# vexil_prerender_icon(LIST NAME WxH...): resources/NAME.svg at the ordinary
# sizes given and at each density, rounded to the nearest pixel, each size from
# its vexil_icon_source; the files (NAME-WxH.argb) are appended to LIST.
function(vexil_prerender_icon out_var name)
    set(sizes ${ARGN})
    set(pairs)
    foreach(size ${ARGN})
        list(APPEND pairs ${size} ${name}-${size}.argb)
    endforeach()
    foreach(percent ${VEXIL_PRERENDER_DENSITIES})
        foreach(size ${ARGN})
            _vexil_density_size(dense ${size} ${percent} NEAREST)
            if(NOT dense IN_LIST sizes)
                list(APPEND sizes ${dense})
                list(APPEND pairs ${dense} ${name}-${dense}.dense.argb)
            endif()
        endforeach()
    endforeach()
    # One run of the renderer for each source.
    set(sources)
    while(pairs)
        list(POP_FRONT pairs size file)
        vexil_icon_source(svg ${name} ${size})
        if(NOT svg IN_LIST sources)
            list(APPEND sources ${svg})
        endif()
        list(FIND sources ${svg} index)
        list(APPEND pairs_${index} ${size} ${file})
    endwhile()
    set(index 0)
    foreach(svg ${sources})
        _vexil_prerender(${out_var} ${svg} ${svg} ${pairs_${index}})
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out_var} ${${out_var}} PARENT_SCOPE)
endfunction()

# vexil_prerender_reference(LIST NAME WxH): a reference picture, which the
# renderer holds built in from resources/NAME.svg and renders with its option
# --NAME (reference, reference-marks), WxH at 100 % (NAME-WxH.grey) and at each
# density rounded up, so that the editor panel's picture is never cut; the files
# are appended to LIST.
function(vexil_prerender_reference out_var name size)
    set(pairs 100 ${name}-${size}.grey)
    foreach(percent ${VEXIL_PRERENDER_DENSITIES})
        _vexil_density_size(dense ${size} ${percent} UP)
        list(APPEND pairs ${percent} ${name}-${dense}.dense.grey)
    endforeach()
    _vexil_prerender(${out_var} ${PROJECT_SOURCE_DIR}/resources/${name}.svg --${name} ${pairs})
    set(${out_var} ${${out_var}} PARENT_SCOPE)
endfunction()
