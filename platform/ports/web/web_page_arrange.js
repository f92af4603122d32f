// The page's arrangement of the window for small screens. Where the whole window scaled to fit
// would show the panel's text below 12 CSS pixels, the board (the paint box) is shown as large as
// the screen allows and the window's other controls around it at a readable size, in the rows of
// the window's design: in portrait above and below the board, in landscape in a column beside it.
// The port places every element where the program's forms put it (each element's own style,
// written by web_page.js for the C++ side alone); the arrangement is a style sheet of the page's
// own over those (the html element's class zb-compact, the static rules in page.html.in and this
// sheet of positions), so the program's geometry is never changed and comes back whole when the
// screen is large enough again. Made by web_page.js, which hands it lineHeight (the distance of
// two lines of the shipped face at a font height).
function zellbildArrangement(lineHeight) {
  'use strict';

  var MIN_TEXT_PX = 12;    // the smallest text the page shows on the screen
  var TEXT_SCALE = 7 / 6;  // the design's 12 px text at 14 px on a phone
  var TARGET_PX = 40;      // the height of a button or the menu as a finger's target
  var GAP_PX = 8;
  var COLUMN_MAX_PX = 480;  // the controls' column on a wide screen; the rest is the board's
  var COLUMN_MIN_PX = 240;
  var MEMO_MIN_LINES = 3;
  var CONTROL_CLASSES = ['zb-label', 'zb-button', 'zb-memo', 'zb-list'];

  var sheet = null;

  function shown(element, root) {
    for (var e = element; e && e !== root; e = e.parentElement) {
      if (e.style.display === 'none') return false;
    }
    return true;
  }

  // An element's box in the client area as the program placed it: the sum of the offsets of its
  // parents, read from their own style.
  function designBox(element, client) {
    var left = 0, top = 0;
    for (var e = element; e && e !== client; e = e.parentElement) {
      left += parseFloat(e.style.left) || 0;
      top += parseFloat(e.style.top) || 0;
    }
    return {
      left: left,
      top: top,
      width: parseFloat(element.style.width) || 0,
      height: parseFloat(element.style.height) || 0
    };
  }

  function fontPx(element) { return parseFloat(element.style.fontSize) || MIN_TEXT_PX; }

  // Whether a row holds the label that names the memo of memoRow (the memo's aria-labelledby,
  // which the program set).
  function namesMemo(row, memoRow) {
    var memo = memoRow.controls.filter(function(c) { return c.element.classList.contains('zb-memo'); })[0];
    var label = memo.element.getAttribute('aria-labelledby');
    return !!label && row.controls.some(function(c) { return c.element.id === label; });
  }

  // The controls around the board, in rows as the design has them: controls whose vertical
  // extents overlap share a row.
  function designRows(client, board) {
    var controls = [];
    client.querySelectorAll('.' + CONTROL_CLASSES.join(', .')).forEach(function(element) {
      if (element !== board && shown(element, client)) {
        controls.push({ element: element, box: designBox(element, client) });
      }
    });
    controls.sort(function(a, b) { return a.box.top - b.box.top || a.box.left - b.box.left; });
    var rows = [];
    controls.forEach(function(control) {
      var row = rows[rows.length - 1];
      if (row && control.box.top < row.bottom) {
        row.controls.push(control);
        row.bottom = Math.max(row.bottom, control.box.top + control.box.height);
      } else {
        rows.push({ controls: [control], bottom: control.box.top + control.box.height });
      }
    });
    rows.forEach(function(row) {
      row.memo = row.controls.some(function(c) { return c.element.classList.contains('zb-memo'); });
      row.labels = row.controls.every(function(c) { return c.element.classList.contains('zb-label'); });
      var tallest = 0, text = 0;
      row.controls.forEach(function(c) {
        tallest = Math.max(tallest, c.box.height);
        text = Math.max(text, fontPx(c.element));
      });
      row.lineHeight = Math.ceil(text * TEXT_SCALE * 1.25);
      row.height = row.labels ? Math.max(Math.ceil(tallest * TEXT_SCALE), row.lineHeight) : TARGET_PX;
    });
    return rows;
  }

  // The smallest text of the window's controls and menu, in design pixels.
  function smallestText(page) {
    var smallest = Infinity;
    page.window.querySelectorAll('.' + CONTROL_CLASSES.join(', .') + ', .zb-menu-item').forEach(function(element) {
      if (shown(element, page.window)) smallest = Math.min(smallest, fontPx(element));
    });
    return smallest === Infinity ? MIN_TEXT_PX : smallest;
  }

  function rule(element, box, extra) {
    var name = window.CSS && CSS.escape ? CSS.escape(element.dataset.name) : element.dataset.name;
    var text = '.zb-compact .zb-window [data-name="' + name + '"]{left:' + box.left + 'px!important;top:' + box.top +
        'px!important;';
    if (box.width !== undefined) text += 'width:' + box.width + 'px!important;';
    if (box.height !== undefined) text += 'height:' + box.height + 'px!important;';
    return text + (extra || '') + '}';
  }

  // Places the rows from the top of the column: x scales the design's panel span to the column,
  // y stacks the rows; the row with the memo takes memoHeight. Returns the rules and the bottom.
  function placeRows(rows, span, columnLeft, columnWidth, top, memoHeight) {
    var rules = [];
    var scale = columnWidth / span.width;
    var y = top;
    rows.forEach(function(row) {
      var height = row.memo ? memoHeight : row.height;
      row.controls.forEach(function(control) {
        var element = control.element;
        var box = { left: Math.round(columnLeft + (control.box.left - span.left) * scale), top: Math.round(y) };
        var size = Math.round(fontPx(element) * TEXT_SCALE);
        var font = 'font-size:' + size + 'px!important;';
        if (element.classList.contains('zb-label')) {
          // A label keeps sizing itself to its caption.
          box.height = row.height;
          font += 'line-height:' + row.height + 'px!important;';
        } else {
          box.width = Math.round(control.box.width * scale);
          box.height = height;
          if (row.memo) {
            // Whole lines of the rules text, the rest of the row left empty below them.
            var line = lineHeight(size);
            var style = getComputedStyle(element);
            var padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
            box.height = padding + line * Math.max(1, Math.floor((height - padding) / line));
            font += 'line-height:' + line + 'px!important;';
          }
        }
        rules.push(rule(element, box, font));
      });
      y += height + GAP_PX;
    });
    return { rules: rules, bottom: y };
  }

  function rowsHeight(rows) {
    return rows.reduce(function(sum, row) { return sum + (row.memo ? 0 : row.height) + GAP_PX; }, 0);
  }

  function memoMinimum(rows) {
    var memo = rows.filter(function(row) { return row.memo; })[0];
    return memo ? memo.lineHeight * MEMO_MIN_LINES : 0;
  }

  // The arrangement for the screen: the board's box and scale, and the rules for every control.
  function plan(page, board, viewWidth, viewHeight) {
    var rows = designRows(page.client, board);
    var span = { left: Infinity, right: 0 };
    rows.forEach(function(row) {
      row.controls.forEach(function(c) {
        span.left = Math.min(span.left, c.box.left);
        span.right = Math.max(span.right, c.box.left + Math.max(c.box.width, 1));
      });
    });
    span.width = Math.max(span.right - span.left, 1);
    var boardWidth = parseFloat(board.style.width) || board.width;
    var boardHeight = parseFloat(board.style.height) || board.height;
    var menu = { element: page.menuBar, height: page.menuBar.children.length ? TARGET_PX : 0 };
    var portrait = viewHeight >= viewWidth;
    var rules = [];
    var scale, boardLeft, boardTop, columnLeft, columnWidth, top;

    if (portrait) {
      // The board across the width; the rows before the memo above it, the memo with its heading
      // (the row right above it holding the label that names it) and what follows below.
      var memoAt = rows.findIndex(function(row) { return row.memo; });
      var split = memoAt < 0                                      ? rows.length :
          memoAt > 0 && namesMemo(rows[memoAt - 1], rows[memoAt]) ? memoAt - 1 :
                                                                    memoAt;
      var above = rows.slice(0, split), below = rows.slice(split);
      columnWidth = Math.min(viewWidth - 2 * GAP_PX, COLUMN_MAX_PX);
      columnLeft = Math.round((viewWidth - columnWidth) / 2);
      var aboveHeight = menu.height + (menu.height ? GAP_PX : 0) + rowsHeight(above);
      var belowHeight = rowsHeight(below) + memoMinimum(below);
      scale = Math.min(viewWidth / boardWidth, (viewHeight - 2 * GAP_PX - aboveHeight - belowHeight) / boardHeight);
      boardLeft = Math.round((viewWidth - boardWidth * scale) / 2);
      boardTop = GAP_PX + aboveHeight;
      top = GAP_PX + (menu.height ? menu.height + GAP_PX : 0);
      var upper = placeRows(above, span, columnLeft, columnWidth, top, 0);
      var lowerTop = boardTop + Math.round(boardHeight * scale) + GAP_PX;
      var memoHeight = Math.max(viewHeight - lowerTop - rowsHeight(below), memoMinimum(below));
      var lower = placeRows(below, span, columnLeft, columnWidth, lowerTop, memoHeight);
      rules = upper.rules.concat(lower.rules);
    } else {
      // The board as high as the screen, at the side the design has it; the rows in a column
      // beside it, the memo taking what the others leave.
      scale = Math.min(viewHeight / boardHeight, (viewWidth - COLUMN_MIN_PX) / boardWidth);
      var area = viewWidth - Math.round(boardWidth * scale);
      var boardRight = designBox(board, page.client).left > span.left;
      columnWidth = Math.min(area - 2 * GAP_PX, COLUMN_MAX_PX);
      columnLeft = (boardRight ? 0 : viewWidth - area) + Math.round((area - columnWidth) / 2);
      boardLeft = boardRight ? area : 0;
      boardTop = Math.round((viewHeight - boardHeight * scale) / 2);
      top = GAP_PX + (menu.height ? menu.height + GAP_PX : 0);
      var column = placeRows(
          rows, span, columnLeft, columnWidth, top, Math.max(viewHeight - top - rowsHeight(rows), memoMinimum(rows)));
      rules = column.rules;
    }
    if (menu.height) {
      rules.push(
          '.zb-compact .zb-menubar{left:' + columnLeft + 'px;top:' + GAP_PX + 'px;width:' + columnWidth +
          'px;height:' + menu.height + 'px}');
    }
    rules.push(rule(board, { left: boardLeft, top: boardTop, width: boardWidth * scale, height: boardHeight * scale }));
    return { scale: scale, rules: rules };
  }

  // Arranges the window for a layout viewport of the given size, where the window scaled by
  // fitScale would show text below the smallest readable size; otherwise takes the arrangement
  // away. Returns the board's scale when arranged, 0 when the window shows as designed.
  // (The board's 50-pixel cells would only fall below 24 pixels at a scale under 0.48, long after
  // the text has.)
  function arrange(page, board, viewWidth, viewHeight, fitScale) {
    var compact = !!board && smallestText(page) * fitScale < MIN_TEXT_PX;
    document.documentElement.classList.toggle('zb-compact', compact);
    if (!sheet) {
      sheet = document.createElement('style');
      sheet.id = 'zb-arrangement';
      document.head.appendChild(sheet);
    }
    if (!compact) {
      sheet.textContent = '';
      return 0;
    }
    var arranged = plan(page, board, viewWidth, viewHeight);
    sheet.textContent = arranged.rules.join('\n');
    return arranged.scale;
  }

  function dismantle() {
    document.documentElement.classList.remove('zb-compact');
    if (sheet) sheet.textContent = '';
  }

  function active() { return document.documentElement.classList.contains('zb-compact'); }

  return { arrange: arrange, dismantle: dismantle, active: active };
}
