// Measures the page: size and gzip size of the single file, navigation to the first painted board
// (median of fresh page loads) and a press to its pixels on the canvas (median of presses), in
// headless Chromium. Usage: node bench/web_bench.mjs build/web/zellbild.html [runs]
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

import {median} from './figures.mjs';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const file = resolve(process.argv[2] || 'build/web/zellbild.html');
const runs = Number(process.argv[3] || 15);
// Where the board's cells lie in the paint box, as the page's build wrote it beside the page.
const { cellLeft, cellTop, cellPitch } = await import(pathToFileURL(join(dirname(file), 'board_geometry.mjs')).href);
const bytes = readFileSync(file);
const gzipped = gzipSync(bytes, { level: 9 });
console.log(`single file: ${(bytes.length / 1024).toFixed(1)} KB, gzip ${
    (gzipped.length / 1024).toFixed(1)} KB (goal <= 300 KB)`);

// Notes the first time the board's canvas shows pixels, one animation frame later (when the
// browser presents them), in milliseconds from the start of the navigation.
function watchFrames() {
  window.zellbildFrames = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.attributeName === 'data-frames' && change.target.dataset.frames !== '0') {
        const drawn = performance.now();
        requestAnimationFrame(() => window.zellbildFrames.push({ drawn, shown: performance.now() }));
      }
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-frames'] });
}

const browser = await puppeteer.launch({
  executablePath: process.env.ZELLBILD_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const firstBoard = [];
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    await page.evaluateOnNewDocument(watchFrames);
    await page.goto('file://' + file);
    await page.waitForFunction(() => window.zellbildFrames.length > 0, { timeout: 30000 });
    firstBoard.push(await page.evaluate(() => window.zellbildFrames[0].shown));
    await page.close();
  }
  console.log(`navigation to first painted board: median ${median(firstBoard).toFixed(0)} ms over ${
      runs} loads (goal <= 300 ms)`);

  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  await page.evaluateOnNewDocument(watchFrames);
  await page.goto('file://' + file);
  await page.waitForFunction(() => window.zellbildFrames.length > 0, { timeout: 30000 });
  await page.evaluate(() => {
    window.zellbildPresses = [];
    window.addEventListener('mousedown', (event) => window.zellbildPresses.push(event.timeStamp), true);
  });
  const canvas = await (await page.$('canvas')).boundingBox();
  const toDrawn = [];
  const toShown = [];
  for (let press = 0; press < 3 * runs; ++press) {
    const seen = await page.evaluate(() => window.zellbildFrames.length);
    // Left presses on cells of the middle rows, away from the clues; each changes its cell.
    const column = press % 10;
    const row = 3 + (Math.floor(press / 10) % 5);
    await page.mouse.click(
        canvas.x + cellLeft + cellPitch * (column + 0.5), canvas.y + cellTop + cellPitch * (row + 0.5));
    await page.waitForFunction((n) => window.zellbildFrames.length > n, { timeout: 10000 }, seen);
    const [pressed, frame] = await page.evaluate(() => [window.zellbildPresses.at(-1), window.zellbildFrames.at(-1)]);
    toDrawn.push(frame.drawn - pressed);
    toShown.push(frame.shown - pressed);
    if (await page.$('dialog[open]')) await page.click('dialog[open] .zb-dialog-button');
  }
  console.log(`press to pixels on the canvas: median ${median(toDrawn).toFixed(1)} ms, to the next frame ${
      median(toShown).toFixed(1)} ms, over ${toDrawn.length} presses (goal <= 16 ms)`);
} finally {
  await browser.close();
}
