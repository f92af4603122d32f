# Reading Zellbild's board from the screen of an X server (source this file; needs ImageMagick):
# where its cells lie and the colours of their centres. The numbers come from the build's
# board_geometry.sh (made from the window's own geometry), named by ZELLBILD_BOARD_GEOMETRY.

if [ ! -f "${ZELLBILD_BOARD_GEOMETRY:-}" ]; then
    echo "board_cells.sh: ZELLBILD_BOARD_GEOMETRY names no board_geometry.sh of a build" \
        "(${ZELLBILD_BOARD_GEOMETRY:-unset})" >&2
    return 1
fi
# shellcheck source=/dev/null # the build's file, named at run time
source "$ZELLBILD_BOARD_GEOMETRY"

# The centre of column $1 (row $1), each 1 to 10, in client coordinates.
board_cell_x() {
    echo $((board_paint_box_left + board_cell_left + board_cell_pitch * ($1 - 1) + board_cell_pitch / 2))
}
board_cell_y() {
    echo $((board_paint_box_top + board_cell_top + board_cell_pitch * ($1 - 1) + board_cell_pitch / 2))
}

# board_cells LEFT TOP [SCREENSHOT]: the centre colours (RRGGBB) of the 100 cells, column by
# column, of a client area whose top-left corner is at (LEFT, TOP) on the screen: from a
# screenshot of the whole screen taken earlier, or from one taken now.
board_cells() {
    local format="" crop="${board_client_width}x${board_client_height}+$1+$2" c r
    for ((c = 1; c <= board_grid_size; c++)); do
        for ((r = 1; r <= board_grid_size; r++)); do
            format+="%[hex:u.p{$(board_cell_x "$c"),$(board_cell_y "$r")}] "
        done
    done
    if [ -n "${3:-}" ]; then
        convert "$3" -crop "$crop" +repage -depth 8 -format "$format" info: 2>/dev/null
    else
        import -window root -crop "$crop" +repage -depth 8 png:- 2>/dev/null |
            convert - -format "$format" info: 2>/dev/null
    fi
    echo
}
