// The page on desktop, tablet and phone screens, played with the mouse, a finger and a pen: the
// window, or its arrangement for a small screen, on the screen and readable; every gesture one
// press of the board as the desktop program takes it; turning the device keeps the game.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {describe, it} from 'node:test';

import {drag, holdMs, inputs, penPress, primary, secondary, sleep, twoFingerTap} from './gestures.mjs';
import {
  boardMatchesDesktop,
  boardPixels,
  browserForTests,
  canvasRowColours,
  cellCentre,
  cellColour,
  cellColours,
  cellLeft,
  cellPitch,
  component,
  drawnAtScreenResolution,
  emptyColumns,
  engine,
  frames,
  geometry,
  loadThroughChooser,
  movesLabel,
  openGame,
  pictureOne,
  referenceBoard,
  savedGame,
  webDir,
  writeGame,
} from './support.mjs';

const WHITE = [255, 255, 255];
const FILLED = [255, 192, 0];
const RED = [255, 0, 0];

const freshGame =
    savedGame({ moves: 0, elapsed: ' 0.00000000000000E+0000', solution: pictureOne, player: emptyColumns });

const viewports = [
  { name: 'desktop 1280 x 900', width: 1280, height: 900, pixelRatio: 1, mobile: false },
  { name: 'tablet 1024 x 768', width: 1024, height: 768, pixelRatio: 2, mobile: true },
  { name: 'tablet 768 x 1024', width: 768, height: 1024, pixelRatio: 2, mobile: true },
  { name: 'phone 393 x 851', width: 393, height: 851, pixelRatio: 3, mobile: true },
  { name: 'phone 851 x 393', width: 851, height: 393, pixelRatio: 3, mobile: true },
];

// The window with its menu bar, at its design size.
const windowWidth = geometry.clientWidth;
const windowHeight = geometry.clientHeight + 20;

function emulation(viewport, input) {
  return {
    width: viewport.width,
    height: viewport.height,
    deviceScaleFactor: viewport.pixelRatio,
    isMobile: viewport.mobile,
    hasTouch: input === 'touch',
    isLandscape: viewport.width > viewport.height,
  };
}

// What is on the screen: the layout viewport and how far the page reaches, the visual viewport,
// each shown control's box with its text size and the board's box, all in CSS pixels of the
// screen (the window's scale included).
function screenFacts(page) {
  return page.evaluate(() => {
    const root = document.documentElement;
    const window = document.querySelector('.zb-window');
    // The window's own scale where it is shown scaled as a whole.
    const scale = window.getBoundingClientRect().width / window.offsetWidth;
    const parts = [];
    document.querySelectorAll('.zb-window [data-name], .zb-menu-item').forEach((element) => {
      if (element.classList.contains('zb-panel') || element.classList.contains('zb-client')) return;
      if (element.getClientRects().length === 0) return;  // not shown
      const box = element.getBoundingClientRect();
      parts.push({
        name: element.dataset.name || element.textContent,
        kind: element.className.split(' ')[0],
        box: box.toJSON(),
        text: parseFloat(getComputedStyle(element).fontSize) * scale,
      });
    });
    // The rules text's box inside its padding, in its lines' height.
    const memo = document.querySelector('.zb-memo');
    const memoStyle = getComputedStyle(memo);
    const memoLines = (memo.clientHeight - parseFloat(memoStyle.paddingTop) - parseFloat(memoStyle.paddingBottom)) /
        parseFloat(memoStyle.lineHeight);
    return {
      view: { width: root.clientWidth, height: root.clientHeight },
      page: { width: root.scrollWidth, height: root.scrollHeight },
      visual: { width: visualViewport.width, height: visualViewport.height, scale: visualViewport.scale },
      arranged: root.classList.contains('zb-compact'),
      client: document.querySelector('.zb-client').getBoundingClientRect().toJSON(),
      memoLines,
      parts,
    };
  });
}

function overlap(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

// The window, or its arrangement, wholly on the screen without panning; arranged, the rules text
// in whole lines; cells of at least 24 and text of at least 12 pixels; buttons (and the arranged menu) at least 24
// pixels high; no control over another or over the board.
function checkScreen(facts, width, height) {
  const arranged = width < windowWidth || height < windowHeight;
  assert.equal(facts.arranged, arranged, arranged ? 'arranged for the small screen' : 'the window as designed');
  assert.deepEqual(facts.view, { width, height }, 'the layout viewport is the screen');
  assert.ok(
      facts.page.width <= width && facts.page.height <= height, `nothing to pan to: ${JSON.stringify(facts.page)}`);
  assert.ok(Math.abs(facts.visual.width - width) < 1 && facts.visual.scale === 1, 'not zoomed out');
  for (const part of facts.parts) {
    const { box } = part;
    assert.ok(
        box.left >= -0.5 && box.top >= -0.5 && box.right <= width + 0.5 && box.bottom <= height + 0.5,
        `${part.name} on the screen: ${JSON.stringify(box)}`);
    if (part.kind !== 'zb-paintbox') assert.ok(part.text >= 12 - 1e-6, `${part.name}: text of ${part.text} px`);
    // The window's menu bar is 20 pixels high as designed, alone at the top with no other target
    // within 24 pixels; arranged, the menu is a target of its own size.
    if (part.kind === 'zb-button' || (arranged && part.kind === 'zb-menu-item')) {
      assert.ok(box.height >= 24 - 1e-6, `${part.name}: a target of ${box.height} px`);
    }
  }
  // Arranged, the rules text shows whole lines, none cut at its bottom.
  assert.ok(
      !arranged || Math.abs(facts.memoLines - Math.round(facts.memoLines)) < 0.01,
      `${facts.memoLines} lines of the rules text`);
  const board = facts.parts.find((part) => part.kind === 'zb-paintbox');
  const cellSize = (board.box.width / geometry.paintBox.width) * cellPitch;
  assert.ok(cellSize >= 24, `a cell of ${cellSize} px`);
  if (!arranged) {
    // The window as designed, whole: the client area and the board at their design sizes.
    const { client } = facts;
    const { paintBox } = geometry;
    assert.deepEqual([client.width, client.height], [geometry.clientWidth, geometry.clientHeight]);
    assert.deepEqual(
        [board.box.x - client.x, board.box.y - client.y, board.box.width, board.box.height],
        [paintBox.left, paintBox.top, paintBox.width, paintBox.height]);
  }
  for (const [index, part] of facts.parts.entries()) {
    for (const other of facts.parts.slice(index + 1)) {
      assert.ok(!overlap(part.box, other.box), `${part.name} and ${other.name} do not overlap`);
    }
  }
}

async function boardBox(page) { return (await component(page, 'Pb1')).boundingBox(); }

// A point of the page on a board pixel, as whole CSS pixels (WebDriver BiDi takes no others).
async function onBoard(page, x, y) {
  const box = await boardBox(page);
  const scale = box.width / geometry.paintBox.width;
  return { x: Math.round(box.x + x * scale), y: Math.round(box.y + y * scale) };
}

async function waitForMoves(page, count) {
  await page.waitForFunction(
      (text) => document.querySelector('[data-name="L39"]').textContent === text, { timeout: 20000 }, `Züge ${count}`);
}

// A button or menu item pressed by the input kind: clicked, tapped, or touched by the pen's tip.
async function activate(page, input, element) {
  if (input === 'touch') {
    await element.tap();
  } else if (input === 'pen') {
    const box = await element.boundingBox();
    await penPress(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 }, 'left');
  } else {
    await element.click();
  }
}

// The times (the page's clock) at which a finger went down on the board and the move label
// changed, from now on.
async function watchPressTimes(page) {
  await page.evaluate(() => {
    window.zellbildTimes = { down: [], moves: [] };
    document.querySelector('canvas').addEventListener(
        'pointerdown', (event) => window.zellbildTimes.down.push(event.timeStamp), true);
    new MutationObserver(() => window.zellbildTimes.moves.push(performance.now()))
        .observe(document.querySelector('[data-name="L39"]'), { childList: true, characterData: true, subtree: true });
  });
}

const session = browserForTests();

const url = () => 'file://' + join(webDir, 'zellbild.html');

// The board drawn at the screen's pixels: the canvas as large in pixels as it shows in device
// pixels (the page waits for the program to draw it anew after a turn), and a row of it through
// the filled cell (2, 3) holds the board's own colours only: each cell's edge one step from the
// line's black to the cell's colour, with no band the browser blended.
async function drawnAtTheScreensPixels(page) {
  await drawnAtScreenResolution(page);
  const colours = await canvasRowColours(page, cellCentre(2, 3).y, cellLeft, cellLeft + 10 * cellPitch);
  assert.deepEqual(colours.sort(), ['0,0,0', '255,192,0', '255,255,255']);
}

for (const viewport of viewports) {
  describe(`the page on a ${viewport.name} screen (${engine})`, () => {
    for (const input of inputs) {
      it(`fits, and plays with the ${input}; turning the device keeps the game`, async () => {
        const path = writeGame(session.folder, 'screens.zbd', freshGame);
        const page = await openGame(session.browser, url(), {
          viewport: emulation(viewport, input),
          beforeLoad: () => {
            // The name dialog, not the browser's save picker, asks for the file name.
            delete Window.prototype.showSaveFilePicker;
            delete window.showSaveFilePicker;
            // The vibrations the page asks for.
            window.zellbildVibrations = [];
            navigator.vibrate = (pattern) => window.zellbildVibrations.push(pattern) > 0;
          },
        });
        try {
          checkScreen(await screenFacts(page), viewport.width, viewport.height);
          // The loaded game is drawn once it is in; a press before then would come while the
          // chooser's request is open, and go where a press under a dialog goes: nowhere.
          const drawn = await frames(page);
          await loadThroughChooser(page, path, (button) => activate(page, input, button));
          await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, drawn);
          await waitForMoves(page, 0);
          const steps = [];
          let moves = 0;

          // The primary press fills its cell. A finger lifting 5 pixels further on, past the
          // cell's edge, fills the cell where it went down.
          const filled = { x: cellLeft + 2 * cellPitch - 1, y: cellCentre(2, 3).y };
          const down = await onBoard(page, filled.x, filled.y);
          down.x -= 2;
          await primary(page, input, down, { x: 5, y: 0 });
          await waitForMoves(page, ++moves);
          steps.push('--press', 'left', cellCentre(2, 3).x, cellCentre(2, 3).y);
          assert.deepEqual(await cellColour(page, 2, 3), FILLED, 'the primary press fills');
          assert.deepEqual(await cellColour(page, 3, 3), WHITE, 'the cell where the finger lifted stays');
          await drawnAtTheScreensPixels(page);

          // The secondary press marks its cell and fills nothing; a long press does so when the
          // hold time is reached, with the finger still down, and lifting presses nothing more.
          await watchPressTimes(page);
          const marked = cellCentre(5, 5);
          await secondary(page, input, await onBoard(page, marked.x, marked.y), async () => {
            await waitForMoves(page, moves + 1);
          });
          await waitForMoves(page, ++moves);
          steps.push('--press', 'right', marked.x, marked.y);
          if (input === 'touch') {
            const times = await page.evaluate(() => window.zellbildTimes);
            assert.equal(times.down.length, 1);
            assert.ok(
                times.moves[0] - times.down[0] >= holdMs - 1,
                `the long press came ${times.moves[0] - times.down[0]} ms after the finger`);
            await sleep(holdMs);
          }
          assert.equal(await movesLabel(page), `Züge ${moves}`, 'one move for the secondary press');
          assert.equal(
              await page.evaluate(() => window.zellbildVibrations.length), input === 'touch' ? 1 : 0,
              'a long press alone is confirmed by a vibration');
          assert.deepEqual(await cellColour(page, 5, 5), RED, 'the secondary press marks');

          if (input === 'touch') {
            // Two fingers tapping mark the cell under the first.
            const first = cellCentre(7, 2);
            const second = cellCentre(9, 8);
            await twoFingerTap(page, await onBoard(page, first.x, first.y), await onBoard(page, second.x, second.y));
            await waitForMoves(page, ++moves);
            steps.push('--press', 'right', first.x, first.y);
            assert.deepEqual(await cellColour(page, 7, 2), RED, 'a two-finger tap marks');
            assert.deepEqual(await cellColour(page, 9, 8), WHITE, 'under the first finger only');
          }

          // A finger's drag pans and presses nothing; the mouse and the pen press where their
          // button went down.
          const dragged = cellCentre(4, 8);
          const shownBefore = await boardPixels(page);
          await drag(page, input, await onBoard(page, dragged.x, dragged.y));
          if (input === 'touch') {
            await sleep(holdMs + 100);
            assert.ok((await boardPixels(page)).equals(shownBefore), 'a drag changes no cell');
          } else {
            await waitForMoves(page, ++moves);
            steps.push('--press', 'left', dragged.x, dragged.y);
            assert.deepEqual(await cellColour(page, 4, 8), FILLED);
          }
          assert.equal(await movesLabel(page), `Züge ${moves}`, 'each gesture one move');
          assert.equal(await page.evaluate(() => window.zellbildVibrations.length), input === 'touch' ? 1 : 0);

          // Turning the device: the same page, game, rules text and focus; the other orientation
          // on the screen as above, and presses still on their cells.
          const board = await cellColours(page);
          const memo = await page.$eval('[data-name="p7M6"]', (element) => element.value);
          await page.evaluate(() => {
            window.zellbildNotReloaded = true;
            document.querySelector('[data-name="D2"]').focus();
          });
          const turned = {...viewport, width: viewport.height, height: viewport.width };
          await page.setViewport(emulation(turned, input));
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
          checkScreen(await screenFacts(page), turned.width, turned.height);
          assert.equal(await page.evaluate(() => window.zellbildNotReloaded), true, 'the page was not loaded again');
          assert.equal(await movesLabel(page), `Züge ${moves}`);
          assert.deepEqual(await cellColours(page), board, 'the board as it was');
          await drawnAtTheScreensPixels(page);
          assert.equal(await page.$eval('[data-name="p7M6"]', (element) => element.value), memo);
          assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'D2', 'the focus stays');
          const last = cellCentre(10, 10);
          await primary(page, input, await onBoard(page, last.x, last.y));
          await waitForMoves(page, ++moves);
          steps.push('--press', 'left', last.x, last.y);
          assert.deepEqual(await cellColour(page, 10, 10), FILLED, 'a press after turning fills its cell');
          await boardMatchesDesktop(page, pictureOne, referenceBoard(session.folder, '--load', path, ...steps));

          // The controls keep their tab order, and Enter starts a new game.
          await page.focus('[data-name="D8"]');
          const order = [];
          for (let i = 0; i < 4; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.dataset.name));
          }
          assert.deepEqual(order, ['D2', 'D3', 'Button1', 'Button2']);
          await page.keyboard.press('Enter');
          await waitForMoves(page, 0);

          // The name dialog on the screen and answering the input; "Beenden" ends the game.
          await activate(page, input, await component(page, 'Button1'));
          await page.waitForSelector('dialog[open] .zb-name');
          const dialog = await (await page.$('dialog[open]')).boundingBox();
          assert.ok(
              dialog.x >= 0 && dialog.y >= 0 && dialog.x + dialog.width <= turned.width &&
                  dialog.y + dialog.height <= turned.height,
              `the dialog on the screen: ${JSON.stringify(dialog)}`);
          await activate(page, input, await page.$('dialog[open] .zb-dialog-button:last-child'));
          await page.waitForFunction(() => !document.querySelector('dialog[open]'));
          await activate(page, input, await component(page, 'M11'));
          await page.waitForSelector('#zb-notice:not([hidden]) button');
          const notice = await (await page.$('#zb-notice')).boundingBox();
          assert.ok(
              notice.x >= 0 && notice.x + notice.width <= turned.width,
              `the notice on the screen: ${JSON.stringify(notice)}`);
          assert.deepEqual(page.zellbildErrors, []);
        } finally {
          await page.close();
        }
      });
    }
  });
}

describe(`the board and the browser's own gestures (${engine})`, () => {
  it('has no double-tap zoom, delay, selection or context menu on the board; pinch-zoom of the page stays',
     async () => {
       const page = await openGame(session.browser, url(), { viewport: emulation(viewports[3], 'touch') });
       try {
         const board = await page.$eval('canvas', (canvas) => {
           const style = getComputedStyle(canvas);
           const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
           canvas.dispatchEvent(menu);
           return {
             touchAction: style.touchAction,
             userSelect: style.userSelect,
             menuPrevented: menu.defaultPrevented
           };
         });
         // manipulation: panning and pinch-zoom, no double-tap zoom and so no wait for a second tap.
         assert.deepEqual(board, { touchAction: 'manipulation', userSelect: 'none', menuPrevented: true });
         const viewport = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
         assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/, 'the page may be zoomed');
       } finally {
         await page.close();
       }
     });
});
