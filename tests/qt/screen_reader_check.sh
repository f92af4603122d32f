#!/usr/bin/env bash
# Runs screen_reader_check.py against the Qt program on the xcb platform in a private X server
# with a window manager (which gives the window the focus back when a message box closes, as a
# desktop does), in a desktop session of its own.
# usage: screen_reader_check.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: screen_reader_check.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

source "$here/../support/private_display.sh"
in_own_desktop_session "$0" "$@"
work=$(mktemp -d)
cleanup() {
    end_private_display
    rm -rf "$work"
}
trap cleanup EXIT
start_private_x_desktop "$work"

# A saved game one cell short of solved: the solution fills column 3 from row 2 to 4 and cell
# (7, 3); the player has column 3 and a mark on (5, 5). Lines: moves, elapsed days, the
# solution's columns, the player's columns.
printf '%s\r\n' 5 ' 0.00000000000000E+0000' \
    0000000000 0000000000 0111000000 0000000000 0000000000 \
    0000000000 0010000000 0000000000 0000000000 0000000000 \
    0000000000 0000000000 0111000000 0000000000 0000200000 \
    0000000000 0000000000 0000000000 0000000000 0000000000 >"$work/game.zbd"

# Debian's Python, where python3-pyatspi is installed; the accessibility bus starts on demand in
# the session's own bus.
/usr/bin/python3 "$here/screen_reader_check.py" "$program" "$work/game.zbd"
