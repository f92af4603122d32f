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

# Presses at cell centres: the board origin is (66, 19) in the paint box, which starts 225
# pixels right of the client area; the client area starts below the menu bar.
read -r left top < <(xdotool getwindowgeometry "$window" |
    awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
menu=$(($(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[2] }') - 709))
press() {  # column row button
    xdotool mousemove $((left + 225 + 66 + 125 + 50 * $1)) $((top + menu + 19 + 125 + 50 * $2)) click "$3"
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
