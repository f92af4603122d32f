# Reading Zellbild's board from the screen of a private X server (source this file; needs
# xdotool and ImageMagick). The client area is 1008 x 709 pixels: the side panel is 225 pixels
# wide and the board origin in the paint box is (66, 19), so cell (c, r) has its centre at
# (225 + 66 + 125 + 50 c, 19 + 125 + 50 r).

readonly board_client_width=1008 board_client_height=709
board_cell_x() { echo $((225 + 66 + 125 + 50 * $1)); }
board_cell_y() { echo $((19 + 125 + 50 * $1)); }

# board_cells LEFT TOP: the centre colours (RRGGBB) of the 100 cells, column by column, of a
# client area whose top-left corner is at (LEFT, TOP) on the screen, from one screenshot.
board_cells() {
    local format="" c r
    for c in 1 2 3 4 5 6 7 8 9 10; do
        for r in 1 2 3 4 5 6 7 8 9 10; do
            format+="%[hex:u.p{$(board_cell_x "$c"),$(board_cell_y "$r")}] "
        done
    done
    import -window root -crop "${board_client_width}x${board_client_height}+$1+$2" +repage \
        -depth 8 png:- 2>/dev/null | convert - -format "$format" info: 2>/dev/null
    echo
}
