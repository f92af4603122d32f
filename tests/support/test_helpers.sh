# What the shell test scripts share (source this file): "ok"/"FAIL" lines with a count of the
# failures, waiting for a condition, and the end of a run: the program, the private Wine prefix,
# the private X server (private_xvfb.sh beside this file) and the work folder.

# What end_test_run ends, none yet; a script sets those it starts (see there).
program_pid="" wineserver_pid="" wineserver_dir="" xvfb_pid="" private_wine_prefix=""

# begin_checks NAME: the failures are counted from here; NAME starts every pass and fail line.
begin_checks() {
    checks_name=$1
    failures=0
}
pass() { echo "ok   $checks_name: $1"; }
fail() {
    echo "FAIL $checks_name: $1" >&2
    failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
# end_checks [WHAT]: exits with status 1 when any check failed, saying how many (of WHAT).
end_checks() {
    if ((failures)); then
        echo "$failures ${1:-$checks_name} check(s) failed" >&2
        exit 1
    fi
}

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# use_private_wine_prefix FOLDER: a Wine prefix of this script's own, without Mono or Gecko
# install dialogs and without debug chatter; end_test_run ends every process in it. A WINEPREFIX
# the caller had set is left alone.
use_private_wine_prefix() {
    private_wine_prefix=$1
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
}

# start_private_wineserver LOG: the private prefix's wineserver in the foreground (its process id
# in wineserver_pid), once it accepts clients; the folder of its socket, which it leaves behind, in
# wineserver_dir for end_test_run to remove. Called again after `wineserver -k`, it starts a new
# one, which reads the prefix's registry afresh.
start_private_wineserver() {
    wineserver --foreground --persistent >>"$1" 2>&1 &
    wineserver_pid=$!
    wait_for 30 wineserver_ready || { echo "wineserver did not start" >&2; return 1; }
}
# The server notes in the prefix the name of its folder under the temporary directory, where its
# socket appears once it accepts clients.
wineserver_ready() {
    kill -0 "$wineserver_pid" 2>/dev/null || return 2
    [ -s "$WINEPREFIX/wineserver" ] || return 1
    local name tmp
    name=$(cat "$WINEPREFIX/wineserver")
    for tmp in "${TMPDIR:-/tmp}" /tmp; do
        if compgen -G "$tmp/$name/server-*/socket" >/dev/null; then
            wineserver_dir=$tmp/$name
            return 0
        fi
    done
    return 1
}
# stop_private_wineserver: ends the server and every process it serves, and waits for it.
stop_private_wineserver() {
    wineserver -k 2>/dev/null || true
    [ -n "${wineserver_pid:-}" ] && wait "$wineserver_pid" 2>/dev/null || true
    wineserver_pid=""
}

# The processes of the private Wine prefix, by process id; Wine's helpers (services, explorer,
# winedevice) detach from the script and are found by the prefix in their environment.
prefix_processes() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        { tr '\0' '\n' <"$environ"; } 2>/dev/null |
            grep -q -x -F "WINEPREFIX=$private_wine_prefix" &&
            basename "$(dirname "$environ")"
    done
    return 0
}

# end_test_run: the cleanup of a script on its exit (trap end_test_run EXIT). It ends what the
# script started and noted in these variables, each left empty when there is none: program_pid
# (the program under test), wineserver_pid and wineserver_dir (start_private_wineserver), xvfb_pid
# (start_private_xvfb), and removes the folder in `work`. The private Wine prefix's server
# ends every process it serves, then itself; what is left of the prefix is killed.
end_test_run() {
    [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
    if [ -n "${private_wine_prefix:-}" ]; then
        WINEPREFIX=$private_wine_prefix wineserver -k 2>/dev/null || true
        [ -n "${wineserver_pid:-}" ] && wait "$wineserver_pid" 2>/dev/null || true
        local leftover
        leftover=$(prefix_processes || true)
        [ -z "$leftover" ] || kill -KILL $leftover 2>/dev/null || true
    fi
    [ -n "${wineserver_dir:-}" ] && rm -rf "$wineserver_dir"
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "${work:-}" ] && rm -rf "$work"
    return 0
}
