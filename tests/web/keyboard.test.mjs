// The board played with the keyboard in the browser (headless Chromium or Firefox), through the
// engine's real key input: the board cursor's keys, what they leave to the buttons and the rules
// memo, and a game solved with the keyboard alone, against the desktop program's presses.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {describe, it} from 'node:test';

import {
  boardCellColour,
  boardMatchesDesktop,
  boardPixels,
  browserForTests,
  cellArea,
  cellCentre,
  component,
  differencesFromDesktop,
  differingPixels,
  emptyColumns,
  engine,
  frames,
  frozenEpochMs,
  geometry,
  gridCellName,
  gridState,
  loadThroughChooser,
  movesLabel,
  openGame,
  pictureOne,
  pressBoard,
  pressKey,
  programSettled,
  reference,
  referenceBoard,
  savedGame,
  stateOfColour,
  waitForCursor,
  waitForMessageBox,
  webDir,
  writeGame,
} from './support.mjs';

// A fresh game of picture 1 and one with 37 moves played.
const freshGame =
    savedGame({ moves: 0, elapsed: ' 0.00000000000000E+0000', solution: pictureOne, player: emptyColumns });
const playedGame = savedGame({
  moves: 37,
  elapsed: ' 1.23000000000000E-0002',
  solution: pictureOne,
  player: ['0010000000', '0111000000', ...Array(8).fill('0000000000')]
});

const url = () => 'file://' + join(webDir, 'zellbild.html');

const session = browserForTests();

// A page with a saved game loaded through the chooser (the focus is then on its button).
async function openWithGame(name, text) {
  const path = writeGame(session.folder, name, text);
  const page = await openGame(session.browser, url());
  await loadThroughChooser(page, path);
  const moves = text.split('\r\n')[0];
  await page.waitForFunction((m) => document.querySelector('[data-name="L39"]').textContent === `Züge ${m}`, {}, moves);
  return { page, path };
}

// Keys in a row, each with its own Shift; the last of a step always shows a change (the cursor
// moves or a cell changes), which the step waits for.
async function pressKeys(page, keys) {
  for (const key of keys) {
    const shift = key.startsWith('Shift+');
    await pressKey(page, shift ? key.slice('Shift+'.length) : key, { shift });
  }
}

describe('the board by keyboard', () => {
  // From a fresh game, one step after the other. `press` is the mouse press the keys stand for
  // (on the cursor's cell): the desktop program makes it, and the page must show the same board
  // and count, with the cursor's frame inside its cell the only difference. WebDriver's key
  // table, which Firefox's driver reads, has no context-menu key.
  const steps = [
    { name: 'the first arrow shows the cursor on (1, 1)', keys: ['ArrowDown'], cursor: [1, 1] },
    { name: 'left and up stop at the edges', keys: ['ArrowLeft', 'ArrowUp', 'ArrowRight'], cursor: [2, 1] },
    { name: 'down moves one row', keys: ['ArrowDown'], cursor: [2, 2] },
    {
      name: 'End goes to the last column and right stops there',
      keys: ['End', 'ArrowRight', 'ArrowDown'],
      cursor: [10, 3]
    },
    {
      name: 'Page Down goes to the last row and down stops there',
      keys: ['PageDown', 'ArrowDown', 'ArrowLeft'],
      cursor: [9, 10]
    },
    { name: 'Home goes to the first column', keys: ['Home'], cursor: [1, 10] },
    { name: 'Page Up goes to the first row', keys: ['PageUp'], cursor: [1, 1] },
    { name: 'Space fills an empty cell', keys: [' '], cursor: [1, 1], press: 'left', state: 'gefüllt' },
    { name: 'Shift+Space clears a filled cell', keys: ['Shift+ '], cursor: [1, 1], press: 'right', state: 'leer' },
    { name: 'Shift+Space marks an empty cell', keys: ['Shift+ '], cursor: [1, 1], press: 'right', state: 'markiert' },
    { name: 'Space clears a marked cell', keys: [' '], cursor: [1, 1], press: 'left', state: 'leer' },
    {
      name: 'the context-menu key marks an empty cell',
      keys: ['ArrowRight', 'ContextMenu'],
      cursor: [2, 1],
      press: 'right',
      state: 'markiert',
      engines: ['chromium']
    },
    {
      name: 'Shift+F10 marks an empty cell',
      keys: ['Home', 'ArrowRight', 'ArrowRight', 'Shift+F10'],
      cursor: [3, 1],
      press: 'right',
      state: 'markiert'
    },
    {
      name: 'Space fills a cell of the picture',
      keys: ['ArrowDown', ' '],
      cursor: [3, 2],
      press: 'left',
      state: 'gefüllt'
    },
  ].filter((step) => !step.engines || step.engines.includes(engine));

  it('moves the cursor and presses cells as the mouse does', async () => {
    const { page, path } = await openWithGame('keys.zbd', freshGame);
    try {
      const presses = [];
      for (const step of steps) {
        const movesBefore = await movesLabel(page);
        await pressKeys(page, step.keys);
        await waitForCursor(page, step.cursor);
        if (step.press) {
          const { x, y } = cellCentre(...step.cursor);
          presses.push('--press', step.press, x, y);
          const desktop = reference('--now', frozenEpochMs, '--load', path, ...presses);
          await page
              .waitForFunction(
                  (m) => document.querySelector('[data-name="L39"]').textContent === m, { timeout: 20000 },
                  desktop.moves)
              .catch(() => {});
          assert.equal(await movesLabel(page), desktop.moves, step.name);
          assert.notEqual(desktop.moves, movesBefore, `${step.name}: a press is a move`);
        }
        const state = await gridState(page);
        assert.deepEqual(
            { focus: state.focus, cursor: state.cursor }, { focus: 'grid', cursor: step.cursor }, step.name);
        const desktop = referenceBoard(session.folder, '--load', path, ...presses);
        // The board is the desktop's; the cursor's frame, drawn inside its cell, is the difference.
        const differences = await differencesFromDesktop(page, pictureOne, desktop);
        const area = cellArea(...step.cursor);
        assert.ok(differences.length > 0, `${step.name}: the cursor's frame is drawn`);
        assert.deepEqual(
            differences.filter(({ x, y }) => x < area.left || x >= area.right || y < area.top || y >= area.bottom), [],
            `${step.name}: nothing changes outside the cursor's cell`);
        if (step.press) {
          assert.equal(
              stateOfColour(boardCellColour(desktop.board.rgb, ...step.cursor)), step.state, `${step.name} (desktop)`);
          const name = `Zeile ${step.cursor[1]}, Spalte ${step.cursor[0]}, ${step.state}`;
          assert.equal(await gridCellName(page, ...step.cursor), name, step.name);
          await page
              .waitForFunction(
                  (words) => document.querySelector('.zb-grid-news').textContent.replace(/\u00a0$/, '') === words,
                  { timeout: 20000 }, name)
              .catch(() => {});
          assert.equal((await gridState(page)).news, name, `${step.name}: the new state is said`);
        }
      }
      assert.deepEqual(page.zellbildErrors, []);
    } finally {
      await page.close();
    }
  });

  it('shows the cursor on the cell the last press went to, and a mouse press hides it and gives the focus back',
     async () => {
       const { page, path } = await openWithGame('mouse.zbd', freshGame);
       try {
         const first = cellCentre(4, 7);
         await pressBoard(page, first.x, first.y, 'left');
         await page.focus('[data-name="D2"]');
         await pressKey(page, 'ArrowUp');
         await waitForCursor(page, [4, 7]);
         assert.deepEqual(await gridState(page), { focus: 'grid', cursor: [4, 7], news: 'Zeile 7, Spalte 4, gefüllt' });
         const second = cellCentre(6, 6);
         await pressBoard(page, second.x, second.y, 'right');
         await waitForCursor(page, null);
         const state = await gridState(page);
         assert.deepEqual({ focus: state.focus, cursor: state.cursor }, { focus: 'D2', cursor: null });
         // The board is the desktop's to the pixel: no frame is left.
         const desktop = referenceBoard(
             session.folder, '--load', path, '--press', 'left', first.x, first.y, '--press', 'right', second.x,
             second.y);
         assert.equal(await movesLabel(page), desktop.moves);
         await boardMatchesDesktop(page, pictureOne, desktop);
       } finally {
         await page.close();
       }
     });

  const leaving = [
    { name: 'Tab leaves the board to "Neues Spiel"', key: 'Tab', shift: false, focus: 'D8' },
    {
      name: 'Shift+Tab leaves the board to the last control of the tab order',
      key: 'Tab',
      shift: true,
      focus: 'Button2'
    },
  ];
  for (const step of leaving) {
    it(`${step.name} and hides the cursor`, async () => {
      const { page, path } = await openWithGame('tab.zbd', playedGame);
      try {
        await pressKeys(page, ['ArrowDown', 'ArrowRight']);
        await waitForCursor(page, [2, 1]);
        await pressKey(page, step.key, { shift: step.shift });
        await waitForCursor(page, null);
        const state = await gridState(page);
        assert.deepEqual({ focus: state.focus, cursor: state.cursor }, { focus: step.focus, cursor: null });
        await boardMatchesDesktop(page, pictureOne, referenceBoard(session.folder, '--load', path));
        assert.equal(await movesLabel(page), 'Züge 37');
      } finally {
        await page.close();
      }
    });
  }

  it('starts a new game with Enter while the cursor is shown', async () => {
    const { page } = await openWithGame('enter.zbd', playedGame);
    try {
      await pressKeys(page, ['ArrowDown', 'ArrowDown']);
      await waitForCursor(page, [1, 2]);
      const before = await frames(page);
      await pressKey(page, 'Enter');
      await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, before);
      await page
          .waitForFunction(
              () => document.querySelector('[data-name="L39"]').textContent === 'Züge 0', { timeout: 20000 })
          .catch(() => {});
      assert.equal(await movesLabel(page), 'Züge 0');
      assert.ok(await page.$('dialog[open]') === null);
    } finally {
      await page.close();
    }
  });

  it('ends with Esc while the cursor is shown', async () => {
    const { page } = await openWithGame('escape.zbd', playedGame);
    try {
      await pressKeys(page, ['ArrowDown', 'ArrowRight']);
      await waitForCursor(page, [2, 1]);
      await pressKey(page, 'Escape');
      await page.waitForSelector('#zb-notice:not([hidden]) button', { timeout: 20000 });
      assert.equal(await page.$('.zb-window'), null);
    } finally {
      await page.close();
    }
  });

  it('leaves Space to a focused button, which it presses', async () => {
    const { page } = await openWithGame('space.zbd', playedGame);
    try {
      await page.focus('[data-name="D8"]');
      const before = await frames(page);
      await pressKey(page, ' ');
      await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, before);
      await page
          .waitForFunction(
              () => document.querySelector('[data-name="L39"]').textContent === 'Züge 0', { timeout: 20000 })
          .catch(() => {});
      assert.equal(await movesLabel(page), 'Züge 0', '"Neues Spiel" was pressed');
      const state = await gridState(page);
      assert.deepEqual({ focus: state.focus, cursor: state.cursor }, { focus: 'D8', cursor: null });
    } finally {
      await page.close();
    }
  });

  it('takes Shift+F10 away from the board, where it does nothing, and Enter after it starts a new game', async () => {
    const { page } = await openWithGame('shift-f10.zbd', playedGame);
    try {
      // The page's own key handler comes first; this one sees whether it kept the browser's
      // context menu shut.
      await page.evaluate(() => {
        window.zellbildF10 = [];
        window.addEventListener('keydown', (event) => {
          if (event.key === 'F10') window.zellbildF10.push(event.defaultPrevented);
        }, true);
      });
      const shown = await boardPixels(page);
      const memo = await page.$eval('[data-name="p7M6"]', (element) => element.value);
      const foci = ['D8', 'D2', 'D3', 'Button1', 'Button2', 'p7M6'];
      for (const [index, focus] of foci.entries()) {
        await page.focus(`[data-name="${focus}"]`);
        await pressKey(page, 'F10', { shift: true });
        await page.waitForFunction((n) => window.zellbildF10.length === n, { timeout: 20000 }, index + 1);
        assert.equal(await page.evaluate(() => window.zellbildF10.at(-1)), true, focus);
        const state = await gridState(page);
        assert.deepEqual({ focus: state.focus, cursor: state.cursor }, { focus, cursor: null });
      }
      // The program reads its keys in order: once an arrow has shown the cursor, anything it did
      // with Shift+F10 would show.
      await page.focus('[data-name="D8"]');
      await pressKey(page, 'ArrowDown');
      await waitForCursor(page, [1, 1]);
      assert.deepEqual((await gridState(page)).cursor, [1, 1]);
      assert.deepEqual(
          differingPixels(
              await boardPixels(page), shown, geometry.paintBox.width, geometry.paintBox.height, [cellArea(1, 1)]),
          [], 'the game stays as it was');
      assert.equal(await page.$('dialog[open]'), null);
      assert.equal(await movesLabel(page), 'Züge 37');
      assert.equal(await page.$eval('[data-name="p7M6"]', (element) => element.value), memo);
      await pressKey(page, 'Enter');
      await page.waitForFunction(
          () => document.querySelector('[data-name="L39"]').textContent === 'Züge 0', { timeout: 20000 });
      assert.notEqual(await page.$('.zb-window'), null);
      assert.deepEqual(page.zellbildErrors, []);
    } finally {
      await page.close();
    }
  });

  it('leaves the rules memo its caret keys', async () => {
    const { page } = await openWithGame('memo.zbd', playedGame);
    try {
      await page.focus('[data-name="p7M6"]');
      await page.$eval('[data-name="p7M6"]', (memo) => memo.setSelectionRange(0, 0));
      const caret = () => page.$eval('[data-name="p7M6"]', (memo) => memo.selectionStart);
      await pressKey(page, 'ArrowDown');
      await page
          .waitForFunction(() => document.querySelector('[data-name="p7M6"]').selectionStart > 0, { timeout: 20000 })
          .catch(() => {});
      const down = await caret();
      assert.ok(down > 0, 'the caret went down a line');
      await pressKey(page, 'ArrowRight');
      await pressKey(page, 'End');
      await page
          .waitForFunction(
              (at) => document.querySelector('[data-name="p7M6"]').selectionStart > at + 1, { timeout: 20000 }, down)
          .catch(() => {});
      assert.ok(await caret() > down + 1, 'Right and End move the caret');
      // Anything the program did with those keys is done once it waits for the next event.
      await pressKey(page, 'Home');
      await programSettled(page);
      const state = await gridState(page);
      assert.deepEqual({ focus: state.focus, cursor: state.cursor }, { focus: 'p7M6', cursor: null });
      assert.equal(await movesLabel(page), 'Züge 37');
    } finally {
      await page.close();
    }
  });

  it('presses a cell with Space during the reveal\'s wait, which counts and brings the board back', async () => {
    const { page } = await openWithGame('reveal.zbd', freshGame);
    // Cell (2, 2) of the solution is filled: orange while the solution shows on the empty board.
    const cell = cellCentre(2, 2);
    const revealed = () => page.$eval('canvas', (canvas, at) => {
      const data = canvas.getContext('2d').getImageData(at.x, at.y, 1, 1).data;
      return data[0] === 255 && data[1] === 192 && data[2] === 0;
    }, cell);
    try {
      await page.focus('[data-name="D3"]');
      // The tick count held, the wait lasts until the keys have been handled, however slowly.
      await page.evaluate(() => window.zellbildTestClock.holdTicks());
      await pressKey(page, ' ');
      await page.waitForFunction((at) => {
        const data = document.querySelector('canvas').getContext('2d').getImageData(at.x, at.y, 1, 1).data;
        return data[0] === 255 && data[1] === 192 && data[2] === 0;
      }, { timeout: 20000 }, cell);
      // Space is the board's once the arrow has brought the cursor up and the focus to the grid:
      // the page decides whose a key is as it comes, so the test waits for that before Space.
      await pressKey(page, 'ArrowDown');
      await waitForCursor(page, [1, 1]);
      await pressKey(page, ' ');
      await page.waitForFunction(
          () => document.querySelector('[data-name="L39"]').textContent === 'Züge 1', { timeout: 20000 });
      await page
          .waitForFunction(
              () => document.querySelector('.zb-grid-news').textContent.startsWith('Zeile 1, Spalte 1'),
              { timeout: 20000 })
          .catch(() => {});
      assert.equal(await revealed(), false, 'the board is back');
      assert.deepEqual(await gridState(page), { focus: 'grid', cursor: [1, 1], news: 'Zeile 1, Spalte 1, gefüllt' });
      assert.deepEqual(page.zellbildErrors, []);
      await page.evaluate(() => window.zellbildTestClock.releaseTicks(0));
    } finally {
      await page.close();
    }
  });

  it('takes Space for the board right after the arrow that brings the cursor up, before the program has read the arrow',
     async () => {
       const { page } = await openWithGame('quick.zbd', freshGame);
       try {
         await page.focus('[data-name="D3"]');
         // Both keys in one task of the page: the program reads neither before the page has
         // decided whose the second one is.
         const taken = await page.evaluate(() => ['ArrowDown', ' '].map((key) => {
           const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
           document.activeElement.dispatchEvent(event);
           return event.defaultPrevented;
         }));
         assert.deepEqual(taken, [true, true], 'the arrow and Space are the program\'s');
         await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 1');
         assert.equal(await gridCellName(page, 1, 1), 'Zeile 1, Spalte 1, gefüllt');
       } finally {
         await page.close();
       }
     });

  it('solves a game from the start to the solved message with the keyboard alone', async () => {
    const path = writeGame(session.folder, 'solve.zbd', freshGame);
    const page = await openGame(session.browser, url());
    try {
      // "Zwischenstand laden" is the last of the tab order: four Tabs from "Neues Spiel", then
      // Space presses it (the chooser is the browser's own).
      assert.equal((await gridState(page)).focus, 'D8');
      for (let i = 0; i < 4; ++i) await pressKey(page, 'Tab');
      assert.equal((await gridState(page)).focus, 'Button2');
      await loadThroughChooser(page, path, () => pressKey(page, ' '));
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 0');
      // Row by row, to and fro, filling every cell of the picture.
      const presses = [];
      let last = null;
      await pressKey(page, 'ArrowDown');
      await waitForCursor(page, [1, 1]);  // the grid has the focus before the first Space
      for (let row = 1; row <= 10; ++row) {
        const columns = [...Array(10).keys()].map((i) => (row % 2 === 1 ? i + 1 : 10 - i));
        for (const [index, column] of columns.entries()) {
          if (index > 0) await pressKey(page, row % 2 === 1 ? 'ArrowRight' : 'ArrowLeft');
          if (pictureOne[column - 1][row - 1] === '1') {
            await pressKey(page, ' ');
            const { x, y } = cellCentre(column, row);
            presses.push('--press', 'left', x, y);
            last = [column, row];
          }
        }
        if (row < 10) await pressKey(page, 'ArrowDown');
      }
      const box = await waitForMessageBox(page);
      const desktop = reference('--now', frozenEpochMs, '--load', path, ...presses);
      assert.equal(desktop.messages.length, 1);
      assert.deepEqual(box, desktop.messages[0]);
      assert.match(box.text, /^Zellbild gelöst! \d+ Punkte$/);
      assert.equal(await movesLabel(page), desktop.moves);
      assert.equal((await gridState(page)).news, `Zeile ${last[1]}, Spalte ${last[0]}, gefüllt`);
      // The box has the focus; Enter closes it, and the game goes on, solved.
      await pressKey(page, 'Enter');
      await page.waitForFunction(() => !document.querySelector('dialog[open]'), { timeout: 20000 });
      assert.ok(await page.$('.zb-window') !== null);
      assert.deepEqual(page.zellbildErrors, []);
    } finally {
      await page.close();
    }
  });
});
