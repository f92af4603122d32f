#!/usr/bin/env bash
# Takes docs/screenshot.png: Zellbild in play (some cells filled, some marked) in a private Xvfb.
# Needs xvfb, xdotool and imagemagick; builds the release program as ./zellbild.sh run does.
set -euo pipefail
source "$(dirname "$0")/../tests/support/private_xvfb.sh"
in_own_desktop_session "$0" "$@"
cd "$(dirname "$0")/.."
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
cmake --preset release >/dev/null
cmake --build --preset release --target zellbild >/dev/null
export ZELLBILD_BOARD_GEOMETRY=$PWD/build/release/board_geometry.sh
source tests/support/board_cells.sh

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work
start_private_xvfb "$work"
pids+=("$xvfb_pid")
build/release/app/zellbild &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^Zellbild$' | head -1)
sleep 1

# Presses at cell centres; the client area starts below the menu bar.
read -r left top < <(xdotool getwindowgeometry "$window" |
    awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
height=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[2] }')
menu=$((height - board_client_height))
press() {  # column row button
    xdotool mousemove $((left + $(board_cell_x "$1"))) $((top + menu + $(board_cell_y "$2"))) click "$3"
    sleep 0.1
}
for cell in "1 1" "2 1" "3 1" "1 2" "4 4" "5 4" "6 4" "7 7" "3 8" "3 9"; do
    press $cell 1
done
for cell in "9 1" "10 1" "8 5" "10 10"; do
    press $cell 3
done
sleep 1.7  # a clock tick or two
mkdir -p docs
import -window "$window" docs/screenshot.png
echo "docs/screenshot.png: $(identify -format '%wx%h' docs/screenshot.png)"
