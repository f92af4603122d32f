// Measures how soon the page answers a large chosen file (a saved game followed by NUL bytes, and
// NUL bytes only, made sparse in a temporary folder), in the engine the browser tests'
// ZELLBILD_BROWSER names (chromium or firefox): from the chosen file reaching the page (its input's
// change event) to the loaded game or the error box. Usage:
//   node bench/web_large_file.mjs build/web/zellbild.html [runs]
import {closeSync, ftruncateSync, openSync, writeSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {
  closeMessageBox,
  emptyColumns,
  engine,
  launchBrowser,
  loadThroughChooser,
  openGame,
  pictureOne,
  removeFolder,
  savedGame,
  tempFolder,
} from '../tests/web/support.mjs';

import {median} from './figures.mjs';

const file = resolve(process.argv[2] || 'build/web/zellbild.html');
const runs = Math.min(Number(process.argv[3] || 5), 20);
const game = savedGame({ moves: 37, elapsed: ' 1.23000000000000E-0002', solution: pictureOne, player: emptyColumns });
const sizes = [200e6, 1e9, 1.9e9, 2.5e9, 20e9];
const folder = tempFolder();
const browser = await launchBrowser();
try {
  const page = await openGame(browser, 'file://' + file);
  await page.evaluate(() => {
    window.zellbildChosen = [];
    document.addEventListener('change', (event) => window.zellbildChosen.push(performance.now()), true);
  });
  for (const size of sizes) {
    for (const withGame of [true, false]) {
      const path = join(folder, `large-${size}-${withGame}.zbd`);
      const descriptor = openSync(path, 'w');
      if (withGame) writeSync(descriptor, Buffer.from(game, 'latin1'));
      ftruncateSync(descriptor, size);
      closeSync(descriptor);
      const times = [];
      for (let run = 0; run < runs; ++run) {
        // A fresh game first, so that a loaded game shows as a change of the move count.
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 0');
        await loadThroughChooser(page, path);
        const answered = await page.waitForFunction(() => {
          const answer = document.querySelector('dialog[open]') !== null ||
              document.querySelector('[data-name="L39"]').textContent === 'Züge 37';
          return answer && performance.now() - window.zellbildChosen.at(-1);
        }, { timeout: 600000, polling: 'raf' });
        times.push(await answered.jsonValue());
        if (await page.$('dialog[open]')) await closeMessageBox(page);
      }
      const what = withGame ? 'a game, then NUL bytes' : 'NUL bytes only';
      console.log(
          `${engine}: ${(size / 1e9).toFixed(1)} GB (${what}): answered after median ` +
          `${median(times).toFixed(0)} ms, slowest ${Math.max(...times).toFixed(0)} ms, over ${
              runs} loads (goal < 1000 ms)`);
      removeFolder(path);
    }
  }
} finally {
  await browser.close();
  removeFolder(folder);
}
