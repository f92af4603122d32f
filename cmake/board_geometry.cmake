# Writes where the board lies in the window for the shell scripts and the browser tests, which
# cannot include C++: board_geometry.sh and board_geometry.mjs in the build folder, read from
# ui/board_geometry.h, game/state.h and the window's design, plus board_geometry_numbers.h, with
# which a test checks these numbers against the program's own at compile and run time.

# The one integer that the pattern's group catches in FILE; stops the configure step when the
# pattern is missing, so that a changed source never yields silently wrong numbers.
function(zellbild_number_from file pattern out)
    file(READ ${file} text)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "board geometry: no \"${pattern}\" in ${file}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Four integers (left, top, width, height) of a control placed in the design under its name.
function(zellbild_bounds_from file name out)
    file(READ ${file} text)
    if(NOT text MATCHES "\"${name}\", ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)")
        message(FATAL_ERROR "board geometry: no bounds of ${name} in ${file}")
    endif()
    set(${out} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} PARENT_SCOPE)
endfunction()

function(zellbild_write_board_geometry)
    set(geometry ${PROJECT_SOURCE_DIR}/ui/board_geometry.h)
    set(state ${PROJECT_SOURCE_DIR}/game/state.h)
    set(design ${PROJECT_SOURCE_DIR}/ui/frotor_design.cpp)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${geometry} ${state} ${design})

    zellbild_number_from(${geometry} "constexpr int kClueBand = ([0-9]+);" clue_band)
    zellbild_number_from(${geometry} "constexpr int kCellPitch = ([0-9]+);" cell_pitch)
    zellbild_number_from(${state} "constexpr int kGridSize = ([0-9]+);" grid_size)
    zellbild_number_from(${design} "form\\.ClientWidth = ([0-9]+);" client_width)
    zellbild_number_from(${design} "form\\.ClientHeight = ([0-9]+);" client_height)
    # The paint box fills the panel P7 (aligned to the client), which lies in the client area.
    zellbild_bounds_from(${design} P7 panel)
    zellbild_bounds_from(${design} Pb1 paint_box)
    list(GET panel 0 panel_left)
    list(GET panel 1 panel_top)
    list(GET paint_box 0 paint_box_left)
    list(GET paint_box 1 paint_box_top)
    list(GET paint_box 2 paint_box_width)
    list(GET paint_box 3 paint_box_height)
    math(EXPR paint_box_left "${panel_left} + ${paint_box_left}")
    math(EXPR paint_box_top "${panel_top} + ${paint_box_top}")

    # boardOrigin() of ui/board_geometry.h; the test of board_geometry_numbers.h holds the two
    # to the same result.
    math(EXPR board_size "${clue_band} + ${cell_pitch} * ${grid_size}")
    math(EXPR origin_x "(${paint_box_width} - ${board_size}) / 2")
    math(EXPR origin_y "(${paint_box_height} - ${board_size}) / 3")
    math(EXPR cell_left "${origin_x} + ${clue_band}")
    math(EXPR cell_top "${origin_y} + ${clue_band}")

    foreach(kind sh mjs)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/board_geometry.${kind}.in
            ${PROJECT_BINARY_DIR}/board_geometry.${kind} @ONLY)
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/board_geometry_numbers.h.in
        ${PROJECT_BINARY_DIR}/generated/board_geometry_numbers.h @ONLY)
endfunction()
