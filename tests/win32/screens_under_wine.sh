#!/usr/bin/env bash
# The Windows build under Wine on screens of several sizes and densities (Wine's LogPixels), and a
# paste of nothing into the rules memo: the scale the window is shown at, and what it shows, read
# from X and, through tests/win32/window_probe.cpp, from Windows.
# usage: screens_under_wine.sh <zellbild.exe> <window_probe.exe>
# With ZELLBILD_WINE_SCREENSHOTS naming a folder, a PNG of the screen of each case is saved there.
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

# The cases: a screen, Wine's density on it, and the cell a press goes to. Every density and every
# screen size comes at least once; the window is shown at its density where that fits the screen
# (96 dpi on each, 120 and 144 on 2560 x 1440, 144 and 192 on 3840 x 2160) and smaller where it
# does not (144 and 192 on 1920 x 1080 and 2560 x 1440, 120 on 1366 x 768, and 192 there below
# the design's size); the cells pressed include the four corners. Each case starts Wine afresh, so
# the other pairings of the sixteen, which show nothing these do not, are left out for time.
readonly cases=(
    "1920x1080 96 1 1"
    "1920x1080 144 10 10"
    "1920x1080 192 4 7"
    "1366x768 96 10 1"
    "1366x768 120 1 10"
    "1366x768 192 5 6"
    "2560x1440 120 6 3"
    "2560x1440 144 2 9"
    "2560x1440 192 9 2"
    "3840x2160 144 8 5"
    "3840x2160 192 3 4"
)

work=$(mktemp -d)
trap end_test_run EXIT
begin_checks wine-screens

screen=""
# show_screen WIDTHxHEIGHT: a private X server of that size, Wine's server started afresh on it.
show_screen() {
    [ "$screen" = "$1" ] && return 0
    stop_private_wineserver
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        rm -f "$work/display"
    fi
    start_private_xvfb "$work" "$1"
    start_private_wineserver "$work/wineserver.log"
    screen=$1
}

use_private_wine_prefix "$work/prefix"
show_screen "${cases[0]%% *}"
echo "Preparing the Wine prefix (first start takes a while)..."
wine wineboot -i >"$work/wineboot.log" 2>&1

probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }

# Wine reads the density from LogPixels: the user's setting, and the one of the hardware profile
# that older versions read. A new server reads the registry afresh.
set_dpi() {
    local value
    value=$(printf 'dword:%08x' "$1")
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=%s\n\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\n"LogPixels"=%s\n' \
        "$value" "$value" >"$work/dpi.reg"
    [ -n "$wineserver_pid" ] || start_private_wineserver "$work/wineserver.log"
    # Wine's drive Z: is the root folder.
    wine reg import "Z:${work//\//\\}\\dpi.reg" >/dev/null 2>&1
    stop_private_wineserver
    start_private_wineserver "$work/wineserver.log"
}

program_running() { kill -0 "$program_pid" 2>/dev/null; }

# The factor the window is shown at, as the client area's width shows it, and a design coordinate
# in device pixels at it by the program's rule (forms' ScaledCoordinate): the first device pixel
# whose start is not before the design pixel's.
scaled() {
    awk -v v="$1" -v f="$factor" 'BEGIN { x = v * f - 1e-6; c = int(x); if (x > c) c++; print c }'
}
# A client coordinate on the board in device pixels: the board's paint box is placed at its scaled
# corner, and draws at its own coordinates scaled.
board_x() { echo $(($(scaled "$board_paint_box_left") + $(scaled $(($1 - board_paint_box_left))))); }
board_y() { echo $(($(scaled "$board_paint_box_top") + $(scaled $(($1 - board_paint_box_top))))); }

# The colours (#RRGGBB) of a rectangle of client pixels, one a line, row by row.
client_colours() {  # x y width height
    import -window root -crop "$3x$4+$((client_x + $1))+$((client_y + $2))" +repage -depth 8 \
        txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' || true
}
has_colour() { [ "$(client_colours "$1" "$2" 1 1)" = "$3" ]; }

# Where the program puts a window's extent along one axis of the work area: centred, or at the
# area's start where it does not fit.
centred_start() {  # area_start area_end extent
    local room=$(($2 - $1 - $3))
    ((room <= 0)) && echo "$1" || echo $(($1 + room / 2))
}
# Reads the window's figures from Windows (system DPI, window DPI, awareness, client origin on the
# screen and client size, window size, its place, its monitor's work area), once the window is
# shown where the program places it: Windows makes it somewhere else first, and on a busy machine
# a read may fall in between.
read_window() {
    program_running || return 2
    local visible
    read -r system_dpi window_dpi awareness client_x client_y width height outer_width \
        outer_height visible outer_x outer_y area_left area_top area_right area_bottom \
        < <(probe dpi) || return 1
    [ "${visible:-0}" = 1 ] &&
        [ "$outer_x" -eq "$(centred_start "$area_left" "$area_right" "$outer_width")" ] &&
        [ "$outer_y" -eq "$(centred_start "$area_top" "$area_bottom" "$outer_height")" ]
}
# The board's top frame, drawn with a 2-pixel pen over the client rows board_top - 1 and
# board_top: in the empty corner of the board, white above it, black from about the first row's
# scaled top on, white below it.
board_painted() {
    program_running || return 2
    local top bottom column
    top=$(board_y $((board_top - 1))) bottom=$(board_y $((board_top + 1)))
    column=$(board_x $((board_left + 20)))
    [[ "$(client_colours "$column" $((top - 2)) 1 $((bottom - top + 4)) | colour_letters)" =~ \
        ^w{1,3}k+w+$ ]]
}
# The colours read, one letter each: k black, w white, o any other.
colour_letters() {
    awk '{ c = ($0 == "#000000") ? "k" : ($0 == "#FFFFFF") ? "w" : "o"; s = s c } END { print s }'
}
# Three white pixels, then black, then white again: a line that starts where it should (give or
# take the pixel that the factor read from the client area's width may round the other way), with
# single steps between the two colours and no blend.
single_steps() { [[ "$1" =~ ^w{2,4}k+w+$ ]]; }

# The factor forms should choose: the density, or where the window with its frame does not fit
# the work area at that, the largest factor at which it fits, not below 0.75.
expected_factor() {
    awk -v dpi="$1" -v room_x=$((area_right - area_left - (outer_width - width))) \
        -v room_y=$((area_bottom - area_top - (outer_height - height))) \
        -v design_x="$board_client_width" -v design_y="$board_client_height" 'BEGIN {
            f = dpi / 96
            if (room_x / design_x < f) f = room_x / design_x
            if (room_y / design_y < f) f = room_y / design_y
            if (f < 0.75) f = 0.75
            printf "%.4f", f
        }'
}
# within VALUE EXPECTED TOLERANCE: true where |VALUE - EXPECTED| <= TOLERANCE (decimals allowed).
within() { awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; exit !(d <= t && -d <= t) }'; }

# The height of the clue's text of board row 1 on the screen: its ink's bounding box in the row
# clue band, a few pixels clear of the grid lines around it.
clue_text_height() {
    local left top right bottom
    left=$(board_x $((board_left + 4))) right=$(board_x "$cells_left")
    top=$(board_y $((cells_top + 3))) bottom=$(board_y $((cells_top + board_cell_pitch)))
    import -window root \
        -crop "$((right - left - 2))x$((bottom - top - 1))+$((client_x + left))+$((client_y + top))" \
        +repage png:- 2>/dev/null | convert - -trim -format '%h' info: 2>/dev/null
}

reference_clue_height="" reference_label_height=""

# One start of the program on a screen at a density: the factor it is shown at, that it lies whole
# on the screen, its text scaled, the board sharp at the device's pixels, and a press on a cell's
# centre filling that cell.
check_case() {
    local size=$1 dpi=$2 column=$3 row=$4 what="$1 at $2 dpi"
    show_screen "$size"
    set_dpi "$dpi"
    wine "$exe" >"$work/program-$dpi.log" 2>&1 &
    program_pid=$!
    if ! wait_for 120 read_window; then
        fail "$what: the window \"Zellbild\" appears, centred on the screen's work area"
        return
    fi
    factor=$(awk -v w="$width" -v d="$board_client_width" 'BEGIN { printf "%.5f", w / d }')
    local expected
    expected=$(expected_factor "$dpi")
    echo "  $what: window DPI $window_dpi, client area ${width}x$height at ($client_x, $client_y), window" \
        "${outer_width}x$outer_height at ($outer_x, $outer_y), work area ($area_left, $area_top)" \
        "to ($area_right, $area_bottom), factor $factor (expected $expected)"
    check "$what: Wine gives the program the screen's density" [ "$system_dpi" -eq "$dpi" ]
    check "$what: the manifest makes the window aware of each monitor's density" \
        [ "$awareness" -eq 2 ]
    check "$what: the client area is the design's ${board_client_width}x$board_client_height times $expected (found ${width}x$height)" \
        within "$width" "$(awk -v d="$board_client_width" -v f="$expected" 'BEGIN { print d * f }')" 1
    check "$what: the client area's height is the design's times $expected" \
        within "$height" "$(awk -v d="$board_client_height" -v f="$expected" 'BEGIN { print d * f }')" 1
    check "$what: the whole window, title bar included, lies on the work area" \
        [ "$outer_x" -ge "$area_left" -a "$outer_y" -ge "$area_top" \
        -a $((outer_x + outer_width)) -le "$area_right" \
        -a $((outer_y + outer_height)) -le "$area_bottom" ]
    if ! wait_for 60 board_painted; then
        fail "$what: the board's frame on the screen where the scaled client area puts it"
        return
    fi
    pass "$what: the board's frame on the screen where the scaled client area puts it"

    # Sharp at the device's pixels: across the board's left frame, white, one run of black as wide
    # as the 2-pixel pen scaled, white; the cell area holds only white and black, nothing blended.
    local frame_row run
    frame_row=$(board_y $((board_top + 100)))
    run=$(client_colours $(($(board_x $((board_left - 1))) - 3)) "$frame_row" \
        $(($(board_x $((board_left + 1))) - $(board_x $((board_left - 1))) + 6)) 1 | colour_letters)
    check "$what: the frame's edge is a single step from white to black and back ($run)" \
        single_steps "$run"
    check "$what: the frame is as wide as its pen at the factor ($run)" \
        within "$(tr -cd k <<<"$run" | wc -c)" "$(awk -v f="$factor" 'BEGIN { print 2 * f }')" 1
    local left top side colours
    left=$(board_x "$cells_left") top=$(board_y "$cells_top")
    side=$(($(board_x $((cells_left + cells_size))) - left))
    colours=$(client_colours "$left" "$top" "$side" "$side" | sort -u | tr '\n' ' ')
    check "$what: the cells show only the board's colours (found $colours)" \
        [ "$colours" = "#000000 #FFFFFF " ]

    # The text scales with the window: the clues drawn on the board, and the controls' font.
    local clue_height label_height
    clue_height=$(clue_text_height)
    label_height=$(probe label-height "Züge")
    if [ -z "$reference_clue_height" ]; then
        [ "$dpi" -eq 96 ] && reference_clue_height=$clue_height reference_label_height=$label_height
    else
        local clue_expected label_expected
        clue_expected=$(awk -v h="$reference_clue_height" -v f="$factor" 'BEGIN { print h * f }')
        label_expected=$(awk -v h="$reference_label_height" -v f="$factor" 'BEGIN { print h * f }')
        # The font renderer's hinting and the smoothed rows at a glyph's top and bottom make the
        # ink of a larger font a few pixels higher or lower than its size alone gives.
        check "$what: the clues' text is $clue_expected pixels high (found $clue_height)" \
            within "$clue_height" "$clue_expected" "$(awk -v e="$clue_expected" 'BEGIN { print 1 + e * 0.08 }')"
        check "$what: the label's text is $label_expected pixels high (found $label_height)" \
            within "$label_height" "$label_expected" 2
    fi

    # A press on the centre of cell (column, row) fills that cell and no other.
    local x y
    x=$(board_x "$(board_cell_x "$column")") y=$(board_y "$(board_cell_y "$row")")
    xdotool mousemove $((client_x + x)) $((client_y + y)) click 1
    if wait_for 60 has_colour "$x" "$y" "#FFC000"; then
        pass "$what: a press on the centre of cell ($column, $row) fills it"
    else
        fail "$what: a press on the centre of cell ($column, $row) fills it"
    fi
    local format="" c r filled
    for ((c = 1; c <= board_grid_size; c++)); do
        for ((r = 1; r <= board_grid_size; r++)); do
            format+="%[hex:u.p{$(board_x "$(board_cell_x "$c")"),$(board_y "$(board_cell_y "$r")")}]/$c,$r "
        done
    done
    import -window root -crop "${width}x$height+$client_x+$client_y" +repage -depth 8 \
        "$work/client.png" 2>/dev/null
    filled=$(convert "$work/client.png" -format "$format" info: 2>/dev/null | tr ' ' '\n' |
        grep '^FFC000/' | cut -d/ -f2 | tr '\n' ' ')
    check "$what: only cell ($column, $row) is filled (found $filled)" \
        [ "$filled" = "$column,$row " ]
    if [ -n "${ZELLBILD_WINE_SCREENSHOTS:-}" ]; then
        mkdir -p "$ZELLBILD_WINE_SCREENSHOTS"
        import -window root "$ZELLBILD_WINE_SCREENSHOTS/wine-$size-${dpi}dpi.png" 2>/dev/null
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
    xdotool mousemove $((client_x + $(scaled $memo_x))) $((client_y + $(scaled $memo_y))) click 1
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

for entry in "${cases[@]}"; do
    read -r size dpi column row <<<"$entry"
    check_case "$size" "$dpi" "$column" "$row"
    [ "$entry" != "${cases[0]}" ] || check_paste_of_nothing
    stop_private_wineserver
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
done

end_checks "Wine screen"
