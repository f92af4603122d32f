#!/usr/bin/env bash
# Runs a Qt test program on a private display server as players have one: X11 (Xvfb with openbox)
# or Wayland (weston's headless backend).
# usage: run_on_display.sh xcb|wayland [WIDTHxHEIGHT [DENSITY]] -- PROGRAM [ARGS...]
# DENSITY is the X server's Xft.dpi (xcb) or the output's scale (wayland).
set -euo pipefail
source "$(dirname "$0")/../support/private_display.sh"
in_own_desktop_session "$0" "$@"

platform=${1:?usage: run_on_display.sh xcb|wayland [WIDTHxHEIGHT [DENSITY]] -- PROGRAM [ARGS...]}
shift
size="" density=""
[ "${1:-}" != -- ] && { size=$1; shift; }
[ "${1:-}" != -- ] && { density=$1; shift; }
[ "${1:-}" = -- ] || { echo "run_on_display.sh: -- and the program expected" >&2; exit 2; }
shift

work=$(mktemp -d)
cleanup() {
    end_private_display
    rm -rf "$work"
}
trap cleanup EXIT

# ZELLBILD_TEST_PANEL=PIXELS (xcb): a panel along the screen's bottom edge, as a desktop's taskbar
# takes: openbox keeps its margins free of windows and leaves them out of the work area it
# announces (_NET_WORKAREA), as it does for a panel's reserved strut.
if [ "$platform" = xcb ] && [ -n "${ZELLBILD_TEST_PANEL:-}" ]; then
    export XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_CONFIG_HOME/openbox"
    cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<EOF_RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$ZELLBILD_TEST_PANEL</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF_RC
fi

case "$platform" in
xcb) start_private_x_desktop "$work" "${size:-1280x1024}" "$density" ;;
wayland) start_private_wayland "$work" "${size:-1280x1024}" "${density:-1}" ;;
*)
    echo "run_on_display.sh: unknown platform $platform" >&2
    exit 2
    ;;
esac
# Settings of the caller's desktop do not reach the private one.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI

status=0
"$@" || status=$?
exit "$status"
