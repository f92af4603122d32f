// Measures a long press's time to the mark on a phone screen (393 x 851, touch), in the engine the
// browser tests' ZELLBILD_BROWSER names (chromium or firefox): from the finger going down (its
// pointerdown) to the first frame after the canvas shows the mark, against the page's hold time
// and the engine's frame interval. Usage: node bench/web_long_press.mjs build/web/zellbild.html [runs]
import {resolve} from 'node:path';

import {fingersDown, fingersUp, holdMs} from '../tests/web/gestures.mjs';
import {cellCentre, engine, geometry, launchBrowser, openGame} from '../tests/web/support.mjs';

import {median} from './figures.mjs';

const file = resolve(process.argv[2] || 'build/web/zellbild.html');
const runs = Math.min(Number(process.argv[3] || 15), 50);
const browser = await launchBrowser();
try {
  const page = await openGame(browser, 'file://' + file, {
    viewport: { width: 393, height: 851, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  // The finger's times, and each change of the canvas with the frame that follows it.
  await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    window.zellbildDowns = [];
    window.zellbildFrames = [];
    canvas.addEventListener('pointerdown', (event) => window.zellbildDowns.push(event.timeStamp), true);
    new MutationObserver(() => {
      const drawn = performance.now();
      requestAnimationFrame(() => window.zellbildFrames.push({ drawn, shown: performance.now() }));
    }).observe(canvas, { attributes: true, attributeFilter: ['data-frames'] });
  });
  const frameInterval =
      await page.evaluate(() => new Promise((done) => {
                            const times = [];
                            const step = (time) => {
                              times.push(time);
                              if (times.length < 61)
                                requestAnimationFrame(step);
                              else
                                done(times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b)[30]);
                            };
                            requestAnimationFrame(step);
                          }));
  const box = await (await page.$('canvas')).boundingBox();
  const scale = box.width / geometry.paintBox.width;
  const toDrawn = [];
  const toShown = [];
  for (let run = 0; run < runs; ++run) {
    // Each press marks an empty cell of its own, away from the clues.
    const cell = cellCentre(1 + (run % 10), 3 + Math.floor(run / 10));
    const finger = { id: 1, x: Math.round(box.x + cell.x * scale), y: Math.round(box.y + cell.y * scale) };
    const seen = await page.evaluate(() => window.zellbildFrames.length);
    await fingersDown(page, [finger]);
    await page.waitForFunction((n) => window.zellbildFrames.length > n, { timeout: 10000 }, seen);
    await fingersUp(page, [finger]);
    const [down, frame] = await page.evaluate(() => [window.zellbildDowns.at(-1), window.zellbildFrames.at(-1)]);
    toDrawn.push(frame.drawn - down);
    toShown.push(frame.shown - down);
  }
  const shown = median(toShown);
  console.log(
      `${engine}: long press to the mark on the canvas: median ${median(toDrawn).toFixed(1)} ms, ` +
      `to the frame showing it ${shown.toFixed(1)} ms, over ${runs} presses; hold time ${holdMs} ms, ` +
      `frame ${frameInterval.toFixed(1)} ms (goal <= ${(holdMs + frameInterval).toFixed(1)} ms: ` +
      `${shown <= holdMs + frameInterval ? 'met' : 'missed'})`);
  await page.close();
} finally {
  await browser.close();
}
