#!/usr/bin/env bash
# Builds the saved-game reader's fuzz target with clang and runs it for a bounded time; any crash,
# leak or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${ZELLBILD_FUZZ_SECONDS:-60}"
jobs="${ZELLBILD_JOBS:-2}"

cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELLBILD_FUZZ=ON -DZELLBILD_SANITIZE=ON -DZELLBILD_TESTS=OFF -DZELLBILD_PORT=none
cmake --build build/fuzz -j "$jobs" --target savegame_fuzzer

# New inputs go to a working corpus of this run only; the seed corpus in fuzz/corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/findings
mkdir -p "$work/corpus" "$artifacts"

status=0
build/fuzz/fuzz/savegame_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work/corpus" fuzz/corpus || status=$?
if [ "$status" -ne 0 ]; then
    echo "The fuzzer found a failing input (exit status $status); it is kept in $artifacts/." >&2
    exit 1
fi
echo "Fuzzing of the saved-game reader: no finding in $seconds seconds."
