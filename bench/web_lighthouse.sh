#!/usr/bin/env bash
# Figures of the installable site (not a test): Lighthouse 12.2.3 from bench/web's lock file, with
# Debian's Chromium and Lighthouse's default mobile settings, on build/web/site served from the
# loopback interface and on its static frame (index.html without the program's scripts), in turns;
# prints medians and ranges of RUNS runs of each (5 by default), TBT(page) / TBT(frame), the load
# of the machine and the audits that failed. Builds the page when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/site/index.html ] || ./zellbild.sh web
if [ ! -f bench/web/node_modules/.package-lock.json ] ||
    [ bench/web/package-lock.json -nt bench/web/node_modules/.package-lock.json ]; then
    (cd bench/web && npm ci --no-audit --no-fund)
fi
node bench/web/lighthouse.mjs build/web/site "${1:-5}"
