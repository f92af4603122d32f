#!/usr/bin/env bash
# Runs the saved-game reader's fuzz target for a bounded time; any crash, leak or undefined
# behaviour fails the run. usage: fuzz/run.sh [savegame_fuzzer] (without it, the fuzz preset
# builds the target first; `cmake --workflow --preset fuzz` runs this as its test).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

seconds="${ZELLBILD_FUZZ_SECONDS:-60}"
if [ $# -ge 1 ]; then
    fuzzer=$(realpath "$1")
else
    cd "$source_dir"
    cmake --preset fuzz
    cmake --build --preset fuzz
    fuzzer=$source_dir/build/fuzz/fuzz/savegame_fuzzer
fi

# New inputs go to a working corpus of this run only; the seed corpus in fuzz/corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$(dirname "$fuzzer")/findings
mkdir -p "$work/corpus" "$artifacts"

status=0
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work/corpus" "$source_dir/fuzz/corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "The fuzzer found a failing input (exit status $status); it is kept in $artifacts/." >&2
    exit 1
fi
echo "Fuzzing of the saved-game reader: no finding in $seconds seconds."
