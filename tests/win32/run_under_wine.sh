#!/usr/bin/env bash
# Runs the x86_64 Windows build under Wine in a private X server and Wine prefix: test programs, window, clicks, Esc.
# usage: run_under_wine.sh <zellbild.exe> [test program.exe ...] (ctest of the win32-x86_64 preset
# passes every test program of tests/win32)
set -euo pipefail
source "$(dirname "$0")/../support/test_helpers.sh"
source "$(dirname "$0")/../support/private_xvfb.sh"
source "$(dirname "$0")/../support/board_cells.sh"
# Before the arguments are shifted away: the script runs again with all of them.
in_own_desktop_session "$0" "$@"

exe=$(realpath "${1:?usage: run_under_wine.sh <zellbild.exe> [test program.exe ...]}")
shift
test_programs=()
for test_program in "$@"; do
    test_programs+=("$(realpath "$test_program")")
done

# The board's top-left corner (its outer frame) in client coordinates.
readonly board_left=$((board_paint_box_left + board_origin_x))
readonly board_top=$((board_paint_box_top + board_origin_y))

work=$(mktemp -d)
trap end_test_run EXIT
begin_checks wine

# A private X server on a display number it picks itself, and a private Wine prefix.
start_private_xvfb "$work"
use_private_wine_prefix "$work/prefix"
start_private_wineserver "$work/wineserver.log"
echo "Preparing the Wine prefix (first start takes a while)..."
wine wineboot -i >"$work/wineboot.log" 2>&1

# The test programs first: the canvas, the text conversions and the file names, and those that
# start the program themselves (ZELLBILD_EXE) to play it with keys and read it as a screen reader.
export ZELLBILD_EXE=$exe
for test_program in "${test_programs[@]}"; do
    if wine "$test_program"; then
        pass "$(basename "$test_program" .exe)"
    else
        fail "$(basename "$test_program" .exe)"
    fi
done

# The program, timed from its start to the first painted board.
started=$(date +%s%N)
wine "$exe" >"$work/program.log" 2>&1 &
program_pid=$!

window=""
find_window() {
    kill -0 "$program_pid" 2>/dev/null || return 2
    window=$(xdotool search --onlyvisible --name '^Zellbild$' 2>/dev/null | head -1)
    [ -n "$window" ]
}
if ! wait_for 120 find_window; then
    fail "the window \"Zellbild\" appears"
    exit 1
fi
pass "the window \"Zellbild\" appears"

# Without a window manager Wine leaves out caption and border, so the X window holds the menu bar
# and the client area. The client top is found from the board's top frame, whose 2-pixel pen
# covers the client rows board_top - 1 and board_top, in a column of the empty top-left corner of
# the board.
client_top=""
find_board() {
    local row probe_x
    # The window is created before it is centred and shown, so its place is read anew each time.
    xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable" || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT of the X window
    probe_x=$((X + board_left + 50))
    # The frame's signature, so that a window not yet painted (black under X) does not count:
    # white, then two black rows, then white.
    row=$(import -window root -crop "1x120+$probe_x+$Y" -depth 8 txt:- 2>/dev/null | awk -F'[,:]' '
        NR > 1 { colour[$2] = ($0 ~ /#000000/) ? "k" : ($0 ~ /#FFFFFF/) ? "w" : "o" }
        END {
            for (r = 1; r + 2 < 120; r++)
                if (colour[r-1] == "w" && colour[r] == "k" && colour[r+1] == "k" && colour[r+2] == "w") {
                    print r
                    exit
                }
        }')
    [ -n "$row" ] || return 1
    client_top=$((Y + row - (board_top - 1)))
}
if ! wait_for 120 find_board; then
    fail "the board is painted"
    exit 1
fi
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
echo "time from start to the first painted board under Wine: $elapsed_ms ms"

pixel() {  # the colour of the screen pixel at client coordinates ($1, $2) as #RRGGBB
    import -window root -crop "1x1+$((X + $1))+$((client_top + $2))" -depth 8 txt:- 2>/dev/null |
        grep -o -m1 '#[0-9A-Fa-f]\{6\}'
}
[ "$WIDTH" -eq "$board_client_width" ] && pass "client area $board_client_width pixels wide" ||
    fail "client area $board_client_width pixels wide (X window is $WIDTH)"
client_bottom=$((Y + HEIGHT))
[ $((client_bottom - client_top)) -eq "$board_client_height" ] &&
    pass "client area $board_client_height pixels high" ||
    fail "client area $board_client_height pixels high (found $((client_bottom - client_top)))"
frame_ok=true
for probe in "$board_left $((board_top - 2)) #FFFFFF" "$board_left $((board_top - 1)) #000000" \
    "$((board_left - 1)) 100 #000000" \
    "$board_left 100 #000000" "$((board_left + 1)) 100 #FFFFFF" "$((board_left - 2)) 100 #FFFFFF"; do
    read -r px py colour <<<"$probe"
    got=$(pixel "$px" "$py")
    [ "$got" = "$colour" ] || { frame_ok=false; echo "  pixel ($px, $py): $got, expected $colour"; }
done
$frame_ok && pass "board frame where the client area puts it" || fail "board frame where the client area puts it"

# A left press on the centre of cell (1, 1) fills it orange; a right press on cell (2, 1) gives
# the red mark. The new game's player grid is empty, so both cells start empty.
has_colour() { [ "$(pixel "$1" "$2")" = "$3" ]; }
x1=$(board_cell_x 1) y1=$(board_cell_y 1) x2=$(board_cell_x 2)
[ "$(pixel "$x1" "$y1")" = "#FFFFFF" ] && pass "cell (1, 1) starts empty" || fail "cell (1, 1) starts empty"
xdotool mousemove $((X + x1)) $((client_top + y1)) click 1
wait_for 60 has_colour "$x1" "$y1" "#FFC000" && pass "left press fills the cell orange" ||
    fail "left press fills the cell orange (pixel $(pixel "$x1" "$y1"))"
xdotool mousemove $((X + x2)) $((client_top + y1)) click 3
wait_for 60 has_colour "$x2" "$y1" "#FF0000" && pass "right press gives the red mark" ||
    fail "right press gives the red mark (pixel $(pixel "$x2" "$y1"))"
[ "$(pixel $((x2 - 15)) "$y1")" = "#FFFFFF" ] && pass "the mark is a small dot" ||
    fail "the mark is a small dot"

# Cells other than the player's two that show orange: the revealed solution, in a screenshot of the
# whole screen taken earlier ($1) or in one taken now.
revealed_cells() {
    board_cells "$X" "$client_top" "$@" | tr ' ' '\n' | awk 'NR != 1 && NR != 11 && $0 == "FFC000"' | wc -l
}
overlay_gone() {
    local cells
    cells=$(board_cells "$X" "$client_top")
    [ "$(echo "$cells" | wc -w)" -eq 100 ] && [ "$(revealed_cells)" -eq 0 ] &&
        [ "$(echo "$cells" | cut -d' ' -f1)" = FFC000 ] && [ "$(echo "$cells" | cut -d' ' -f11)" != FFFFFF ]
}

# "Lösung" draws the solution over the board on the paint box itself, outside any paint message,
# and the board comes back after the two-second wait. Screenshots are taken without a pause (raw,
# unread) from the click on, and read as they come in, until one shows the solution: a busy
# machine may take long to handle the click, or to read a screenshot, but never stops the taking.
solution_x=$((112 + 89 / 2)) solution_y=$((88 + 25 / 2))
frames="$work/reveal-frames"
mkdir -p "$frames"
take_screenshots() {
    local frame=0
    while [ ! -e "$frames/stop" ]; do
        frame=$((frame + 1))
        import -window root -depth 8 "$frames/$frame.part.miff" 2>/dev/null &&
            mv "$frames/$frame.part.miff" "$frames/$frame.miff"
    done
}
take_screenshots &
screenshots_pid=$!
xdotool mousemove $((X + solution_x)) $((client_top + solution_y)) click 1
# Reads the screenshots taken so far, oldest first, each once.
overlay_in_a_screenshot() {
    local shot
    for shot in $(find "$frames" -name '[0-9]*.miff' ! -name '*.part.miff' | sort -V); do
        [ "$(revealed_cells "$shot")" -gt 0 ] && return 0
        rm -f "$shot"
    done
    return 1
}
overlay_seen=false
wait_for 60 overlay_in_a_screenshot && overlay_seen=true
touch "$frames/stop"
wait "$screenshots_pid" 2>/dev/null || true
rm -rf "$frames"
if $overlay_seen; then
    pass "\"Lösung\" shows the solution on screen"
else
    fail "\"Lösung\" shows the solution on screen"
fi
wait_for 60 overlay_gone && pass "the board replaces the solution after the wait" ||
    fail "the board replaces the solution after the wait"

# The click left the focus on "Lösung". Enter starts a new game, which empties the player's cells;
# had it pressed the button, the two cells would keep their colours.
both_empty() {
    local cells
    cells=$(board_cells "$X" "$client_top")
    [ "$(echo "$cells" | cut -d' ' -f1)" = FFFFFF ] && [ "$(echo "$cells" | cut -d' ' -f11)" = FFFFFF ]
}
xdotool key Return
wait_for 60 both_empty && pass "Enter on the focused \"Lösung\" starts a new game" ||
    fail "Enter on the focused \"Lösung\" starts a new game"

# Esc ends the program.
xdotool key Escape
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
if wait_for 60 program_ended; then
    wait "$program_pid" || true
    program_pid=""
    pass "Esc ends the program"
else
    fail "Esc ends the program"
fi

end_checks Wine
