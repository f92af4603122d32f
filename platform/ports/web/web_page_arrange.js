// The page's arrangement of the window for small screens. Where the whole window scaled to fit
// would show its text or the board's cells below a readable size, the board (the paint box that
// shows a grid) is shown as large as the screen allows and the window's other controls around it
// at a readable size, in the rows of the window's design: in portrait above and below the board,
// in landscape in a column beside it.
//
// zellbildArrangementPlan decides all of it from what the program told the page of its controls
// (their place, font, parent, alignment, which label names which control, which paint box shows
// the grid) and the viewport alone: a function of that data, tested on its own. zellbildArrangement
// realises a plan as a style sheet of the page's own over the elements (a class of the html element,
// zb-compact for the program's window, the static rules in page.html.in and this sheet of
// positions), so the program's geometry is never changed and comes back whole when the screen is
// large enough again. The page's first frame (web_page_frame.js) is arranged by the same two.

// The plan for a window, or null where it shows as designed. `design` is what the page knows of
// the window:
//   controls: [{ name, kind ('label', 'button', 'memo', 'list', 'panel' or 'paintbox'), parent
//     (the name of the control it stands on, null on the client area), align ('none', 'left' or
//     'client'), box ({ left, top, width, height }, in the client area's design pixels), fontPx,
//     visible, namedBy (the name of the label that names it, or null), grid ({ columns, rows,
//     cellPx: the size of a cell } of the paint box that shows the board, or null) }], parents
//     before their children;
//   menuItems: the number of menu items shown; menuFontPx: their text's size;
//   lineHeight(fontPx): the distance of two lines of the page's face; memoPadding: the memo's
//     padding, top and bottom together.
// `view` is { width, height, fitScale }: the layout viewport and the scale at which the whole
// window would fit it. The plan gives the board's scale and box, the menu bar's box (or null) and
// for each control placed a box ({ left, top, width (none for a label, which sizes itself to its
// caption), height }), its fontPx and its lineHeightPx (null where the control centres its text).
function zellbildArrangementPlan(design, view) {
  'use strict';

  const MIN_TEXT_PX = 12;    // the smallest text the page shows on the screen
  const PHONE_TEXT_PX = 14;  // the window's smallest text on a phone
  const MIN_CELL_PX = 24;    // the smallest cell of the board a finger still hits
  const TARGET_PX = 40;      // the height of a button or the menu as a finger's target
  const GAP_PX = 8;
  const COLUMN_MAX_PX = 480;  // the controls' column on a wide screen; the rest is the board's
  const COLUMN_MIN_PX = 240;
  const MEMO_MIN_LINES = 3;
  const PLACED_KINDS = ['label', 'button', 'memo', 'list'];

  const byName = new Map(design.controls.map((control) => [control.name, control]));

  function shown(control) {
    for (let c = control; c; c = c.parent === null ? null : byName.get(c.parent)) {
      if (!c.visible) return false;
    }
    return true;
  }

  // The control and the ones it stands on, up to the client area.
  function withAncestors(control) {
    const chain = [];
    for (let c = control; c; c = c.parent === null ? null : byName.get(c.parent)) chain.push(c);
    return chain;
  }

  const board = design.controls.find((control) => control.grid && shown(control));
  const placed =
      design.controls.filter((control) => control !== board && PLACED_KINDS.includes(control.kind) && shown(control));
  const texts = placed.map((control) => control.fontPx);
  if (design.menuItems > 0) texts.push(design.menuFontPx);
  const smallestText = texts.length ? Math.min(...texts) : MIN_TEXT_PX;
  if (!board) return null;
  const textTooSmall = smallestText * view.fitScale < MIN_TEXT_PX;
  const cellsTooSmall = board.grid.cellPx > 0 && board.grid.cellPx * view.fitScale < MIN_CELL_PX;
  if (!textTooSmall && !cellsTooSmall) return null;

  const textScale = Math.max(1, PHONE_TEXT_PX / smallestText);

  // The controls around the board, in rows as the design has them: controls whose vertical
  // extents overlap share a row.
  function designRows() {
    const sorted = placed.slice().sort((a, b) => a.box.top - b.box.top || a.box.left - b.box.left);
    const rows = [];
    sorted.forEach((control) => {
      const row = rows[rows.length - 1];
      if (row && control.box.top < row.bottom) {
        row.controls.push(control);
        row.bottom = Math.max(row.bottom, control.box.top + control.box.height);
      } else {
        rows.push({ controls: [control], bottom: control.box.top + control.box.height });
      }
    });
    rows.forEach((row) => {
      row.memo = row.controls.some((c) => c.kind === 'memo');
      row.labels = row.controls.every((c) => c.kind === 'label');
      const tallest = Math.max(...row.controls.map((c) => c.box.height));
      const text = Math.max(...row.controls.map((c) => c.fontPx));
      row.lineHeight = Math.ceil(text * textScale * 1.25);
      row.height = row.labels ? Math.max(Math.ceil(tallest * textScale), row.lineHeight) : TARGET_PX;
    });
    return rows;
  }

  // Places the rows from the top of the column: x scales the design's span of the controls to the
  // column, y stacks the rows; the row with the memo takes memoHeight.
  function placeRows(rows, span, columnLeft, columnWidth, top, memoHeight, boxes) {
    const scale = columnWidth / span.width;
    let y = top;
    rows.forEach((row) => {
      const height = row.memo ? memoHeight : row.height;
      row.controls.forEach((control) => {
        const fontPx = Math.round(control.fontPx * textScale);
        const box = { left: Math.round(columnLeft + (control.box.left - span.left) * scale), top: Math.round(y) };
        let lineHeightPx = null;  // a button centres its caption itself
        if (control.kind === 'label') {
          lineHeightPx = row.height;
          box.height = row.height;  // a label keeps sizing itself to its caption
        } else {
          box.width = Math.round(control.box.width * scale);
          box.height = height;
          if (row.memo) {
            // Whole lines of the rules text, the rest of the row left empty below them.
            lineHeightPx = design.lineHeight(fontPx);
            const lines = Math.max(1, Math.floor((height - design.memoPadding) / lineHeightPx));
            box.height = design.memoPadding + lineHeightPx * lines;
          }
        }
        boxes[control.name] = { box: box, fontPx: fontPx, lineHeightPx: lineHeightPx };
      });
      y += height + GAP_PX;
    });
  }

  function rowsHeight(rows) { return rows.reduce((sum, row) => sum + (row.memo ? 0 : row.height) + GAP_PX, 0); }

  function memoMinimum(rows) {
    const memo = rows.find((row) => row.memo);
    return memo ? memo.lineHeight * MEMO_MIN_LINES : 0;
  }

  // Whether the controls' column stands right of the board in the design: the side their part of
  // the window (the container holding them next to the board's) is aligned to, or the board's
  // part's; where neither is aligned to a side, the side the controls stand on.
  function columnOnTheRight(rows, span) {
    if (rows.length) {
      const boardChain = withAncestors(board);
      const controlChain = withAncestors(rows[0].controls[0]);
      const common = controlChain.find((c) => boardChain.includes(c));
      const below = (chain) => chain[(common ? chain.indexOf(common) : chain.length) - 1];
      const controlsPart = below(controlChain), boardPart = below(boardChain);
      if (controlsPart && controlsPart !== boardPart && controlsPart.align === 'left') return false;
      if (boardPart && boardPart !== controlsPart && boardPart.align === 'left') return true;
    }
    return span.left > board.box.left;
  }

  const rows = designRows();
  const span = { left: Infinity, right: 0 };
  rows.forEach((row) => row.controls.forEach((c) => {
    span.left = Math.min(span.left, c.box.left);
    span.right = Math.max(span.right, c.box.left + Math.max(c.box.width, 1));
  }));
  if (!rows.length) span.left = 0;
  span.width = Math.max(span.right - span.left, 1);
  const menuHeight = design.menuItems > 0 ? TARGET_PX : 0;
  const menuSpace = menuHeight ? menuHeight + GAP_PX : 0;
  const boxes = {};
  let scale, boardLeft, boardTop, columnLeft, columnWidth;

  if (view.height >= view.width) {
    // Portrait: the board across the width; the rows before the memo above it, the memo with its
    // heading (the row of the label that names it, right above it) and what follows below.
    const memoAt = rows.findIndex((row) => row.memo);
    let split = memoAt < 0 ? rows.length : memoAt;
    if (memoAt > 0) {
      const memo = rows[memoAt].controls.find((c) => c.kind === 'memo');
      if (memo.namedBy !== null && rows[memoAt - 1].controls.some((c) => c.name === memo.namedBy)) split = memoAt - 1;
    }
    const above = rows.slice(0, split), below = rows.slice(split);
    columnWidth = Math.min(view.width - 2 * GAP_PX, COLUMN_MAX_PX);
    columnLeft = Math.round((view.width - columnWidth) / 2);
    const aboveHeight = menuSpace + rowsHeight(above);
    const belowHeight = rowsHeight(below) + memoMinimum(below);
    scale = Math.min(
        view.width / board.box.width, (view.height - 2 * GAP_PX - aboveHeight - belowHeight) / board.box.height);
    boardLeft = Math.round((view.width - board.box.width * scale) / 2);
    boardTop = GAP_PX + aboveHeight;
    placeRows(above, span, columnLeft, columnWidth, GAP_PX + menuSpace, 0, boxes);
    const lowerTop = boardTop + Math.round(board.box.height * scale) + GAP_PX;
    const memoHeight = Math.max(view.height - lowerTop - rowsHeight(below), memoMinimum(below));
    placeRows(below, span, columnLeft, columnWidth, lowerTop, memoHeight, boxes);
  } else {
    // Landscape: the board as high as the screen, on its side of the design; the rows in a column
    // beside it, the memo taking what the others leave.
    scale = Math.min(view.height / board.box.height, (view.width - COLUMN_MIN_PX) / board.box.width);
    const area = view.width - Math.round(board.box.width * scale);
    const onTheRight = columnOnTheRight(rows, span);
    columnWidth = Math.min(area - 2 * GAP_PX, COLUMN_MAX_PX);
    columnLeft = (onTheRight ? view.width - area : 0) + Math.round((area - columnWidth) / 2);
    boardLeft = onTheRight ? 0 : area;
    boardTop = Math.round((view.height - board.box.height * scale) / 2);
    const top = GAP_PX + menuSpace;
    placeRows(
        rows, span, columnLeft, columnWidth, top, Math.max(view.height - top - rowsHeight(rows), memoMinimum(rows)),
        boxes);
  }
  return {
    scale: scale,
    board: {
      name: board.name,
      box: { left: boardLeft, top: boardTop, width: board.box.width * scale, height: board.box.height * scale }
    },
    menuBar: menuHeight ? { left: columnLeft, top: GAP_PX, width: columnWidth, height: menuHeight } : null,
    controls: boxes
  };
}

// Realises the plans on the page: made by web_page.js for the program's window, which hands it the
// window's data for each arrangement, and by web_page_frame.js for the page's first frame, the
// same window as plain elements of other names. `marks` name them (the program's by default):
// compact, the html element's class while arranged; window and menuBar, the classes of the window
// and its menu bar; name, the attribute that carries a control's name; sheet, the id of the style
// sheet of positions.
function zellbildArrangement(marks) {
  'use strict';

  const names = Object.assign(
      { compact: 'zb-compact', window: 'zb-window', menuBar: 'zb-menubar', name: 'data-name', sheet: 'zb-arrangement' },
      marks);
  let sheet = null;

  function selector(name) {
    return '.' + names.compact + ' .' + names.window + ' [' + names.name + '="' +
        (window.CSS && CSS.escape ? CSS.escape(name) : name) + '"]';
  }

  function rule(name, box, extra) {
    let text = selector(name) + '{left:' + box.left + 'px!important;top:' + box.top + 'px!important;';
    // A label sizes itself to its caption in the arrangement's font.
    text += box.width === undefined ? 'width:auto!important;' : 'width:' + box.width + 'px!important;';
    text += 'height:' + box.height + 'px!important;';
    return text + (extra || '') + '}';
  }

  // Arranges the window where its plan says so (zellbildArrangementPlan), otherwise takes the
  // arrangement away. Returns the board's scale when arranged, 0 when the window shows as designed.
  function arrange(design, view) {
    const plan = zellbildArrangementPlan(design, view);
    document.documentElement.classList.toggle(names.compact, plan !== null);
    if (!sheet) {
      sheet = document.createElement('style');
      sheet.id = names.sheet;
      document.head.appendChild(sheet);
    }
    if (plan === null) {
      sheet.textContent = '';
      return 0;
    }
    const rules = Object.keys(plan.controls).map((name) => {
      const placed = plan.controls[name];
      let font = 'font-size:' + placed.fontPx + 'px!important;';
      if (placed.lineHeightPx !== null) font += 'line-height:' + placed.lineHeightPx + 'px!important;';
      return rule(name, placed.box, font);
    });
    if (plan.menuBar) {
      const bar = plan.menuBar;
      rules.push(
          '.' + names.compact + ' .' + names.menuBar + '{left:' + bar.left + 'px;top:' + bar.top +
          'px;width:' + bar.width + 'px;height:' + bar.height + 'px}');
    }
    rules.push(rule(plan.board.name, plan.board.box));
    sheet.textContent = rules.join('\n');
    return plan.scale;
  }

  function dismantle() {
    document.documentElement.classList.remove(names.compact);
    if (sheet) sheet.textContent = '';
  }

  // Places a window of width x height design pixels (its menu bar included) in the layout
  // viewport: arranged where its plan says so, otherwise whole, centred, and scaled down as one
  // picture where the viewport is smaller (pointer positions are mapped back through the
  // elements' boxes). `design` is the window's data as for arrange. Returns the scale its paint
  // boxes show at: the board's when arranged, otherwise the window's.
  function place(root, width, height, design) {
    // The layout viewport: a phone's browser widens window.innerWidth to whatever overflows it.
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = document.documentElement.clientHeight;
    const scale = Math.min(1, viewWidth / width, viewHeight / height);
    const boardScale = arrange(design, { width: viewWidth, height: viewHeight, fitScale: scale });
    if (boardScale > 0) {
      root.style.transform = '';
      return boardScale;
    }
    root.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    root.style.left = Math.max(0, Math.floor((viewWidth - width * scale) / 2)) + 'px';
    root.style.top = Math.max(0, Math.floor((viewHeight - height * scale) / 2)) + 'px';
    return scale;
  }

  return { arrange: arrange, place: place, dismantle: dismantle };
}
