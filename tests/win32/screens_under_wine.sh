#!/usr/bin/env bash
# The Windows build under Wine on screens of 96, 144 and 192 dpi (Wine's LogPixels), and a paste
# of nothing into the rules memo: what the window is given and shows, read from X and, through
# tests/win32/window_probe.cpp, from Windows.
# usage: screens_under_wine.sh <zellbild.exe> <window_probe.exe>
set -euo pipefail

exe=$(realpath "${1:?usage: screens_under_wine.sh <zellbild.exe> <window_probe.exe>}")
probe=$(realpath "${2:?usage: screens_under_wine.sh <zellbild.exe> <window_probe.exe>}")

source "$(dirname "$0")/../support/test_helpers.sh"
source "$(dirname "$0")/../support/private_xvfb.sh"
source "$(dirname "$0")/../support/board_cells.sh"

# The window's design, in client pixels: the board's top-left corner (its outer frame) and its
# cell area; a point inside the rules memo, which lies at (12, 152).
readonly board_left=$((board_paint_box_left + board_origin_x))
readonly board_top=$((board_paint_box_top + board_origin_y))
readonly cells_left=$((board_paint_box_left + board_cell_left))
readonly cells_top=$((board_paint_box_top + board_cell_top))
readonly cells_size=$((board_cell_pitch * board_grid_size))
readonly memo_x=100 memo_y=300
in_own_desktop_session "$0" "$@"

work=$(mktemp -d)
trap end_test_run EXIT
begin_checks wine-screens

# A screen large enough for the window at twice its size, should Wine scale it.
start_private_xvfb "$work" 2560x1600
use_private_wine_prefix "$work/prefix"
start_private_wineserver "$work/wineserver.log"
echo "Preparing the Wine prefix (first start takes a while)..."
wine wineboot -i >"$work/wineboot.log" 2>&1

probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }

# Wine reads the density from LogPixels: the user's setting, and the one of the hardware profile
# that older versions read. A new server reads the registry afresh.
set_dpi() {
    stop_private_wineserver
    start_private_wineserver "$work/wineserver.log"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    stop_private_wineserver
    start_private_wineserver "$work/wineserver.log"
}

# The colour of the screen pixel at client coordinates ($1, $2) as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$((client_x + $1))+$((client_y + $2))" -depth 8 txt:- \
        2>/dev/null | grep -o -m1 '#[0-9A-Fa-f]\{6\}'
}
has_colour() { [ "$(pixel "$1" "$2")" = "$3" ]; }

program_running() { kill -0 "$program_pid" 2>/dev/null; }
# Where the program puts a window's extent along one axis of the work area: centred, or at the
# area's start where it does not fit.
centred_start() {  # area_start area_end extent
    local room=$(($2 - $1 - $3))
    ((room <= 0)) && echo "$1" || echo $(($1 + room / 2))
}
# Reads the window's figures from Windows (system DPI, window DPI, awareness, client origin on the
# screen and client size, window size), once the window is shown where the program places it:
# Windows makes it somewhere else first, and on a busy machine a read may fall in between.
read_window() {
    program_running || return 2
    local visible outer_x outer_y area_left area_top area_right area_bottom
    read -r system_dpi window_dpi awareness client_x client_y width height outer_width \
        outer_height visible outer_x outer_y area_left area_top area_right area_bottom \
        < <(probe dpi) || return 1
    [ "${visible:-0}" = 1 ] &&
        [ "$outer_x" -eq "$(centred_start "$area_left" "$area_right" "$outer_width")" ] &&
        [ "$outer_y" -eq "$(centred_start "$area_top" "$area_bottom" "$outer_height")" ]
}
# The board's top frame: the 2-pixel pen covers the client rows board_top - 1 and board_top,
# white above, white below.
board_painted() {
    program_running || return 2
    has_colour "$board_left" $((board_top - 2)) "#FFFFFF" &&
        has_colour "$board_left" $((board_top - 1)) "#000000" &&
        has_colour "$board_left" "$board_top" "#000000" &&
        has_colour "$((board_left + 1))" $((board_top + 1)) "#FFFFFF"
}

# One start of the program at the density: what Windows tells it, where the board is on the
# screen, that it has only the board's colours, and that a press lands on the cell under the
# pointer.
check_density() {
    local dpi=$1
    set_dpi "$dpi"
    wine "$exe" >"$work/program-$dpi.log" 2>&1 &
    program_pid=$!
    if ! wait_for 120 read_window; then
        fail "$dpi dpi: the window \"Zellbild\" appears, centred on the screen's work area"
        return
    fi
    echo "  $dpi dpi: system DPI $system_dpi, window DPI $window_dpi, awareness $awareness" \
        "(2: per monitor), client area ${width}x$height at ($client_x, $client_y)," \
        "window ${outer_width}x$outer_height"
    check "$dpi dpi: Wine gives the program the screen's density" [ "$system_dpi" -eq "$dpi" ]
    check "$dpi dpi: the manifest makes the window aware of each monitor's density" \
        [ "$awareness" -eq 2 ]
    # Aware of the density, the program is not stretched: Windows gives it the screen's pixels,
    # and the window keeps its designed size in them.
    local size="${board_client_width}x$board_client_height"
    check "$dpi dpi: client area $size pixels (found ${width}x$height)" \
        [ "$width" -eq "$board_client_width" -a "$height" -eq "$board_client_height" ]
    if ! wait_for 60 board_painted; then
        fail "$dpi dpi: the board's frame on the screen where the client area puts it"
    else
        pass "$dpi dpi: the board's frame on the screen where the client area puts it"
    fi
    # One pixel of the board is one of the screen: the frame's edges are single pixels, and the
    # cell area holds only white and black, nothing blended.
    local frame_ok=true probe_at
    for probe_at in "$((board_left - 2)) 100 #FFFFFF" "$((board_left - 1)) 100 #000000" \
        "$board_left 100 #000000" "$((board_left + 1)) 100 #FFFFFF"; do
        read -r px py colour <<<"$probe_at"
        has_colour "$px" "$py" "$colour" || frame_ok=false
    done
    check "$dpi dpi: the frame's edges are single screen pixels" $frame_ok
    local colours
    colours=$(import -window root \
        -crop "${cells_size}x$cells_size+$((client_x + cells_left))+$((client_y + cells_top))" +repage -depth 8 png:- 2>/dev/null | convert - -unique-colors -depth 8 txt:- 2>/dev/null |
        { grep -o '#[0-9A-Fa-f]\{6\}' || true; } |
        sort | tr '\n' ' ')
    check "$dpi dpi: the cells show only the board's colours (found $colours)" \
        [ "$colours" = "#000000 #FFFFFF " ]
    local x y
    x=$(board_cell_x 3) y=$(board_cell_y 4)
    xdotool mousemove $((client_x + x)) $((client_y + y)) click 1
    if wait_for 60 has_colour "$x" "$y" "#FFC000"; then
        pass "$dpi dpi: a press fills the cell under the pointer"
    else
        fail "$dpi dpi: a press fills the cell under the pointer"
    fi
}

# A paste of nothing into the rules memo (the clipboard empty): a middle click, Ctrl+V and
# Shift+Insert leave its text as it was and the program running. Text on the clipboard then goes
# in with Ctrl+V: the keys reached the memo, and being handled in order, the pastes before it had
# been handled too.
check_paste_of_nothing() {
    local before after
    before=$(probe memo-text)
    [ -n "$before" ] || { fail "the rules memo's text is read"; return; }
    probe clipboard-empty >/dev/null
    xdotool mousemove $((client_x + memo_x)) $((client_y + memo_y)) click 1
    xdotool click 2
    xdotool key ctrl+v shift+Insert
    check "the program runs after pasting nothing" program_running
    local text=Eingefügt
    probe clipboard-text "$text" >/dev/null
    xdotool key ctrl+v
    memo_has_text() { [[ "$(probe memo-text)" == *"$text"* ]]; }
    if wait_for 60 memo_has_text; then
        pass "text on the clipboard is pasted into the memo"
        after=$(probe memo-text)
        check "the pastes of nothing left the memo's text as it was" \
            [ "${after/"$text"/}" = "$before" ]
    else
        fail "text on the clipboard is pasted into the memo"
    fi
    check "the program runs after the pastes" program_running
}

for dpi in 96 144 192; do
    check_density "$dpi"
    [ "$dpi" -ne 96 ] || check_paste_of_nothing
    stop_private_wineserver
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
done

end_checks "Wine screen"
