// What a screen reader is told of the page in the browser: the board's grid (cells with their
// names, the clues as headers, the cursor's cell focused, a press's new state said), the labels as
// text, the boxes as dialogs; read through Chromium's accessibility tree where the driver has it
// (puppeteer's snapshot over the DevTools protocol) and from the page's elements in Firefox; and
// axe-core's rules over the page, in both engines.
import axe from 'axe-core';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {describe, it} from 'node:test';

import {
  browserForTests,
  component,
  engine,
  gridState,
  lineClue,
  loadThroughChooser,
  openGame,
  pictureOne,
  pressKey,
  savedGame,
  waitForCursor,
  waitForMessageBox,
  webDir,
  writeGame,
} from './support.mjs';

// Picture 1 with cells (1, 3), (2, 2), (2, 3) and (2, 4) filled and (3, 1) marked.
const player = ['0010000000', '0111000000', '2000000000', ...Array(7).fill('0000000000')];
const game = savedGame({ moves: 12, elapsed: ' 1.00000000000000E-0003', solution: pictureOne, player });

const url = () => 'file://' + join(webDir, 'zellbild.html');

// The clue of a line as it is read: its runs one by one, a full line as 10.
function spoken(cells) {
  const clue = lineClue(cells);
  return clue === 'Z' ? '10' : clue.split('').join(' ');
}

const expectedColumnHeaders = pictureOne.map((column, index) => `Spalte ${index + 1}: ${spoken(column.split(''))}`);
const expectedRowHeaders =
    [...Array(10).keys()].map((index) => `Zeile ${index + 1}: ${spoken(pictureOne.map((column) => column[index]))}`);

function cellName(column, row) {
  const code = player[column - 1][row - 1];
  return `Zeile ${row}, Spalte ${column}, ${code === '1' ? 'gefüllt' : code === '2' ? 'markiert' : 'leer'}`;
}

const session = browserForTests();

async function openWithGame() {
  const path = writeGame(session.folder, 'reader.zbd', game);
  const page = await openGame(session.browser, url());
  await loadThroughChooser(page, path);
  await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 12');
  return page;
}

// The nodes of an accessibility snapshot, depth first.
function flatten(node, into = []) {
  if (!node) return into;
  into.push(node);
  for (const child of node.children || []) flatten(child, into);
  return into;
}

// The grid as the browser exposes it: in Chromium from its accessibility tree (rows of header and
// cell nodes, the focused node), in Firefox from the elements' roles and texts.
async function exposedGrid(page) {
  if (engine === 'chromium') {
    const root = await page.$('.zb-grid');
    const tree = await page.accessibility.snapshot({ root, interestingOnly: false });
    const rows = (tree.children || [])
                     .filter((node) => node.role === 'row')
                     .map(
                         (row) => (row.children || [])
                                      .filter((node) => ['columnheader', 'rowheader', 'gridcell'].includes(node.role))
                                      .map((node) => ({ role: node.role, name: node.name })));
    const focused = flatten(tree).filter((node) => node.focused).map((node) => `${node.role}:${node.name}`);
    // The cursor's cell is the grid's active descendant, which the snapshot leaves out: the
    // DevTools protocol's node of the grid has it as a relation.
    const session = await page.createCDPSession();
    try {
      const axNode = async (query) =>
          (await session.send('Accessibility.getPartialAXTree', {...query, fetchRelatives: false })).nodes[0];
      const { root: documentNode } = await session.send('DOM.getDocument', { depth: 0 });
      const { nodeId } = await session.send('DOM.querySelector', { nodeId: documentNode.nodeId, selector: '.zb-grid' });
      const gridNode = await axNode({ nodeId });
      const relation = (gridNode.properties || []).find((property) => property.name === 'activedescendant');
      const cell = relation && await axNode({ backendNodeId: relation.value.relatedNodes[0].backendDOMNodeId });
      const active = cell ? `${cell.role.value}:${cell.name.value}` : null;
      return { role: tree.role, name: tree.name, rows, focused, active };
    } finally {
      await session.detach();
    }
  }
  return page.evaluate(() => {
    const grid = document.querySelector('.zb-grid');
    const rows = Array.from(grid.querySelectorAll('[role="row"]'))
                     .map(
                         (row) => Array.from(row.children)
                                      .map((node) => ({ role: node.getAttribute('role'), name: node.textContent })));
    const active = document.getElementById(grid.getAttribute('aria-activedescendant'));
    return {
      role: grid.getAttribute('role'),
      name: grid.getAttribute('aria-label'),
      rows,
      focused: document.activeElement === grid ? [`grid:${grid.getAttribute('aria-label')}`] : [],
      active: active ? `${active.getAttribute('role')}:${active.textContent}` : null,
    };
  });
}

// The grid's rows as expected: the header row (a corner, then the column clues), then each row's
// clue and its ten cells.
function expectedRows() {
  const corner = { role: 'gridcell', name: '' };
  const rows = [[corner, ...expectedColumnHeaders.map((name) => ({ role: 'columnheader', name }))]];
  for (let row = 1; row <= 10; ++row) {
    rows.push([
      { role: 'rowheader', name: expectedRowHeaders[row - 1] },
      ...[...Array(10).keys()].map((index) => ({ role: 'gridcell', name: cellName(index + 1, row) }))
    ]);
  }
  return rows;
}

describe('the page for screen readers', () => {
  it('exposes the board as a grid with the clues as headers and the cursor as its focused cell', async () => {
    const page = await openWithGame();
    try {
      const hidden = await exposedGrid(page);
      assert.deepEqual([hidden.role, hidden.name], ['grid', 'Spielfeld']);
      assert.deepEqual(hidden.rows, expectedRows());
      // Each element of a row stands in the column its aria-colindex says, so a browser counting
      // the elements of a row and one reading their indices put a header over the same cells.
      const misplaced = await page.$$eval(
          '.zb-grid [role="row"]',
          (rows) => rows.flatMap(
              (row, rowIndex) => Array.from(row.children)
                                     .filter(
                                         (cell, index) => Number(cell.getAttribute('aria-colindex')) !== index + 1 ||
                                             Number(row.getAttribute('aria-rowindex')) !== rowIndex + 1)
                                     .map((cell) => cell.id || cell.textContent)));
      assert.deepEqual(misplaced, []);
      assert.deepEqual(
          [hidden.focused, hidden.active], [[], null],
          'the grid has no focus and no cursor cell while the cursor is hidden');
      await pressKey(page, 'ArrowDown');
      await pressKey(page, 'ArrowRight');
      await pressKey(page, 'ArrowRight');
      await waitForCursor(page, [3, 1]);
      const shown = await exposedGrid(page);
      assert.deepEqual([shown.focused, shown.active], [['grid:Spielfeld'], `gridcell:${cellName(3, 1)}`]);
      // The canvas is the picture, and no more than that.
      assert.equal(await page.$eval('canvas', (canvas) => canvas.getAttribute('aria-hidden')), 'true');
    } finally {
      await page.close();
    }
  });

  it('says the new state of a pressed cell in a polite live region', async () => {
    const page = await openWithGame();
    try {
      const live = await page.$eval(
          '.zb-grid-news', (region) => [region.getAttribute('role'), region.getAttribute('aria-live')]);
      assert.deepEqual(live, ['status', 'polite']);
      const cases = [
        { keys: ['ArrowDown', ' '], news: 'Zeile 1, Spalte 1, gefüllt' },
        { keys: [' '], news: 'Zeile 1, Spalte 1, leer' },
        { keys: ['ArrowRight', 'ArrowRight', ' '], news: 'Zeile 1, Spalte 3, leer' },
        // The same words again are said again.
        { keys: ['Shift+ ', 'Shift+ '], news: 'Zeile 1, Spalte 3, leer', changes: 2 },
      ];
      for (const step of cases) {
        await page.evaluate(() => {
          window.zellbildNews = [];
          window.zellbildNewsWatch?.disconnect();
          window.zellbildNewsWatch =
              new MutationObserver(() => window.zellbildNews.push(document.querySelector('.zb-grid-news').textContent));
          window.zellbildNewsWatch.observe(
              document.querySelector('.zb-grid-news'), { childList: true, characterData: true, subtree: true });
        });
        for (const key of step.keys) {
          const shift = key.startsWith('Shift+');
          await pressKey(page, shift ? key.slice('Shift+'.length) : key, { shift });
        }
        const changes = step.changes || 1;
        await page.waitForFunction((n) => window.zellbildNews.length >= n, { timeout: 20000 }, changes).catch(() => {});
        const heard = await page.evaluate(() => window.zellbildNews.map((text) => text.replace(/\u00a0$/, '')));
        assert.equal(heard.length, changes, step.keys.join(' '));
        assert.equal(heard.at(-1), step.news, step.keys.join(' '));
      }
      if (engine === 'chromium') {
        const tree = await page.accessibility.snapshot({ root: await page.$('.zb-grid-news'), interestingOnly: false });
        assert.equal(
            flatten(tree).filter((node) => node.role === 'StaticText').map((node) => node.name).join('').trim(),
            'Zeile 1, Spalte 3, leer');
      }
    } finally {
      await page.close();
    }
  });

  it('has the move count and the clock as text, the clock in no live region', async () => {
    const page = await openWithGame();
    try {
      const regions = await page.$$eval(
          '[data-name="L39"], [data-name="L2"]',
          (labels) => labels.map(
              (label) =>
                  label.closest(
                      '[aria-live], [role="status"], [role="log"], [role="alert"], [role="timer"], [role="marquee"]') ===
                  null));
      assert.deepEqual(regions, [true, true]);
      const clock = await page.$eval('[data-name="L2"]', (label) => label.textContent);
      if (engine === 'chromium') {
        const texts = flatten(await page.accessibility.snapshot()).map((node) => node.name);
        assert.ok(texts.includes('Züge 12'), 'the move count is read');
        assert.ok(texts.includes(clock), 'the clock is read');
      } else {
        assert.equal(
            await page.$eval(
                '[data-name="L39"]', (label) => label.checkVisibility() && label.getAttribute('aria-hidden')),
            null);
      }
    } finally {
      await page.close();
    }
  });

  it('reads the solved message as a dialog with its title and text', async () => {
    const almost =
        pictureOne.map((column, index) => (index === 4 ? column.slice(0, 5) + '0' + column.slice(6) : column));
    const path = writeGame(
        session.folder, 'reader-almost.zbd',
        savedGame({ moves: 41, elapsed: ' 1.00000000000000E-0003', solution: pictureOne, player: almost }));
    const page = await openGame(session.browser, url());
    try {
      await loadThroughChooser(page, path);
      await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 41');
      await page.focus('[data-name="D8"]');
      for (const key
               of ['ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown',
                   'ArrowDown', 'ArrowDown', 'ArrowDown', ' ']) {
        await pressKey(page, key);
      }
      const box = await waitForMessageBox(page);
      assert.match(box.text, /^Zellbild gelöst! \d+ Punkte$/);
      assert.equal((await gridState(page)).news, 'Zeile 6, Spalte 5, gefüllt');
      if (engine === 'chromium') {
        const nodes = flatten(await page.accessibility.snapshot());
        const dialog = nodes.find((node) => node.role === 'alertdialog');
        assert.deepEqual([dialog?.name, dialog?.description, dialog?.modal], [box.caption, box.text, true]);
        assert.deepEqual(
            nodes.filter((node) => node.focused).map((node) => `${node.role}:${node.name}`), ['button:OK']);
      } else {
        const dialog = await page.$eval(
            'dialog[open]', (open) => ({
                              role: open.getAttribute('role'),
                              name: document.getElementById(open.getAttribute('aria-labelledby'))?.textContent,
                              description: document.getElementById(open.getAttribute('aria-describedby'))?.textContent,
                              focus: document.activeElement.textContent,
                            }));
        assert.deepEqual(dialog, { role: 'alertdialog', name: box.caption, description: box.text, focus: 'OK' });
      }
      await pressKey(page, 'Escape');
    } finally {
      await page.close();
    }
  });

  // axe-core's rules (WCAG A and AA and its best practices) over the page as a player meets it.
  const states = [
    {
      name: 'the board with the cursor shown',
      prepare: async (page) => {
        await pressKey(page, 'ArrowDown');
        await waitForCursor(page, [1, 1]);
      },
      rules: [
        'aria-required-children', 'aria-required-parent', 'aria-valid-attr-value', 'button-name', 'landmark-one-main'
      ]
    },
    {
      name: 'an error box open',
      prepare: async (page) => {
        await loadThroughChooser(page, writeGame(session.folder, 'reader-bad.zbd', '12x\r\n'));
        await waitForMessageBox(page);
      },
      rules: ['aria-dialog-name', 'button-name']
    },
    {
      name: 'the name dialog of a save open',
      prepare: async (page) => {
        await page.evaluate(() => {
          delete Window.prototype.showSaveFilePicker;
          delete window.showSaveFilePicker;
        });
        await (await component(page, 'Button1')).click();
        await page.waitForSelector('dialog[open] .zb-name');
      },
      rules: ['button-name', 'label']
    },
  ];
  for (const state of states) {
    it(`breaks no rule of axe-core with ${state.name}`, async () => {
      const page = await openWithGame();
      try {
        await state.prepare(page);
        await page.evaluate(axe.source);
        const violations = await page.evaluate(async () => {
          const results = await window.axe.run(document, { resultTypes: ['violations'] });
          return {
            found: results.violations.map((violation) => ({
                                            rule: violation.id,
                                            impact: violation.impact,
                                            nodes: violation.nodes.map((node) => node.target.join(' ')),
                                          })),
            passed: results.passes.map((rule) => rule.id),
          };
        });
        assert.deepEqual(violations.found, []);
        // The rules that speak of what is shown ran and found it right.
        for (const rule of state.rules) {
          assert.ok(violations.passed.includes(rule), `axe-core checked ${rule}`);
        }
      } finally {
        await page.close();
      }
    });
  }
});
