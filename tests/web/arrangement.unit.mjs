// Tests of the small-screen arrangement's plan (zellbildArrangementPlan), on its own in Node: a
// function of what the program told the page of its window and of the viewport.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';
import vm from 'node:vm';

const source = readFileSync(new URL('../../platform/ports/web/web_page_arrange.js', import.meta.url), 'utf8');
const context = vm.createContext({});
vm.runInContext(source, context);
const plan = context.zellbildArrangementPlan;

function control(name, kind, parent, align, box, more = {}) {
  const [left, top, width, height] = box;
  return {
    name,
    kind,
    parent,
    align,
    box: { left, top, width, height },
    fontPx: 12,
    visible: true,
    namedBy: null,
    grid: null,
    ...more
  };
}

// The main window as the program describes it: the controls' panel along the left edge, the
// board's panel filling the rest; boxes in the client area.
function mainWindow() {
  return {
    controls: [
      control('f_rotor', 'panel', null, 'client', [0, 0, 1008, 709]),
      control('P2', 'panel', 'f_rotor', 'left', [0, 0, 225, 709]),
      control('L39', 'label', 'P2', 'none', [18, 64, 8, 14]), control('D8', 'button', 'P2', 'none', [16, 24, 185, 25]),
      control('p7M6', 'memo', 'P2', 'none', [12, 152, 201, 369], { namedBy: 'L1' }),
      control('P7', 'panel', 'f_rotor', 'client', [225, 0, 783, 709]),
      control('Pb1', 'paintbox', 'P7', 'client', [225, 0, 783, 709], { grid: { columns: 10, rows: 10, cellPx: 50 } }),
      control('L1', 'label', 'P2', 'none', [16, 128, 48, 14]), control('L2', 'label', 'P2', 'none', [136, 64, 64, 14]),
      control('hidden', 'list', 'P2', 'none', [0, 600, 100, 100], { visible: false })
    ],
    menuItems: 3,
    menuFontPx: 12,
    lineHeight: (fontPx) => Math.round(fontPx * 1.1641),
    memoPadding: 2
  };
}

function view(width, height) { return { width, height, fitScale: Math.min(1, width / 1008, height / 729) }; }

function inside(box, viewport) {
  return box.left >= 0 && box.top >= 0 && box.left + (box.width || 0) <= viewport.width + 0.5 &&
      box.top + box.height <= viewport.height + 0.5;
}

test('the window shows as designed where its text and cells stay readable', () => {
  for (const [width, height] of [[1280, 800], [1024, 768], [1008, 729]]) {
    assert.equal(plan(mainWindow(), view(width, height)), null, `${width} x ${height}`);
  }
});

test('a phone held upright: the rows before the memo above the board, the memo with its heading below', () => {
  const viewport = view(390, 844);
  const arranged = plan(mainWindow(), viewport);
  assert.ok(arranged);
  const box = (name) => arranged.controls[name].box;
  assert.ok(arranged.board.box.width <= 390 && arranged.board.box.left >= 0);
  assert.ok(box('D8').top < box('L39').top, 'the button row comes first');
  assert.equal(box('L39').top, box('L2').top, 'the score and the clock share their row');
  assert.ok(box('L2').top + box('L2').height <= arranged.board.box.top, 'both rows above the board');
  const boardBottom = arranged.board.box.top + arranged.board.box.height;
  assert.ok(boardBottom <= box('L1').top, 'the heading below the board');
  assert.ok(box('L1').top < box('p7M6').top, 'the heading right above the memo it names');
  for (const name of Object.keys(arranged.controls)) assert.ok(inside(box(name), viewport), name);
  assert.ok(!('hidden' in arranged.controls), 'a hidden control is not placed');
  // Whole lines of the memo's text, at the phone's text size.
  const memo = arranged.controls.p7M6;
  assert.equal(memo.fontPx, 14);
  assert.equal((memo.box.height - 2) % memo.lineHeightPx, 0);
  assert.equal(box('L1').width, undefined, 'a label sizes itself to its caption');
  assert.equal(arranged.controls.D8.box.height, 40, 'a button is a finger\'s target');
  // The menu as a row of finger targets at the top, across the column.
  assert.equal(arranged.menuBar.top, 8);
  assert.equal(arranged.menuBar.height, 40);
  assert.ok(box('D8').top >= arranged.menuBar.top + arranged.menuBar.height);
  assert.ok(inside(arranged.menuBar, viewport));
});

test('a memo no label names keeps the rows above it above the board', () => {
  const design = mainWindow();
  design.controls.find((c) => c.name === 'p7M6').namedBy = null;
  const arranged = plan(design, view(390, 844));
  const boardTop = arranged.board.box.top;
  assert.ok(arranged.controls.L1.box.top < boardTop);
  assert.ok(arranged.controls.p7M6.box.top > boardTop);
});

test('in landscape the column stands on the side its panel is aligned to', () => {
  const cases = [
    { what: 'controls aligned left', flip: false, columnLeftOfBoard: true },
    { what: 'the board\'s panel aligned left, the controls filling the rest', flip: true, columnLeftOfBoard: false },
  ];
  for (const { what, flip, columnLeftOfBoard } of cases) {
    const design = mainWindow();
    if (flip) {
      design.controls.find((c) => c.name === 'P2').align = 'client';
      design.controls.find((c) => c.name === 'P7').align = 'left';
    }
    const viewport = view(844, 390);
    const arranged = plan(design, viewport);
    assert.ok(arranged, what);
    const board = arranged.board.box;
    assert.ok(board.height <= 390 + 0.5, what);
    for (const [name, placed] of Object.entries(arranged.controls)) {
      const left = placed.box.left;
      assert.ok(inside(placed.box, viewport), `${what}: ${name} on the screen`);
      if (columnLeftOfBoard) {
        assert.ok(left < board.left, `${what}: ${name} left of the board`);
      } else {
        assert.ok(left >= board.left + board.width - 0.5, `${what}: ${name} right of the board`);
      }
    }
  }
});

test('the decision follows the window\'s own text and cells, not fixed sizes', () => {
  const withSizes = (fontPx, cellPx) => {
    const design = mainWindow();
    design.controls.forEach((c) => {
      c.fontPx = fontPx;
    });
    design.menuFontPx = fontPx;
    design.controls.find((c) => c.grid).grid.cellPx = cellPx;
    return design;
  };
  const desktop = { width: 1280, height: 800, fitScale: 1 };
  const cases = [
    { what: 'readable text, cells too small for a finger', design: withSizes(12, 20), viewport: desktop, textPx: 14 },
    { what: 'large text stays large', design: withSizes(16, 20), viewport: desktop, textPx: 16 },
    { what: 'small text grows to the phone size', design: withSizes(10, 50), viewport: desktop, textPx: 14 },
    {
      what: 'large cells and text at a small scale',
      design: withSizes(24, 100),
      viewport: {...desktop, fitScale: 0.6 },
      textPx: null
    },
  ];
  for (const { what, design, viewport, textPx } of cases) {
    const arranged = plan(design, viewport);
    if (textPx === null) {
      assert.equal(arranged, null, what);
    } else {
      assert.ok(arranged, what);
      assert.equal(arranged.controls.D8.fontPx, textPx, what);
    }
  }
});

test('a window without a board, or with its board hidden, is never arranged', () => {
  const design = mainWindow();
  design.controls.find((c) => c.name === 'P7').visible = false;
  assert.equal(plan(design, view(390, 844)), null);
  const noGrid = mainWindow();
  noGrid.controls.find((c) => c.grid).grid = null;
  assert.equal(plan(noGrid, view(390, 844)), null);
});
