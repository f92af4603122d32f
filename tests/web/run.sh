#!/usr/bin/env bash
# Runs the browser tests in one engine (chromium, the default, or firefox): puppeteer-core from the
# lock file, then node's test runner over the pages in the web build folder (the single file from
# the disk, the split page from a loopback server), against the desktop reference program
# (web_reference of the test build).
set -euo pipefail
usage="usage: run.sh WEB_BUILD_FOLDER REFERENCE_PROGRAM [chromium|firefox]"
web_dir=$(realpath "${1:?$usage}")
reference=$(realpath "${2:?$usage}")
engine=${3:-chromium}
if [ ! -x "$reference" ]; then
    echo "run.sh: no reference program $reference; build the test preset first" >&2
    exit 1
fi
cd "$(dirname "$0")"

# npm ci starts from the lock file every time; skip it while the installed tree matches the lock.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
fi

ZELLBILD_WEB_DIR="$web_dir" ZELLBILD_REFERENCE="$reference" ZELLBILD_BROWSER="$engine" \
    node --test --test-concurrency=1 ./*.test.mjs
