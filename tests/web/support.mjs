// What the browser tests share: the browser through puppeteer-core (Chromium over the DevTools
// protocol, or Firefox over WebDriver BiDi, as ZELLBILD_BROWSER says), the loopback server of the
// split page, a frozen page clock, the desktop reference program, saved-game texts and board
// pixels.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, resolve} from 'node:path';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

export const webDir = resolve(process.env.ZELLBILD_WEB_DIR || 'build/web');
export const referenceProgram = process.env.ZELLBILD_REFERENCE || '';
const chromiumPath = process.env.ZELLBILD_CHROMIUM || '/usr/bin/chromium';
const firefoxPath = process.env.ZELLBILD_FIREFOX || '/usr/bin/firefox-esr';

// The engine the tests run in: chromium or firefox.
export const engine = process.env.ZELLBILD_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(engine)) throw new Error(`ZELLBILD_BROWSER: no engine ${engine}`);

// The page's clock stands still at this moment (UTC) unless a test moves it on.
export const frozenEpochMs = Date.UTC(2026, 2, 14, 9, 30, 0, 250);

// Where the board lies in the window (the paint box at its design size, the board's origin and
// cells in it), as the build wrote it from the program's own geometry.
export const geometry = await import(pathToFileURL(join(webDir, 'board_geometry.mjs')).href);
export const {cellLeft, cellTop, cellPitch} = geometry;
export function cellCentre(column, row) {
  return { x: cellLeft + cellPitch * (column - 1) + cellPitch / 2, y: cellTop + cellPitch * (row - 1) + cellPitch / 2 };
}

export function tempFolder() { return mkdtempSync(join(tmpdir(), 'zellbild-web-')); }

// ---- Saved games

// A saved-game text: moves, the elapsed days as written by the program's real-number form, the
// solution and player columns (each a string of 10 cell codes, row 1 first).
export function savedGame({moves, elapsed, solution, player}) {
  const lines = [String(moves), elapsed, ...solution, ...player];
  return lines.map((line) => line + '\r\n').join('');
}

// Bank picture 1, columns from the left, each from the top row down.
export const pictureOne = [
  '0010000000',
  '0111000000',
  '0101111100',
  '0111011111',
  '0000010101',
  '0000010100',
  '0111011111',
  '0101111101',
  '0111000000',
  '0010000000',
];
export const emptyColumns = Array(10).fill('0000000000');

// The clue string of a line of cell codes: one digit per run of 1s, "Z" for a full line.
export function lineClue(cells) {
  const runs = cells.join('').split(/[^1]+/).filter((run) => run.length > 0).map((run) => run.length);
  if (runs.length === 0) return '0';
  if (runs.length === 1 && runs[0] === 10) return 'Z';
  return runs.join('');
}

export function writeGame(folder, name, text) {
  const path = join(folder, name);
  writeFileSync(path, text, 'latin1');
  return path;
}

// ---- The desktop reference

export function reference(...steps) {
  if (!referenceProgram) throw new Error('ZELLBILD_REFERENCE names no reference program');
  const output = execFileSync(referenceProgram, steps.map(String), { encoding: 'utf8' });
  return JSON.parse(output);
}

export function readPpm(path) {
  const bytes = readFileSync(path);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${path} is no binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// The desktop's board after the steps, as RGB bytes.
export function referenceBoard(folder, ...steps) {
  const out = join(folder, `board-${Math.random().toString(36).slice(2)}.ppm`);
  const result = reference('--now', frozenEpochMs, ...steps, '--board', out);
  return {...result, board: readPpm(out) };
}

// ---- The browser

export async function launchBrowser() {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: firefoxPath,
      headless: true,
      extraPrefsFirefox: { 'intl.accept_languages': 'de-DE, de' },
    });
  }
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--lang=de-DE', '--allow-file-access-from-files'],
  });
}

// Sends one command of the engine's own protocol for the page: DevTools in Chromium, WebDriver
// BiDi (with the page's browsing context filled in by the caller) in Firefox.
async function protocol(page, method, params) {
  if (engine === 'firefox') return page.browser().connection.send(method, params);
  const session = page.zellbildSession || (page.zellbildSession = await page.createCDPSession());
  return session.send(method, params);
}

function browsingContext(page) { return page.mainFrame()._id; }

// The page's locale for Intl and the clock label's format.
async function useGermanLocale(page) {
  if (engine === 'firefox') {
    await protocol(page, 'emulation.setLocaleOverride', { locale: 'de-DE', contexts: [browsingContext(page)] });
  } else {
    await protocol(page, 'Emulation.setLocaleOverride', { locale: 'de-DE' });
  }
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png'
};

// Serves the split page on the loopback interface only. The folder served may change (site.folder)
// and the server may stop and start again on the same port, the same origin for the browser.
// What is asked for is kept in order (site.requested: { name, byServiceWorker }).
export async function serveSite(folder) {
  const site = { folder, url: '', requested: [] };
  const server = createServer((request, response) => {
    const name =
        decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
    // The service worker's own fetches for its cache name it as their referrer.
    site.requested.push({ name, byServiceWorker: /\/service-worker\.js$/.test(request.headers.referer || '') });
    const path = join(site.folder, name);
    if (name.includes('..') || !existsSync(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[extname(path)] || 'application/octet-stream' });
    response.end(readFileSync(path));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const port = server.address().port;
  site.url = `http://127.0.0.1:${port}/`;
  site.stop = () => new Promise((done) => {
    if (!server.listening) return done();
    server.close(() => done());
    server.closeAllConnections();
  });
  site.start = () => new Promise((done) => server.listen(port, '127.0.0.1', done));
  site.close = site.stop;
  return site;
}

// Opens the page with a frozen clock (UTC, German locale) and waits for the first painted board.
// The program's tick count (performance.now, which timed waits such as the reveal's read) runs on
// until a test holds it (zellbildTestClock.holdTicks), so that a wait lasts until the test lets it
// end (releaseTicks with the milliseconds that pass), however slowly a busy machine runs the page.
// The program runs in a worker of the page: the same clock is put into the worker before the
// program's script, and the page's zellbildTestClock moves both. With programOnMainThread the
// worker has no OffscreenCanvas, as in a browser that cannot draw in workers, and the page runs
// the program on its main thread instead.
export async function openGame(browser, url, {beforeLoad, viewport, programOnMainThread = false} = {}) {
  const page = await browser.newPage();
  // Every wait is for a state; its limit only keeps a broken run from hanging, and a busy machine
  // may take long to reach a state in a slow engine.
  page.setDefaultTimeout(60000);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport || { width: 1100, height: 800 });
  await useGermanLocale(page);
  await page.emulateTimezone('UTC');
  await page.evaluateOnNewDocument((start, withoutOffscreenCanvas) => {
    // The frozen clock of one global scope (the page's or the worker's), moved by its commands.
    function installClock(scope, epoch) {
      let offset = 0;
      scope.Date.now = () => epoch + offset;
      const ticks = scope.performance.now.bind(scope.performance);
      let held = null;
      let tickShift = 0;
      scope.performance.now = () => (held !== null ? held : ticks() + tickShift);
      return {
        advance(ms) { offset += ms; },
        holdTicks() { held = scope.performance.now(); },
        releaseTicks(ms) {
          tickShift = held + ms - ticks();
          held = null;
        },
      };
    }
    // What runs in the program's worker before the program: the clock, moved by the page's
    // messages, which the program never sees.
    function workerPrelude(install, epoch, noOffscreenCanvas) {
      const clock = install(self, epoch);
      self.addEventListener('message', (event) => {
        const command = event.data && event.data.zellbildTestClock;
        if (!command) return;
        event.stopImmediatePropagation();
        clock[command[0]](command[1]);
      });
      if (noOffscreenCanvas) delete self.OffscreenCanvas;
    }
    const clock = installClock(window, start);
    const workers = [];
    const both = (command, ms) => {
      clock[command](ms);
      for (const worker of workers) worker.postMessage({ zellbildTestClock: [command, ms] });
    };
    window.zellbildTestClock = {
      advance: (ms) => both('advance', ms),
      holdTicks: () => both('holdTicks'),
      releaseTicks: (ms) => both('releaseTicks', ms),
    };
    const PageWorker = window.Worker;
    window.Worker = function(scriptUrl, options) {
      const prelude = `(${workerPrelude})(${installClock}, ${start}, ${withoutOffscreenCanvas});\n` +
          `importScripts(${JSON.stringify(String(scriptUrl))});`;
      const worker = new PageWorker(URL.createObjectURL(new Blob([prelude], { type: 'text/javascript' })), options);
      workers.push(worker);
      return worker;
    };
    // Workers made through it are the browser's own, with their own prototype.
    window.Worker.prototype = PageWorker.prototype;
  }, frozenEpochMs, programOnMainThread);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  await page.waitForFunction(() => Number(document.querySelector('canvas')?.dataset.frames) > 0, { timeout: 20000 });
  page.zellbildErrors = errors;
  return page;
}

export function component(page, name) { return page.$(`[data-name="${name}"]`); }

export async function frames(page) { return page.$eval('canvas', (canvas) => Number(canvas.dataset.frames)); }

export async function movesLabel(page) { return page.$eval('[data-name="L39"]', (label) => label.textContent); }

export async function clockLabel(page) { return page.$eval('[data-name="L2"]', (label) => label.textContent); }

// The point of the page on the middle of a paint-box pixel, for the paint box's box on the page.
// WebDriver BiDi takes whole CSS pixels only: there the point is the pixel's top-left corner,
// still inside it wherever a paint-box pixel is at least a CSS pixel.
export function pagePoint(box, x, y) {
  const scale = box.width / geometry.paintBox.width;
  const point = { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
  return engine === 'firefox' ? { x: Math.floor(point.x), y: Math.floor(point.y) } : point;
}

// A press on the paint box at one of its pixels, through the real mouse.
export async function pressBoard(page, x, y, button = 'left') {
  const canvas = await component(page, 'Pb1');
  const box = await canvas.boundingBox();
  const before = await frames(page);
  const point = pagePoint(box, x, y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
  await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, before);
}

// The paint box's design pixels as RGB bytes: the canvas holds the screen's pixels, `scale` of
// them (its data-scale) to a design pixel, and design pixel p starts at the device pixel
// ceil(p * scale), the program's rule (forms' ScaledCoordinate).
export async function boardPixels(page) {
  const base64 = await page.$eval('canvas', (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const scale = Number(canvas.dataset.scale || 1);
    const edge = (p) => Math.ceil(p * scale - 1e-6);
    const width = parseFloat(canvas.style.width), height = parseFloat(canvas.style.height);
    let binary = '';
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (edge(y) * canvas.width + edge(x)) * 4;
        binary += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      }
    }
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// The colours of design pixels of the paint box (see boardPixels), one [r, g, b] for each point.
async function designPixels(page, points) {
  return page.$eval('canvas', (canvas, designPoints) => {
    const scale = Number(canvas.dataset.scale || 1);
    const edge = (p) => Math.ceil(p * scale - 1e-6);
    const context = canvas.getContext('2d');
    return designPoints.map(({ x, y }) => Array.from(context.getImageData(edge(x), edge(y), 1, 1).data.slice(0, 3)));
  }, points);
}

export async function designPixel(page, x, y) { return (await designPixels(page, [{ x, y }]))[0]; }

export async function cellColour(page, column, row) {
  const { x, y } = cellCentre(column, row);
  return designPixel(page, x, y);
}

// The colours of the centres of all cells, row by row: what the board shows whatever the scale
// its clues' glyphs are drawn at.
export async function cellColours(page) {
  const centres = [];
  for (let row = 1; row <= 10; ++row) {
    for (let column = 1; column <= 10; ++column) centres.push(cellCentre(column, row));
  }
  return (await designPixels(page, centres)).map((colour) => colour.join(','));
}

// Waits until the canvas is as large in pixels as it shows in device pixels (±1): the board drawn
// at the screen's pixels, after the program drew it anew for a new scale.
export async function drawnAtScreenResolution(page) {
  await page.waitForFunction(() => {
    const canvas = document.querySelector('canvas');
    const shown = canvas.getBoundingClientRect();
    return Math.abs(canvas.width - shown.width * devicePixelRatio) <= 1 &&
        Math.abs(canvas.height - shown.height * devicePixelRatio) <= 1;
  }, { timeout: 20000 });
}

// The colours of the canvas's row of pixels through design y, from design x0 up to x1.
export async function canvasRowColours(page, y, x0, x1) {
  return page.$eval('canvas', (canvas, py, from, to) => {
    const scale = Number(canvas.dataset.scale || 1);
    const edge = (p) => Math.ceil(p * scale - 1e-6);
    const data = canvas.getContext('2d').getImageData(edge(from), edge(py), edge(to) - edge(from), 1).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add([data[i], data[i + 1], data[i + 2]].join(','));
    return Array.from(colours);
  }, y, x0, x1);
}

// The text cells of the clues drawn for a solution (columns of cell codes), where the browser's
// glyphs stand and the desktop reference draws none: column clues one character each,
// right-aligned 15 pixels left of the column's right edge and growing upward from 35 pixels above
// the cell area in steps of 29; row clues as one text ending 10 pixels left of the cell area, 8
// pixels below the row's top.
export async function clueCells(page, solution) {
  const { gridSize } = geometry;
  const texts = [];
  for (let c = 1; c <= gridSize; ++c) {
    const clue = lineClue(solution[c - 1].split(''));
    for (let k = 1; k <= clue.length; ++k) {
      texts.push(
          { text: clue[k - 1], right: cellLeft + cellPitch * c - 15, top: cellTop - 35 - 29 * (clue.length - k) });
    }
  }
  for (let r = 1; r <= gridSize; ++r) {
    const clue = lineClue(solution.map((column) => column[r - 1]));
    texts.push({ text: clue, right: cellLeft - 10, top: cellTop + cellPitch * (r - 1) + 8 });
  }
  return page.evaluate((list) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = 'bold 29px "Zellbild Sans"';
    return list.map(({ text, right, top }) => {
      const metrics = context.measureText(text);
      const width = Math.round(metrics.width);
      const height = Math.ceil(metrics.fontBoundingBoxAscent) + Math.ceil(metrics.fontBoundingBoxDescent);
      return { left: right - width, top, right, bottom: top + height };
    });
  }, texts);
}

// The pixels where two boards differ, leaving out the given cells.
export function differingPixels(web, desktop, width, height, excluded) {
  const differences = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (excluded.some((cell) => x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom)) continue;
      const at = (y * width + x) * 3;
      if (web[at] !== desktop[at] || web[at + 1] !== desktop[at + 1] || web[at + 2] !== desktop[at + 2]) {
        differences.push({ x, y, web: [...web.subarray(at, at + 3)], desktop: [...desktop.subarray(at, at + 3)] });
      }
    }
  }
  return differences;
}

// Checks the page's board against the desktop's (referenceBoard) outside the clue characters of
// the solution.
export async function boardMatchesDesktop(page, solution, desktop) {
  const differences = await differencesFromDesktop(page, solution, desktop);
  if (differences.length > 0) {
    throw new Error(`board pixels differ from the desktop's, first: ${JSON.stringify(differences.slice(0, 3))}`);
  }
}

// The pixels where the page's board differs from the desktop's outside the clue characters.
export async function differencesFromDesktop(page, solution, desktop) {
  const web = await boardPixels(page);
  const excluded = await clueCells(page, solution);
  return differingPixels(web, desktop.board.rgb, geometry.paintBox.width, geometry.paintBox.height, excluded);
}

// Loads a saved game through the page's file chooser (or cancels it when path is null), opened
// by activate (a click on the button unless told otherwise).
export async function loadThroughChooser(page, path, activate = (button) => button.click()) {
  if (engine === 'firefox') {
    // Firefox under WebDriver shows no chooser: it tells the driver and sends the input a cancel
    // event of its own, which on a busy machine may come after the driver has set the file. A
    // person's chooser sends either, not both, so where a file is chosen every cancel is held
    // back from the page until the next chooser that is cancelled.
    await page.evaluate((hold) => {
      if (!window.zellbildHoldCancel) {
        window.addEventListener('cancel', (event) => {
          if (window.zellbildHoldCancel.on && event.target.type === 'file') event.stopImmediatePropagation();
        }, true);
      }
      window.zellbildHoldCancel = { on: hold };
    }, path !== null);
  }
  const [chooser] =
      await Promise.all([page.waitForFileChooser({ timeout: 20000 }), activate(await component(page, 'Button2'))]);
  if (path === null) {
    await chooser.cancel();
  } else {
    await chooser.accept([path]);
  }
  // The program has taken the file (or the cancel) in once it waits again, or shows a box: a
  // label that reads the same before and after (a fresh game's "Züge 0") cannot tell.
  await page.waitForFunction(
      () => ZellbildView.idle() || document.querySelector('dialog[open]') !== null, { timeout: 20000 });
}

// The open message box: its title, text and whether it shows the stop icon.
export async function waitForMessageBox(page) {
  await page.waitForSelector('dialog[open] .zb-dialog-text', { timeout: 20000 });
  return page.$eval('dialog[open]', (dialog) => ({
                                      caption: dialog.querySelector('.zb-dialog-title').textContent,
                                      text: dialog.querySelector('.zb-dialog-text').textContent,
                                      stop: dialog.querySelector('.zb-icon') !== null,
                                    }));
}

export async function closeMessageBox(page) {
  await page.click('dialog[open] .zb-dialog-button');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
}

// Whether the program, once it has handled everything it was given and waits for the next event,
// shows no message box: a box it opens keeps it from waiting in its loop.
export async function settledWithoutMessageBox(page) {
  await page.waitForFunction(
      () => ZellbildView.idle() || document.querySelector('dialog[open]') !== null, { timeout: 20000 });
  return (await page.$('dialog[open]')) === null;
}

// Waits until the program has handled everything it was given and waits for the next event.
export async function programSettled(page) {
  await page.waitForFunction(() => ZellbildView.idle(), { timeout: 20000 });
}

// Lets the browser's downloads of a page land in a folder.
export async function downloadsInto(page, folder) {
  if (engine === 'firefox') {
    await protocol(
        page, 'browser.setDownloadBehavior', { downloadBehavior: { type: 'allowed', destinationFolder: folder } });
  } else {
    await protocol(
        page, 'Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  }
}

export async function waitForFile(folder, name, timeoutMs = 20000) {
  const path = join(folder, name);
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    // Chromium writes into NAME.crdownload, Firefox into NAME.part, until the download is done.
    if (existsSync(path) &&
        !readdirSync(folder).some((entry) => entry.endsWith('.crdownload') || entry.endsWith('.part'))) {
      return readFileSync(path);
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`no download ${name} in ${folder}`);
}

export function removeFolder(folder) { rmSync(folder, { recursive: true, force: true }); }

// The browser and the temporary folder the tests of one file share: launched and made before its
// first test, closed and removed after its last.
export function browserForTests() {
  const session = { browser: null, folder: '' };
  before(async () => {
    session.folder = tempFolder();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    removeFolder(session.folder);
  });
  return session;
}

// ---- The board's grid (the keyboard cursor and what a screen reader is told)

// The grid beside the canvas: whether it has the focus, the component that has it otherwise
// (its data-name), the cursor's cell as [column, row] (null while hidden) and the live region's
// last words.
export async function gridState(page) {
  return page.evaluate(() => {
    const grid = document.querySelector('.zb-grid');
    const active = grid.getAttribute('aria-activedescendant');
    const cell = active ? document.getElementById(active) : null;
    const focus = document.activeElement;
    return {
      focus: focus === grid ? 'grid' : focus?.dataset?.name ?? focus?.tagName ?? null,
      cursor: cell ?
          [Number(cell.getAttribute('aria-colindex')) - 1, Number(cell.parentNode.getAttribute('aria-rowindex')) - 1] :
          null,
      // The region tells the same words again apart by a trailing no-break space.
      news: document.querySelector('.zb-grid-news').textContent.replace(/\u00a0$/, ''),
    };
  });
}

// The name of the grid's cell at a column and row.
export async function gridCellName(page, column, row) {
  return page.evaluate(
      (c, r) => document.querySelector(`.zb-grid [aria-rowindex="${r + 1}"] [aria-colindex="${c + 1}"]`).textContent,
      column, row);
}

// Waits (with a guard of 20 s) until the grid shows the cursor on a cell, or hides it (null).
export async function waitForCursor(page, cell) {
  await page
      .waitForFunction(
          (expected) => {
            const grid = document.querySelector('.zb-grid');
            const active = grid.getAttribute('aria-activedescendant');
            const want = expected ? `zb-cell-${grid.id.slice('zb-grid-'.length)}-${expected[0]}-${expected[1]}` : null;
            return active === want || (!expected && active === null);
          },
          { timeout: 20000 }, cell)
      .catch(() => {});
}

// Presses a key, with Shift held when asked, through the engine's real key input.
export async function pressKey(page, key, {shift = false} = {}) {
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
}

// A cell's state as its colour in the centre shows it.
export function stateOfColour(colour) {
  const [r, g, b] = colour;
  if (r === 255 && g === 192 && b === 0) return 'gefüllt';
  if (r === 255 && g === 0 && b === 0) return 'markiert';
  if (r === 255 && g === 255 && b === 255) return 'leer';
  return `colour ${colour.join(',')}`;
}

// The colour of a cell's centre on a board as RGB bytes (the paint box's design width).
export function boardCellColour(rgb, column, row) {
  const { x, y } = cellCentre(column, row);
  const at = (y * geometry.paintBox.width + x) * 3;
  return [rgb[at], rgb[at + 1], rgb[at + 2]];
}

// The pixels of a cell of the board, grid lines included, as a rectangle for differingPixels.
export function cellArea(column, row) {
  return {
    left: cellLeft + cellPitch * (column - 1),
    top: cellTop + cellPitch * (row - 1),
    right: cellLeft + cellPitch * column + 1,
    bottom: cellTop + cellPitch * row + 1,
  };
}
