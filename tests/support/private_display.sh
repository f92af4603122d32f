# Private display servers for scripts that show Qt windows where players run them: an X server
# with a window manager, or a Wayland compositor. Source this file (it sources private_xvfb.sh),
# call `in_own_desktop_session "$0" "$@"`, then one of the two starters; each exports what Qt needs to find its server and notes the
# process ids it started in display_pids (the caller ends them, e.g. with end_private_display).

source "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"

display_pids=()

# start_private_x_desktop WORK [WIDTHxHEIGHT] [DPI]: Xvfb with Debian's openbox, as a desktop
# has a window manager; DPI is the Xft.dpi a desktop sets for a dense screen (Qt scales by it).
start_private_x_desktop() {
    local work=$1 size=${2:-1280x1024} dpi=${3:-}
    start_private_xvfb "$work" "$size" || return 1
    display_pids+=("$xvfb_pid")
    # A runtime folder, as a desktop session has one.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    if [ -n "$dpi" ]; then
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi" || return 1
    fi
    # No session manager to register with; Debian's menu file is not needed.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    display_pids+=("$!")
    # The window manager has taken over once it names itself on the root window; a window mapped
    # before that would be placed and focused by no one.
    local openbox_pid=$!
    window_manager_named() {
        kill -0 "$openbox_pid" 2>/dev/null || return 2
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    }
    wait_for 60 window_manager_named ||
        { echo "openbox did not start" >&2; cat "$work/openbox.log" >&2; return 1; }
    export QT_QPA_PLATFORM=xcb
}

# start_private_wayland WORK [WIDTHxHEIGHT] [SCALE]: Debian's weston on its headless backend with
# its desktop shell, in a runtime folder of its own; SCALE is the output's scale (a dense screen).
start_private_wayland() {
    local work=$1 size=${2:-1280x1024} scale=${3:-1}
    require_own_session_bus start_private_wayland || return 1
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    local socket=wayland-zellbild
    # The pixman renderer draws the outputs, so the compositor shows what clients attach.
    weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 \
        --socket="$socket" --width="${size%x*}" --height="${size#*x}" --scale="$scale" \
        >"$work/weston.log" 2>&1 &
    local weston_pid=$!
    display_pids+=("$weston_pid")
    compositor_ready() {
        kill -0 "$weston_pid" 2>/dev/null || return 2
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q 'launching.*desktop-shell' "$work/weston.log"
    }
    wait_for 60 compositor_ready ||
        { echo "weston did not start" >&2; cat "$work/weston.log" >&2; return 1; }
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
    unset DISPLAY
}

# Ends the servers the starters started.
end_private_display() {
    local pid
    for pid in "${display_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${display_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    display_pids=()
}
