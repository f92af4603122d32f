#!/usr/bin/env bash
# Runs screen_reader_check.py against the Qt program on the xcb platform in a private X server,
# inside a D-Bus session of its own, where the accessibility bus starts on demand.
# usage: screen_reader_check.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: screen_reader_check.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../tools/private_xvfb.sh"
start_private_xvfb "$work"

# A saved game one cell short of solved: the solution fills column 3 from row 2 to 4 and cell
# (7, 3); the player has column 3 and a mark on (5, 5). Lines: moves, elapsed days, the
# solution's columns, the player's columns.
printf '%s\r\n' 5 ' 0.00000000000000E+0000' \
    0000000000 0000000000 0111000000 0000000000 0000000000 \
    0000000000 0010000000 0000000000 0000000000 0000000000 \
    0000000000 0000000000 0111000000 0000000000 0000200000 \
    0000000000 0000000000 0000000000 0000000000 0000000000 >"$work/game.zbd"

# The session's own bus, with nothing of the caller's accessibility bus; Debian's Python, where
# python3-pyatspi is installed.
unset AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- /usr/bin/python3 "$here/screen_reader_check.py" "$program" "$work/game.zbd"
