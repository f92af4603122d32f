// The board for the keyboard and for screen readers: beside the canvas, which stays the picture,
// an ARIA grid that mirrors it (column and row headers for the clues, a cell for each board cell,
// the board cursor as its active descendant) and takes the keyboard focus while the cursor is
// shown; a polite live region says the new state of a pressed cell. Made by web_page.js.
function zellbildBoardGrid() {
  'use strict';

  // Out of sight but in the accessibility tree: the canvas shows the board and its cursor.
  var HIDDEN = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
      'clip-path:inset(50%);white-space:nowrap;outline:none;';

  var grids = new Map();  // paint box number -> its grid

  function element(tag, role, text) {
    var made = document.createElement(tag);
    if (role) made.setAttribute('role', role);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // The grid of a paint box with `columns` x `rows` cells, placed after its canvas.
  function createGrid(id, canvas, name, columns, rows) {
    var grid = element('div', 'grid');
    grid.id = 'zb-grid-' + id;
    grid.className = 'zb-grid';
    grid.style.cssText = HIDDEN;
    grid.tabIndex = -1;
    grid.setAttribute('aria-label', name);
    grid.setAttribute('aria-rowcount', String(rows + 1));
    grid.setAttribute('aria-colcount', String(columns + 1));
    // The keyboard's right click must not open the browser's menu over the board.
    grid.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    var columnHeaders = [], rowHeaders = [], cells = [];
    var headerRow = element('div', 'row');
    headerRow.setAttribute('aria-rowindex', '1');
    // The corner above the row headers: without it a browser counting the cells of each row
    // would put every column's header over the column left of it.
    var corner = element('div', 'gridcell', '');
    corner.setAttribute('aria-colindex', '1');
    headerRow.appendChild(corner);
    for (var c = 1; c <= columns; ++c) {
      var columnHeader = element('div', 'columnheader', '');
      columnHeader.setAttribute('aria-colindex', String(c + 1));
      headerRow.appendChild(columnHeader);
      columnHeaders.push(columnHeader);
    }
    grid.appendChild(headerRow);
    for (var r = 1; r <= rows; ++r) {
      var row = element('div', 'row');
      row.setAttribute('aria-rowindex', String(r + 1));
      var rowHeader = element('div', 'rowheader', '');
      rowHeader.setAttribute('aria-colindex', '1');
      row.appendChild(rowHeader);
      rowHeaders.push(rowHeader);
      for (c = 1; c <= columns; ++c) {
        var cell = element('div', 'gridcell', '');
        cell.id = 'zb-cell-' + id + '-' + c + '-' + r;
        cell.setAttribute('aria-colindex', String(c + 1));
        row.appendChild(cell);
        cells.push(cell);
      }
      grid.appendChild(row);
    }
    var live = element('div', 'status');
    live.className = 'zb-grid-news';
    live.style.cssText = HIDDEN;
    live.setAttribute('aria-live', 'polite');
    // The grid tells a screen reader what the canvas shows.
    canvas.setAttribute('aria-hidden', 'true');
    canvas.insertAdjacentElement('afterend', grid);
    grid.insertAdjacentElement('afterend', live);
    grids.set(id, {
      grid: grid,
      live: live,
      columns: columns,
      rows: rows,
      cells: cells,
      columnHeaders: columnHeaders,
      rowHeaders: rowHeaders,
    });
  }

  function gridElement(id) {
    var found = grids.get(id);
    return found ? found.grid : null;
  }

  // The paint box whose grid an element is, or -1.
  function paintBoxOf(candidate) {
    var id = -1;
    grids.forEach(function(found, paintBox) {
      if (found.grid === candidate) id = paintBox;
    });
    return id;
  }

  function setText(target, text) {
    if (target.textContent !== text) target.textContent = text;
  }

  // The texts the program gives after each paint: the cells row by row, then the column headers,
  // then the row headers, one a line; the cursor's cell (0 for none) and the pressed cell whose
  // new state is to be said (0 for none), each as column and row.
  function describeGrid(id, texts, cursorColumn, cursorRow, pressedColumn, pressedRow) {
    var found = grids.get(id);
    if (!found) return;
    var lines = texts.split('\n');
    var at = 0;
    found.cells.forEach(function(cell) { setText(cell, lines[at++] || ''); });
    found.columnHeaders.forEach(function(header) { setText(header, lines[at++] || ''); });
    found.rowHeaders.forEach(function(header) { setText(header, lines[at++] || ''); });
    var cellAt = function(column, row) { return found.cells[(row - 1) * found.columns + (column - 1)]; };
    if (cursorColumn > 0 && cursorRow > 0) {
      found.grid.setAttribute('aria-activedescendant', cellAt(cursorColumn, cursorRow).id);
    } else {
      found.grid.removeAttribute('aria-activedescendant');
    }
    if (pressedColumn > 0 && pressedRow > 0) {
      var news = cellAt(pressedColumn, pressedRow).textContent;
      // The same words again are a change too: a no-break space, which is not read, tells them
      // apart.
      found.live.textContent = found.live.textContent === news ? news + '\u00a0' : news;
    }
  }

  function forgetGrids() { grids.clear(); }

  return {
    createGrid: createGrid,
    gridElement: gridElement,
    paintBoxOf: paintBoxOf,
    describeGrid: describeGrid,
    forgetGrids: forgetGrids,
  };
}
