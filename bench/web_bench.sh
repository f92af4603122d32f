#!/usr/bin/env bash
# Figures of the page (not a test): the single file's size and gzip size, navigation to the first
# painted board and a press to its pixels on the canvas, in headless Chromium, and the time to a
# playable board there with the processor slowed 4x (single file and site, 5 loads each); a long
# press's time to the mark on a phone screen, and the answer to a chosen file of up to 20 GB, in
# Chromium and Firefox. Builds the page and installs puppeteer-core (tests/web's lock file) when
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/zellbild.html ] || ./zellbild.sh web
if [ ! -f tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund)
fi
node bench/web_bench.mjs build/web/zellbild.html "${1:-15}"
ZELLBILD_WEB_DIR=build/web node bench/web_playable.mjs 5
for engine in chromium firefox; do
    ZELLBILD_BROWSER=$engine node bench/web_long_press.mjs build/web/zellbild.html "${1:-15}"
    ZELLBILD_BROWSER=$engine node bench/web_large_file.mjs build/web/zellbild.html 5
done
