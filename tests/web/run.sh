#!/usr/bin/env bash
# Runs the browser tests: puppeteer-core from the lock file, then node's test runner over the page
# in build/web (the single file from the disk, the split page from a loopback server), compared
# with the desktop reference program given as the second argument.
set -euo pipefail
web_dir=$(realpath "${1:?usage: run.sh WEB_BUILD_DIR REFERENCE_PROGRAM}")
reference=$(realpath "${2:?usage: run.sh WEB_BUILD_DIR REFERENCE_PROGRAM}")
cd "$(dirname "$0")"

# npm ci starts from the lock file every time; skip it while the installed tree matches the lock.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
fi

ZELLBILD_WEB_DIR="$web_dir" ZELLBILD_REFERENCE="$reference" \
    node --test --test-concurrency=1 ./*.test.mjs
