# A private X server for scripts that show windows: source this file, then call
# start_private_xvfb WORK_FOLDER [WIDTHxHEIGHT]; it sets DISPLAY and xvfb_pid (the caller ends
# that process). The screen is 1280 x 1024 unless a size is given.

start_private_xvfb() {
    local work=$1 size=${2:-1280x1024}
    # Xvfb picks a free display number itself and writes it to the file; -noreset keeps it from
    # resetting (and refusing connections a moment) whenever its last client has gone.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries
    for tries in $(seq 300); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -1 "$work/display")
}
