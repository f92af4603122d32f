# A private X server for scripts that show windows, in a desktop session of the script's own:
# source this file, call `in_own_desktop_session "$0" "$@"` before anything else, then
# start_private_xvfb WORK_FOLDER [WIDTHxHEIGHT]; it sets DISPLAY and xvfb_pid (the caller ends
# that process). The screen is 1280 x 1024 unless a size is given.

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# in_own_desktop_session SCRIPT [ARGS...]: runs the script again inside a D-Bus session bus of its
# own, with nothing of the caller's session or accessibility bus, unless it already is in one
# (a script it calls shares it). A logged-in desktop always has a session bus; without one, Qt's
# xcb platform has libdbus start one through dbus-launch, which a new machine lacks, and the
# failed start leaves a buffer that LeakSanitizer reports as the program's leak.
in_own_desktop_session() {
    has_own_session_bus && return 0
    exec env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u DBUS_STARTER_ADDRESS \
        -u DBUS_STARTER_BUS_TYPE dbus-run-session -- \
        "$BASH" -c 'export ZELLBILD_OWN_SESSION_BUS=$DBUS_SESSION_BUS_ADDRESS; exec "$@"' \
        in_own_desktop_session "$BASH" "$@"
}
has_own_session_bus() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] &&
        [ "${ZELLBILD_OWN_SESSION_BUS:-}" = "$DBUS_SESSION_BUS_ADDRESS" ]
}
# require_own_session_bus WHO: fails, naming the starter, where the script forgot the session.
require_own_session_bus() {
    has_own_session_bus && return 0
    echo "$1: call in_own_desktop_session first" >&2
    return 1
}

start_private_xvfb() {
    local work=$1 size=${2:-1280x1024}
    require_own_session_bus start_private_xvfb || return 1
    # Xvfb picks a free display number itself and writes it to the file; -noreset keeps it from
    # resetting (and refusing connections a moment) whenever its last client has gone.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_named() { kill -0 "$xvfb_pid" 2>/dev/null || return 2; [ -s "$work/display" ]; }
    wait_for 60 display_named || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
    export DISPLAY=:$(head -1 "$work/display")
}
