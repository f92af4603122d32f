#!/usr/bin/env bash
# Start-up time to the first painted window, peak memory and idle processor use of Zellbild,
# side by side with sgt-pattern (Debian's sgt-puzzles), each started the same way in a private
# Xvfb. Usage: bench/startup.sh [runs] (default 5; needs xvfb, libx11-dev, dbus, sgt-puzzles and
# the packages of the bench preset; builds the program and the probe, bench/startup_probe.c, in
# the bench preset, optimised as the release preset builds the program).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
idle_seconds=10
zellbild=build/bench/app/zellbild
probe=build/bench/bench/startup_probe
pattern=/usr/games/sgt-pattern

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$pattern" ] || { echo "missing: $pattern (apt-get install sgt-puzzles)" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench --target zellbild startup_probe >/dev/null ||
    { echo "building the program and the probe failed (the probe needs libx11-dev)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT


source tools/private_xvfb.sh
start_private_xvfb "$work"
# A desktop session as both programs expect it: a session bus of their own (without one, both
# toolkits try to launch a bus through X11 at start-up) and a runtime folder.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {  # name program: prints "name paint_ms peak_kb idle_cpu_percent"
    local name=$1 program=$2 i
    : >"$work/$name"
    for ((i = 0; i < runs; ++i)); do
        # Helpers that the session bus starts (the accessibility registry) talk on the same
        # output; only the probe's line of figures counts.
        dbus-run-session -- "$probe" 3000 "$idle_seconds" "$program" |
            grep -E '^-?[0-9.]+ -?[0-9]+ [0-9.]+ [0-9]+x[0-9]+$' >>"$work/$name" || true
    done
    printf '%s %s %s %s\n' "$name" \
        "$(cut -d' ' -f1 "$work/$name" | median)" \
        "$(cut -d' ' -f2 "$work/$name" | median)" \
        "$(cut -d' ' -f3 "$work/$name" | median)"
}

# Both programs run once first, so that neither pays for a cold file cache.
dbus-run-session -- "$probe" 1500 0 "$zellbild" >/dev/null
dbus-run-session -- "$probe" 1500 0 "$pattern" >/dev/null

read -r _ z_ms z_kb z_cpu < <(measure zellbild "$zellbild")
read -r _ p_ms p_kb p_cpu < <(measure sgt-pattern "$pattern")

echo "median of $runs runs; idle processor use over ${idle_seconds} s after start-up"
printf '%-12s %10s %12s %10s\n' program "paint ms" "peak kB" "idle %cpu"
printf '%-12s %10s %12s %10s\n' zellbild "$z_ms" "$z_kb" "$z_cpu"
printf '%-12s %10s %12s %10s\n' sgt-pattern "$p_ms" "$p_kb" "$p_cpu"
awk -v zm="$z_ms" -v pm="$p_ms" -v zk="$z_kb" -v pk="$p_kb" 'BEGIN {
    printf "ratio zellbild / sgt-pattern: start-up %.2f, peak memory %.2f\n", zm / pm, zk / pk }'
