// Measures the time to a playable board in headless Chromium with the processor slowed 4x (the
// DevTools protocol's CPU throttling): from the start of the navigation until a left press on
// cell (1,1) shows the cell filled, for the single file (file://) and the site (loopback server),
// each load in a fresh browser context. Usage: node bench/web_playable.mjs [runs]; the page is the
// one the browser tests use (ZELLBILD_WEB_DIR, build/web by default).
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {cellCentre, engine, launchBrowser, pagePoint, serveSite, stateOfColour, webDir} from '../tests/web/support.mjs';

import {spread} from './figures.mjs';

if (engine !== 'chromium') throw new Error('the processor is slowed through the DevTools protocol: Chromium only');
const runs = Number(process.argv[2] || 5);
const cpuSlowdown = 4;
// A press that reaches no board (the program has not shown its window yet) is lost: the next
// one follows after this long.
const pressIntervalMs = 50;
const cell = cellCentre(1, 1);

// In the page from its first script on: the colour of the cell's centre on each frame the board's
// canvas gets and the time of the next animation frame, which shows it, in milliseconds from the
// start of the navigation; and each mouse press, when it went down and whether it reached the
// board. The pixel is read only from a canvas the program has drawn on (data-frames above 0); the
// canvas holds the screen's pixels, `scale` (its data-scale) to a design pixel, and design pixel p
// starts at device pixel ceil(p * scale), the program's rule.
function watchCell(point) {
  const watched = { frames: [], presses: [] };
  window.zellbildPlayable = watched;
  window.addEventListener('mousedown', (event) => {
    watched.presses.push(
        { at: event.timeStamp, onBoard: event.target instanceof Element && event.target.matches('[data-name="Pb1"]') });
  }, true);
  new MutationObserver((changes) => {
    for (const { target: canvas } of changes) {
      if (canvas.dataset.name !== 'Pb1' || Number(canvas.dataset.frames) === 0) continue;
      const scale = Number(canvas.dataset.scale || 1);
      const edge = (p) => Math.ceil(p * scale - 1e-6);
      const colour = Array.from(canvas.getContext('2d').getImageData(edge(point.x), edge(point.y), 1, 1).data);
      const frame = { colour, shown: null };
      watched.frames.push(frame);
      requestAnimationFrame(() => {
        frame.shown = performance.now();
      });
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-frames'] });
}

// In the page: the board's canvas's box as shown (the page scales the window to the screen), as
// soon as the canvas exists; one round trip, so that the press follows at once.
function boardBox() {
  return new Promise((done) => {
    const found = () => {
      const canvas = document.querySelector('[data-name="Pb1"]');
      if (!canvas) return false;
      const { x, y, width, height } = canvas.getBoundingClientRect();
      done({ x, y, width, height });
      return true;
    };
    if (found()) return;
    const observer = new MutationObserver(() => {
      if (found()) observer.disconnect();
    });
    observer.observe(document, { childList: true, subtree: true });
  });
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// One load of the page: presses the cell until a frame shows it filled; returns when that frame,
// the first board and the press that filled it came, and the number of presses.
// A press that reached the board waits in the program's queue, so the next press comes only
// once the program has handled it (and waits for more) without filling the cell: two presses
// in the queue would fill the cell and empty it again.
async function timeToPlayable(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultTimeout(60000);
    await page.setViewport({ width: 1100, height: 800 });
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    await page.evaluateOnNewDocument(watchCell, cell);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    let lastPress = -Infinity;
    for (let presses = 1;; ++presses) {
      await sleep(lastPress + pressIntervalMs - Date.now());
      const box = await page.evaluate(boardBox);
      const point = pagePoint(box, cell.x, cell.y);
      lastPress = Date.now();
      // The press goes straight to the browser, which stamps it as it comes and holds it while
      // the page is busy, as a person's would be; the mouse's move before it would first wait
      // for the page.
      for (const [type, buttons] of [['mousePressed', 1], ['mouseReleased', 0]]) {
        await session.send('Input.dispatchMouseEvent', { type, ...point, button: 'left', buttons, clickCount: 1 });
      }
      // The press is lost where it reached no board, else handled once the program waits again.
      const outcome = await page.waitForFunction((n) => {
        const watched = window.zellbildPlayable;
        if (watched.presses.length < n) return false;
        if (!watched.presses[n - 1].onBoard) return 'lost';
        return ZellbildView.idle() && watched.frames.map((frame) => frame.colour);
      }, {}, presses);
      const frames = await outcome.jsonValue();
      if (frames === 'lost') continue;
      const filled = frames.findIndex((colour) => colour[3] === 255 && stateOfColour(colour) === 'gefüllt');
      if (filled < 0) continue;
      await page.waitForFunction((i) => window.zellbildPlayable.frames[i].shown !== null, {}, filled);
      return await page.evaluate((i, n) => {
        const { frames, presses } = window.zellbildPlayable;
        return { presses: n, firstBoard: frames[0].shown, pressed: presses[n - 1].at, shown: frames[i].shown };
      }, filled, presses);
    }
  } finally {
    await context.close();
  }
}

const browser = await launchBrowser();
const site = await serveSite(join(webDir, 'site'));
try {
  const variants = [
    { name: 'single file', url: pathToFileURL(join(webDir, 'zellbild.html')).href },
    { name: 'site', url: site.url },
  ];
  console.log(`time to a playable board (navigation to cell (1,1) shown filled by a left press, CPU ${
      cpuSlowdown}x slower), median (min-max) of ${runs} loads:`);
  for (const { name, url } of variants) {
    const loads = [];
    for (let run = 0; run < runs; ++run) loads.push(await timeToPlayable(browser, url));
    const figure = (key) => spread(loads.map((load) => load[key]));
    console.log(
        `  ${name}: ${figure('shown')} ms (first board shown ${figure('firstBoard')} ms, the filling press down at ${
            figure('pressed')} ms, presses per load ${figure('presses')})`);
  }
} finally {
  await browser.close();
  await site.close();
}
