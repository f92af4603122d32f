// The game in the browser (headless Chromium or Firefox): the page from the disk and from a
// loopback server, compared with the design and with the desktop program (the headless port) for
// the same steps.
import assert from 'node:assert/strict';
import {closeSync, ftruncateSync, openSync, readFileSync, writeSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {pageCallDrift, programPageCalls} from './page_calls.mjs';
import {
  boardMatchesDesktop,
  boardPixels,
  browserForTests,
  cellCentre,
  cellColour,
  cellLeft,
  cellPitch,
  cellTop,
  clockLabel,
  closeMessageBox,
  component,
  downloadsInto,
  drawnAtScreenResolution,
  emptyColumns,
  engine,
  frames,
  frozenEpochMs,
  geometry,
  loadThroughChooser,
  movesLabel,
  openGame,
  pictureOne,
  pressBoard,
  programSettled,
  reference,
  referenceBoard,
  removeFolder,
  savedGame,
  serveSite,
  settledWithoutMessageBox,
  tempFolder,
  waitForFile,
  waitForMessageBox,
  webDir,
  writeGame,
} from './support.mjs';

const WHITE = [255, 255, 255];
const FILLED = [255, 192, 0];
const RED = [255, 0, 0];

// The example game: picture 1, columns 1 to 3 solved, some cells of columns 4 and 5 filled and
// marked, 37 moves after 0.0123 days.
const examplePlayer =
    ['0010000000', '0111000000', '0101111100', '2111211000', '2220000000', ...Array(5).fill('0000000000')];
const exampleGame =
    savedGame({ moves: 37, elapsed: ' 1.23000000000000E-0002', solution: pictureOne, player: examplePlayer });

// Picture 1 with every cell but (5, 6) filled: one press from solved.
const almostPlayer =
    pictureOne.map((column, index) => (index === 4 ? column.slice(0, 5) + '0' + column.slice(6) : column));
const almostGame =
    savedGame({ moves: 41, elapsed: ' 1.00000000000000E-0003', solution: pictureOne, player: almostPlayer });

// A fresh game of picture 1 with nothing played and no time gone.
const freshGame =
    savedGame({ moves: 0, elapsed: ' 0.00000000000000E+0000', solution: pictureOne, player: emptyColumns });

// Component positions and sizes of the window design, relative to the client area.
const design = [
  ['f_rotor', 0, 0, 1008, 709],
  ['P2', 0, 0, 225, 709],
  ['P7', 225, 0, 783, 709],
  ['Pb1', 225, 0, 783, 709],
  ['D8', 16, 24, 185, 25],
  ['D2', 16, 88, 89, 25],
  ['D3', 112, 88, 89, 25],
  ['p7M6', 12, 152, 201, 369],
  ['Button1', 16, 528, 185, 25],
  ['Button2', 16, 560, 185, 25],
];
// Labels size themselves to their caption from a fixed left edge.
const labels = [['L39', 18, 64, 14], ['L2', 136, 64, 14], ['L1', 16, 128, 14]];

const session = browserForTests();
let server;

before(async () => {
  server = await serveSite(join(webDir, 'site'));
});

after(async () => {
  await server?.close();
});

// Each page plays with the program in its worker; the single file also as a browser plays it that
// cannot draw in a worker, with the program on the page's main thread.
const sources = [
  { name: 'single file from the disk', url: () => 'file://' + join(webDir, 'zellbild.html'), options: {} },
  { name: 'split page from a loopback server', url: () => server.url, options: {} },
  {
    name: 'single file from the disk, the program on the main thread',
    url: () => 'file://' + join(webDir, 'zellbild.html'),
    options: { programOnMainThread: true }
  },
];

for (const source of sources) {
  describe(`the page (${source.name})`, () => {
    it('runs the program where it can, the page showing what it sends', async () => {
      const page = await openGame(session.browser, source.url(), source.options);
      try {
        // The program's runtime and its side of the page live in the worker, so that nothing of
        // the program runs on the page's thread; without a worker that can draw, they are here.
        const here = await page.evaluate(() => typeof Module === 'object' && typeof ZellbildPage === 'object');
        assert.equal(here, source.options.programOnMainThread === true);
        assert.equal(await page.evaluate(() => typeof ZellbildView.receive), 'function');
        // The first board came from the program, in the shipped face, and the window waits for input.
        await programSettled(page);
        assert.equal(await movesLabel(page), 'Züge 0');
        assert.equal(await page.evaluate(() => document.fonts.check('bold 12px "Zellbild Sans"')), true);
        assert.deepEqual(page.zellbildErrors, []);
      } finally {
        await page.close();
      }
    });

    it('places every component at its design position and size', async () => {
      const page = await openGame(session.browser, source.url(), source.options);
      try {
        const client = await (await component(page, 'frotor')).boundingBox();
        assert.deepEqual([client.width, client.height], [1008, 709]);
        for (const [name, left, top, width, height] of design) {
          const box = await (await component(page, name)).boundingBox();
          assert.deepEqual(
              [box.x - client.x, box.y - client.y, box.width, box.height], [left, top, width, height], name);
        }
        for (const [name, left, top, height] of labels) {
          const { box, textWidth } = await page.$eval(`[data-name="${name}"]`, (label) => {
            const range = document.createRange();
            range.selectNodeContents(label);
            return { box: label.getBoundingClientRect().toJSON(), textWidth: range.getBoundingClientRect().width };
          });
          assert.deepEqual([box.x - client.x, box.y - client.y, box.height], [left, top, height], name);
          assert.ok(Math.abs(box.width - textWidth) < 1, `${name} is as wide as its caption`);
        }
        assert.equal(await page.$eval('[data-name="ListBox1"]', (list) => getComputedStyle(list).display), 'none');
        // The puzzle bank's lines stay with the program: the hidden list holds none of them.
        assert.equal(await page.$eval('[data-name="ListBox1"]', (list) => list.options.length), 0);
        // The menu bar shows "Beenden" alone, above the client area.
        const menu = await page.$$eval('.zb-menu-item', (items) => items.map((item) => item.textContent));
        assert.deepEqual(menu, ['Beenden']);
        const beenden = await (await component(page, 'M11')).boundingBox();
        assert.ok(beenden.y + beenden.height <= client.y);
        // The buttons are real buttons, in the design's tab order; the memo is passed by.
        assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'D8');
        const order = [];
        for (let i = 0; i < 4; ++i) {
          await page.keyboard.press('Tab');
          order.push(
              await page.evaluate(() => `${document.activeElement.tagName}:${document.activeElement.dataset.name}`));
        }
        assert.deepEqual(order, ['BUTTON:D2', 'BUTTON:D3', 'BUTTON:Button1', 'BUTTON:Button2']);
        // The order is the page's own, with no positive tabindex that would come before the rest
        // of the page; the memo is named by its label "Regeln".
        assert.deepEqual(
            await page.$$eval('.zb-client [tabindex]', (all) => all.filter((element) => element.tabIndex > 0).length),
            0);
        // Puppeteer reads the accessibility tree over Chromium's DevTools protocol only; in
        // Firefox the label that names the memo is checked in the page instead.
        if (engine === 'chromium') {
          const memo = await page.accessibility.snapshot({ root: await component(page, 'p7M6') });
          assert.equal(memo.name, 'Regeln');
        } else {
          assert.equal(
              await page.$eval(
                  '[data-name="p7M6"]',
                  (memo) => memo.labels?.[0]?.textContent ??
                      document.getElementById(memo.getAttribute('aria-labelledby'))?.textContent),
              'Regeln');
        }
        assert.equal(await movesLabel(page), 'Züge 0');
        // The rules memo takes typing (nothing reads it), and Tab passes it by.
        await page.click('[data-name="p7M6"]');
        await page.keyboard.type('x');
        assert.match(await page.$eval('[data-name="p7M6"]', (memo) => memo.value), /x/);
        assert.deepEqual(page.zellbildErrors, []);
      } finally {
        await page.close();
      }
    });

    it('shows a loaded game as the desktop does, pixel for pixel outside the clue characters', async () => {
      const path = writeGame(session.folder, 'example.zbd', exampleGame);
      const page = await openGame(session.browser, source.url(), source.options);
      try {
        await loadThroughChooser(page, path);
        await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 37');
        const desktop = referenceBoard(session.folder, '--load', path);
        await boardMatchesDesktop(page, pictureOne, desktop);
        assert.equal(await movesLabel(page), desktop.moves);
        assert.deepEqual(await cellColour(page, 2, 2), FILLED);
        assert.deepEqual(await cellColour(page, 4, 1), RED);
      } finally {
        await page.close();
      }
    });

    it('saves the same bytes as the desktop writer, through a download after the name dialog', async () => {
      const game = writeGame(session.folder, 'to-save.zbd', exampleGame);
      const downloads = tempFolder();
      const page = await openGame(session.browser, source.url(), {
        ...source.options,
        beforeLoad: () => {
          delete Window.prototype.showSaveFilePicker;
          delete window.showSaveFilePicker;
        },
      });
      try {
        await downloadsInto(page, downloads);
        await loadThroughChooser(page, game);
        const press = cellCentre(6, 6);
        await pressBoard(page, press.x, press.y, 'left');
        await (await component(page, 'Button1')).click();
        await page.waitForSelector('dialog[open] .zb-name');
        assert.equal(await page.$eval('dialog[open] .zb-name', (input) => input.value), 'Zellbild.zbd');
        await page.$eval('dialog[open] .zb-name', (input) => {
          input.value = '';
        });
        await page.type('dialog[open] .zb-name', 'mein spiel');
        await page.keyboard.press('Enter');
        const saved = await waitForFile(downloads, 'mein spiel.zbd');
        const expected = join(session.folder, 'expected-save.zbd');
        reference('--now', frozenEpochMs, '--load', game, '--press', 'left', press.x, press.y, '--save', expected);
        assert.deepEqual(saved, readFileSync(expected));
        // The next save proposes the name chosen last.
        await (await component(page, 'Button1')).click();
        await page.waitForSelector('dialog[open] .zb-name');
        assert.equal(await page.$eval('dialog[open] .zb-name', (input) => input.value), 'mein spiel.zbd');
        await page.click('dialog[open] .zb-dialog-button:last-child');
        assert.ok(await settledWithoutMessageBox(page));
      } finally {
        await page.close();
        removeFolder(downloads);
      }
    });
  });
}

describe('the page from the disk', () => {
  const url = () => 'file://' + join(webDir, 'zellbild.html');

  it('has a function for every call the program makes, with as many parameters as the call passes', async () => {
    const calls = programPageCalls();
    // The program's side of the page on the main thread, where the test can read it.
    const page = await openGame(session.browser, url(), { programOnMainThread: true });
    try {
      // Every own function of the program's side of the page, whether made by web_program.js or
      // one of its parts, with its declared parameter count.
      const pageFunctions = await page.evaluate(
          () => Object.fromEntries(Object.getOwnPropertyNames(ZellbildPage)
                                       .filter((name) => typeof ZellbildPage[name] === 'function')
                                       .map((name) => [name, ZellbildPage[name].length])));
      const drift = pageCallDrift(calls, pageFunctions);
      assert.deepEqual(drift, [], `the program's calls and the page differ:\n${drift.join('\n')}`);
    } finally {
      await page.close();
    }
  });

  it('turns presses into cells and moves as the desktop does', async () => {
    const path = writeGame(session.folder, 'presses.zbd', exampleGame);
    const page = await openGame(session.browser, url());
    try {
      await loadThroughChooser(page, path);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 37');
      const steps = [];
      const cases = [
        { name: 'left on an empty cell fills it', button: 'left', at: cellCentre(7, 3), colour: FILLED },
        { name: 'right on an empty cell marks it', button: 'right', at: cellCentre(8, 3), colour: RED },
        { name: 'middle on an empty cell changes nothing', button: 'middle', at: cellCentre(9, 3), colour: WHITE },
        { name: 'right on a filled cell clears it', button: 'right', at: cellCentre(2, 2), colour: WHITE },
        { name: 'left on a marked cell clears it', button: 'left', at: cellCentre(4, 1), colour: WHITE },
        { name: 'a press on the clues counts nothing', button: 'left', at: { x: 215, y: 300 }, colour: null },
        { name: 'a press right of the cells counts nothing', button: 'left', at: { x: 716, y: 300 }, colour: null },
        {
          name: 'a press on the last cell pixel fills cell (10, 10)',
          button: 'left',
          at: { x: 715, y: 668 },
          colour: null
        },
      ];
      for (const step of cases) {
        await pressBoard(page, step.at.x, step.at.y, step.button);
        steps.push('--press', step.button, step.at.x, step.at.y);
        const desktop = referenceBoard(session.folder, '--load', path, ...steps);
        assert.equal(await movesLabel(page), desktop.moves, step.name);
        await boardMatchesDesktop(page, pictureOne, desktop);
        if (step.colour) {
          const column = Math.floor((step.at.x - cellLeft) / cellPitch) + 1;
          const row = Math.floor((step.at.y - cellTop) / cellPitch) + 1;
          assert.deepEqual(await cellColour(page, column, row), step.colour, step.name);
        }
      }
      assert.deepEqual(await cellColour(page, 10, 10), FILLED);
    } finally {
      await page.close();
    }
  });

  it('announces the solved picture with the desktop score; the window takes no input and the clock ticks meanwhile',
     async () => {
       const path = writeGame(session.folder, 'almost.zbd', almostGame);
       const page = await openGame(session.browser, url());
       try {
         await loadThroughChooser(page, path);
         await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 41');
         const last = cellCentre(5, 6);
         await pressBoard(page, last.x, last.y, 'left');
         const box = await waitForMessageBox(page);
         const desktop = reference('--now', frozenEpochMs, '--load', path, '--press', 'left', last.x, last.y);
         assert.equal(desktop.messages.length, 1);
         assert.deepEqual(box, desktop.messages[0]);
         assert.match(box.text, /^Zellbild gelöst! \d+ Punkte$/);
         // The board with the last cell and the final count stay visible behind the box.
         assert.deepEqual(await cellColour(page, 5, 6), FILLED);
         assert.equal(await movesLabel(page), 'Züge 42');
         // No input reaches the window while the box is open.
         const before = await movesLabel(page);
         const canvas = await (await component(page, 'Pb1')).boundingBox();
         await page.mouse.click(canvas.x + 300, canvas.y + 300);
         await page.keyboard.press('Escape').catch(() => {});
         assert.equal(await movesLabel(page), before);
         // Escape closed the box (as its close box would); the game goes on, solved.
         await page.waitForFunction(() => !document.querySelector('dialog[open]'));
         assert.equal(await page.$('.zb-window') !== null, true);
       } finally {
         await page.close();
       }
     });

  it('keeps the clock ticking while a message box is open', async () => {
    const path = writeGame(session.folder, 'ticking.zbd', almostGame);
    const page = await openGame(session.browser, url());
    try {
      // A file that fails shows the error box; the timer goes on meanwhile.
      const bad = writeGame(session.folder, 'bad-tick.zbd', '12x\r\n');
      await loadThroughChooser(page, path);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 41');
      await loadThroughChooser(page, bad);
      await waitForMessageBox(page);
      await page.evaluate(() => window.zellbildTestClock.advance(60000));
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '00:02:26', { timeout: 20000 });
      await closeMessageBox(page);
    } finally {
      await page.close();
    }
  });

  it('loads good and bad files with the desktop boards and error texts; cancel changes nothing', async () => {
    const good = writeGame(session.folder, 'good.zbd', exampleGame);
    const grid = (character) => savedGame({
      moves: 5,
      elapsed: '0.5',
      solution: [pictureOne[0].slice(0, 3) + character + pictureOne[0].slice(4), ...pictureOne.slice(1)],
      player: emptyColumns
    });
    const cases = [
      { name: 'letters after the move count', text: '37abc\r\n 0.00000000000000E+0000\r\n' },
      { name: 'a letter in a grid line', text: grid('x') },
      { name: 'a blank in a grid line', text: grid(' ') },
      {
        name: 'a short grid line',
        text: savedGame({ moves: 1, elapsed: '0', solution: ['00100', ...pictureOne.slice(1)], player: emptyColumns })
      },
      { name: 'an empty file', text: '' },
      { name: 'lines ending in LF alone', text: exampleGame.replaceAll('\r\n', '\n') },
      { name: 'a bad real number', text: '3\r\n1.2.3\r\n' },
    ];
    const page = await openGame(session.browser, url());
    try {
      await loadThroughChooser(page, good);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 37');
      const shown = await boardPixels(page);
      for (const [index, step] of cases.entries()) {
        const bad = writeGame(session.folder, `bad-${index}.zbd`, step.text);
        await loadThroughChooser(page, bad);
        const box = await waitForMessageBox(page);
        await closeMessageBox(page);
        const desktop = referenceBoard(session.folder, '--load', good, '--load', bad);
        assert.deepEqual(box, desktop.messages[0], step.name);
        assert.equal(box.stop, true, step.name);
        assert.equal(await movesLabel(page), desktop.moves, step.name);
        await boardMatchesDesktop(page, pictureOne, desktop);
        assert.ok((await boardPixels(page)).equals(shown), `${step.name}: the game stays as it was`);
      }
      const before = await frames(page);
      await loadThroughChooser(page, null);
      assert.ok(await settledWithoutMessageBox(page));
      assert.equal(await frames(page), before);
      assert.equal(await movesLabel(page), 'Züge 37');
    } finally {
      await page.close();
    }
  });

  it('answers files of every size at once as the desktop does, reading no further than its reader', async () => {
    // Sparse files, a text at the start and NUL bytes to the size given: they take no room on
    // the disk. The desktop reader goes no further than its first MiB into a file.
    const readLimit = 1 << 20;
    const withoutLastLineEnd = exampleGame.slice(0, -2);
    const cases = [
      { name: 'a game, then NUL bytes to 300 MB', text: exampleGame, size: 300e6, loads: true },
      { name: 'NUL bytes only, 300 MB', text: '', size: 300e6, loads: false },
      { name: 'a game, then NUL bytes to 2.5 GB', text: exampleGame, size: 2.5e9, loads: true },
      { name: 'NUL bytes only, 2 GiB', text: '', size: 2 ** 31, loads: false },
      { name: 'a game, then NUL bytes to 4.5 GB', text: exampleGame, size: 4.5e9, loads: true },
      // Blanks before the move count, so that the 10th character of line 22 is the last byte the
      // reader reads, or one beyond it.
      {
        name: 'a game ending at the read limit',
        text: ' '.repeat(readLimit - withoutLastLineEnd.length) + withoutLastLineEnd,
        loads: true
      },
      {
        name: 'a game ending one byte past the read limit',
        text: ' '.repeat(readLimit - withoutLastLineEnd.length + 1) + withoutLastLineEnd,
        loads: false
      },
    ];
    const before = writeGame(session.folder, 'before-large.zbd', almostGame);
    const page = await openGame(session.browser, url());
    try {
      for (const [index, step] of cases.entries()) {
        const path = join(session.folder, `large-${index}.zbd`);
        const file = openSync(path, 'w');
        writeSync(file, Buffer.from(step.text, 'latin1'));
        if (step.size) ftruncateSync(file, step.size);
        closeSync(file);
        await loadThroughChooser(page, before);
        await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 41');
        await loadThroughChooser(page, path);
        // The time limit only guards against a page that never answers; bench/web_large_file.mjs
        // measures the time.
        await page.waitForFunction(
            () => document.querySelector('dialog[open]') !== null ||
                document.querySelector('[data-name="L39"]').textContent === 'Züge 37',
            { timeout: 20000 });
        const desktop = reference('--now', frozenEpochMs, '--load', before, '--load', path);
        assert.equal(desktop.messages.length === 0, step.loads, `${step.name}: the desktop's answer`);
        if (step.loads) {
          assert.equal(await page.$('dialog[open]'), null, step.name);
        } else {
          assert.deepEqual(await waitForMessageBox(page), desktop.messages[0], step.name);
          await closeMessageBox(page);
        }
        assert.equal(await movesLabel(page), desktop.moves, step.name);
      }
      assert.deepEqual(page.zellbildErrors, []);
    } finally {
      await page.close();
    }
  });

  it('corrects one wrong cell with Hilfe and adds 5 seconds', async () => {
    const wrong = ['1110000000', ...pictureOne.slice(1)];  // two wrong cells in column 1
    const path = writeGame(
        session.folder, 'help.zbd',
        savedGame({ moves: 3, elapsed: ' 0.00000000000000E+0000', solution: pictureOne, player: wrong }));
    const page = await openGame(session.browser, url());
    try {
      await loadThroughChooser(page, path);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 3');
      const before = await frames(page);
      await (await component(page, 'D2')).click();
      await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, before);
      const wrongLeft = [];
      for (const row of [1, 2]) wrongLeft.push((await cellColour(page, 1, row)).join());
      assert.equal(
          wrongLeft.filter((colour) => colour === FILLED.join()).length, 1, 'one of the two wrong cells is cleared');
      assert.deepEqual(await cellColour(page, 1, 3), FILLED, 'a right cell stays');
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '00:00:05', { timeout: 20000 });
    } finally {
      await page.close();
    }
  });

  it('reveals the solution for two seconds; a press during the wait counts and brings the board back', async () => {
    const path = writeGame(session.folder, 'reveal.zbd', freshGame);
    const page = await openGame(session.browser, url());
    const cell = cellCentre(2, 2);
    const revealed = () => page.$eval('canvas', (canvas, at) => {
      const data = canvas.getContext('2d').getImageData(at.x, at.y, 1, 1).data;
      return data[0] === 255 && data[1] === 192 && data[2] === 0;
    }, cell);
    try {
      await loadThroughChooser(page, path);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 0');
      // The solution's cells over the empty board, held there while the tick count is; then the
      // board again, no sooner than 2 s after the ticks go on.
      const revealShown = () => page.waitForFunction((at) => {
        const data = document.querySelector('canvas').getContext('2d').getImageData(at.x, at.y, 1, 1).data;
        return data[0] === 255 && data[1] === 192 && data[2] === 0;
      }, { timeout: 20000 }, cell);
      await page.evaluate(() => window.zellbildTestClock.holdTicks());
      await (await component(page, 'D3')).click();
      await revealShown();
      assert.deepEqual(await cellColour(page, 1, 1), WHITE, 'the solution leaves cell (1, 1) empty');
      const released = Date.now();
      await page.evaluate(() => window.zellbildTestClock.releaseTicks(0));
      await page.waitForFunction((at) => {
        const data = document.querySelector('canvas').getContext('2d').getImageData(at.x, at.y, 1, 1).data;
        return data[1] === 255;
      }, { timeout: 20000, polling: 50 }, cell);
      assert.ok(Date.now() - released >= 2000, 'the solution stays for 2 s');
      assert.equal(await movesLabel(page), 'Züge 0');

      // A press during the wait (the ticks held, so the wait cannot end first) changes its cell,
      // counts, and repaints the normal board at once.
      await page.evaluate(() => window.zellbildTestClock.holdTicks());
      await (await component(page, 'D3')).click();
      await revealShown();
      const press = cellCentre(1, 1);
      await pressBoard(page, press.x, press.y, 'right');
      assert.equal(await movesLabel(page), 'Züge 1');
      assert.deepEqual(await cellColour(page, 1, 1), RED);
      assert.equal(await revealed(), false);
      await page.evaluate(() => window.zellbildTestClock.releaseTicks(0));
      // Two reveals: 20 seconds on the clock.
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '00:00:20', { timeout: 20000 });
    } finally {
      await page.close();
    }
  });

  it('shows the elapsed time on the clock label', async () => {
    const path = writeGame(session.folder, 'clock.zbd', freshGame);
    const page = await openGame(session.browser, url());
    try {
      await loadThroughChooser(page, path);
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '00:00:00', { timeout: 20000 });
      await page.evaluate(() => window.zellbildTestClock.advance(1600));
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '00:00:01', { timeout: 20000 });
      await page.evaluate(() => window.zellbildTestClock.advance(3600 * 1000 + 62000));
      await page.waitForFunction(
          () => document.querySelector('[data-name="L2"]').textContent === '01:01:03', { timeout: 20000 });
    } finally {
      await page.close();
    }
  });

  it('starts a new game with Enter wherever the focus is, without pressing the focused button', async () => {
    const path = writeGame(session.folder, 'enter.zbd', exampleGame);
    const page = await openGame(session.browser, url());
    try {
      for (const focus of ['D2', 'p7M6']) {
        await loadThroughChooser(page, path);
        await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 37');
        const memoBefore = await page.$eval('[data-name="p7M6"]', (memo) => memo.value);
        await page.focus(`[data-name="${focus}"]`);
        const before = await frames(page);
        await page.keyboard.press('Enter');
        await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, before);
        assert.equal(await movesLabel(page), 'Züge 0', `Enter on ${focus}`);
        assert.equal(
            await page.$eval('[data-name="p7M6"]', (memo) => memo.value), memoBefore, 'no line break in the memo');
        assert.ok(await settledWithoutMessageBox(page));
      }
    } finally {
      await page.close();
    }
  });

  it('ends with Esc and with "Beenden"; the page says so and starts again', async () => {
    const page = await openGame(session.browser, url());
    try {
      await page.focus('[data-name="Button2"]');
      await page.keyboard.press('Escape');
      await page.waitForSelector('#zb-notice:not([hidden]) button');
      assert.equal(await page.$('.zb-window'), null);
      assert.match(await page.$eval('#zb-notice', (notice) => notice.textContent), /Zellbild ist beendet/);
      await Promise.all([page.waitForNavigation(), page.click('#zb-notice button')]);
      await page.waitForFunction(
          () => Number(document.querySelector('canvas')?.dataset.frames) > 0, { timeout: 20000 });
      await (await component(page, 'M11')).click();
      await page.waitForSelector('#zb-notice:not([hidden]) button');
      assert.equal(await page.$('.zb-window'), null);
    } finally {
      await page.close();
    }
  });

  const screens = [
    {
      name: 'a viewport smaller than the window',
      shown: 'scaled down, arranged for the screen',
      viewport: { width: 640, height: 480 },
      scaled: true
    },
    {
      name: 'a screen of device-pixel ratio 2',
      shown: 'as one picture',
      viewport: { width: 1100, height: 800, deviceScaleFactor: 2 },
      scaled: false
    },
  ];
  for (const screen of screens) {
    it(`shows the board ${screen.shown} on ${screen.name} and maps presses back to their cells`, async () => {
      const path = writeGame(session.folder, 'screen.zbd', freshGame);
      const page = await openGame(session.browser, url(), { viewport: screen.viewport });
      try {
        const box = await (await component(page, 'Pb1')).boundingBox();
        const { paintBox } = geometry;
        assert.equal(box.width < paintBox.width, screen.scaled);
        assert.ok(box.x >= 0 && box.x + box.width <= screen.viewport.width);
        assert.ok(Math.abs(box.width / box.height - paintBox.width / paintBox.height) < 0.01);
        // Drawn at the screen's pixels, scaled down or dense, not stretched by the browser.
        await drawnAtScreenResolution(page);
        await loadThroughChooser(page, path);
        await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 0');
        const target = cellCentre(4, 7);
        await pressBoard(page, target.x, target.y, 'left');
        assert.deepEqual(await cellColour(page, 4, 7), FILLED);
        // Unscaled, every board pixel is a pixel of the page: the last one of column 3 is column 3.
        const edge = screen.scaled ? cellCentre(3, 3) : { x: cellLeft + 3 * cellPitch - 1, y: cellTop + 2 * cellPitch };
        await pressBoard(page, edge.x, edge.y, 'left');
        assert.deepEqual(await cellColour(page, 3, 3), FILLED);
        assert.equal(await movesLabel(page), 'Züge 2');
      } finally {
        await page.close();
      }
    });
  }

  it('saves through the browser save picker where there is one', async () => {
    const game = writeGame(session.folder, 'picker.zbd', almostGame);
    const page = await openGame(session.browser, url(), {
      beforeLoad: () => {
        window.zellbildWritten = [];
        window.showSaveFilePicker = async (options) => {
          window.zellbildSuggested = options.suggestedName;
          return {
            name: 'picked.zbd',
            createWritable: async () => ({
              write: async (bytes) => {
                window.zellbildWritten.push(...bytes);
              },
              close: async () => {
                window.zellbildClosed = true;
              },
            }),
          };
        };
      },
    });
    try {
      await loadThroughChooser(page, game);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 41');
      await (await component(page, 'Button1')).click();
      await page.waitForFunction(() => window.zellbildClosed === true);
      const written = Buffer.from(await page.evaluate(() => window.zellbildWritten));
      const expected = join(session.folder, 'expected-picker.zbd');
      reference('--now', frozenEpochMs, '--load', game, '--save', expected);
      assert.deepEqual(written, readFileSync(expected));
      assert.equal(await page.evaluate(() => window.zellbildSuggested), 'Zellbild.zbd');
    } finally {
      await page.close();
    }
  });

  it('says in plain words when WebAssembly cannot start', async () => {
    const page = await session.browser.newPage();
    try {
      await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
      });
      await page.goto(url());
      await page.waitForFunction(() => /WebAssembly/.test(document.getElementById('zb-notice').textContent));
      assert.equal(await page.$eval('#zb-notice', (notice) => notice.hidden), false);
      assert.equal(await page.$('.zb-window'), null);
    } finally {
      await page.close();
    }
  });
});
