#!/usr/bin/env bash
# Start-up time to the first painted window, peak memory and idle processor use of Zellbild, side
# by side with a bare Qt 6 window of the same size that only fills itself (the floor of the
# toolkit, bench/qt_bare_window.cpp), the same window writing one word (the floor of a Qt window
# that shows text: fontconfig's set-up and a font) and sgt-pattern (Debian's sgt-puzzles). All
# run in one session as on a logged-in desktop: a private Xvfb, the script's own session bus with the accessibility bus already up (at-spi-bus-launcher of at-spi2-core), and are started in
# turn, round after round, so that a change of the machine's load falls on all alike.
# Usage: bench/startup.sh [rounds] (default 7; needs xvfb, libx11-dev, libxext-dev, dbus,
# at-spi2-core, sgt-puzzles and the packages of the bench preset; builds the program, the bare
# window and the probe, bench/startup_probe.c, in the bench preset, optimised as the release
# preset builds the program).
set -euo pipefail
source "$(dirname "$0")/../tests/support/private_xvfb.sh"
in_own_desktop_session "$0" "$@"
cd "$(dirname "$0")/.."
zellbild=build/bench/app/zellbild
bare=build/bench/bench/qt_bare_window
probe=build/bench/bench/startup_probe
pattern=/usr/games/sgt-pattern
bus_launcher=/usr/libexec/at-spi-bus-launcher
idle_seconds=5

# One round after another inside the session: prints "program paint_ms peak_kb idle_cpu WxH".
run_rounds() {
    local rounds=$1 round i name
    # The accessibility bus up before the first program, as a desktop session has it.
    "$bus_launcher" --launch-immediately >/dev/null 2>&1 &
    local launcher_pid=$!
    accessibility_bus_up() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q 'boolean true'
    }
    wait_for 10 accessibility_bus_up || true
    # Each program once first, so that none pays for a cold file cache; the program's window
    # size is the bare window's.
    local size
    size=$("$probe" 1500 0 "$zellbild" | grep -oE '[0-9]+x[0-9]+$' || true)
    [ -n "$size" ] || size=1008x728
    "$probe" 1500 0 "$bare" "${size%x*}" "${size#*x}" >/dev/null
    "$probe" 1500 0 "$bare" --text "${size%x*}" "${size#*x}" >/dev/null
    "$probe" 1500 0 "$pattern" >/dev/null
    local names=(zellbild bare-qt bare-qt-text sgt-pattern)
    local commands=("$zellbild" "$bare ${size%x*} ${size#*x}" "$bare --text ${size%x*} ${size#*x}"
        "$pattern")
    for ((round = 0; round < rounds; ++round)); do
        # Each round starts with the next program, so that none always follows the same one.
        for ((i = 0; i < ${#names[@]}; ++i)); do
            name=$(((round + i) % ${#names[@]}))
            # Helpers of the session talk on the same output; only the probe's figures count.
            # shellcheck disable=SC2086 # the bare window's command carries its size
            "$probe" 3000 "$idle_seconds" ${commands[$name]} |
                grep -E '^-?[0-9.]+ -?[0-9]+ [0-9.]+ [0-9]+x[0-9]+$' |
                sed "s/^/${names[$name]} /" || true
        done
    done
    kill "$launcher_pid" 2>/dev/null || true
}

rounds=${1:-7}

for tool in Xvfb dbus-run-session dbus-send "$bus_launcher"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$pattern" ] || { echo "missing: $pattern (apt-get install sgt-puzzles)" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench --target zellbild qt_bare_window startup_probe >/dev/null ||
    { echo "building the programs and the probe failed (the probe needs libx11-dev)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
run_rounds "$rounds" >"$work/figures"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Median, quartiles and range of one column of one program's lines.
summary() {  # program column
    awk -v name="$1" -v column="$2" '$1 == name { print $column }' "$work/figures" | sort -n |
        awk '{ v[NR] = $1 }
            function at(q,   p, i) { p = 1 + (NR - 1) * q; i = int(p); return v[i] + (p - i) * (v[i + 1] - v[i]) }
            END { if (NR) printf "%s %s %s %s %s %d\n", at(0.5), at(0.25), at(0.75), v[1], v[NR], NR }'
}

echo "$rounds rounds, the programs in turn; idle processor use over ${idle_seconds} s after start-up"
echo "load average (1, 5, 15 min) before: $load_before, after: $load_after; $(nproc) processors"
printf '%-12s %9s %17s %17s %10s %10s %5s\n' program "paint ms" "quartiles" "range" "peak kB" \
    "idle %cpu" runs
for name in zellbild bare-qt bare-qt-text sgt-pattern; do
    read -r median q1 q3 low high count < <(summary "$name" 2)
    printf '%-12s %9.1f %8.1f-%-8.1f %8.1f-%-8.1f %10s %10s %5s\n' "$name" "$median" "$q1" "$q3" \
        "$low" "$high" "$(summary "$name" 3 | cut -d' ' -f1)" \
        "$(summary "$name" 4 | cut -d' ' -f1)" "$count"
done
z=$(summary zellbild 2 | cut -d' ' -f1)
b=$(summary bare-qt 2 | cut -d' ' -f1)
t=$(summary bare-qt-text 2 | cut -d' ' -f1)
p=$(summary sgt-pattern 2 | cut -d' ' -f1)
awk -v z="$z" -v b="$b" -v t="$t" -v p="$p" 'BEGIN {
    printf "start-up of zellbild: %.2f of the bare Qt window, %.2f of the bare window with one word, %.2f of sgt-pattern\n", z / b, z / t, z / p }'
