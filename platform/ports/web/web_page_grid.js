// The board for the keyboard and for screen readers: beside the canvas, which stays the picture,
// an ARIA grid that mirrors it (column and row headers for the clues, a cell for each board cell,
// the board cursor as its active descendant) and takes the keyboard focus while the cursor is
// shown; a polite live region says the new state of a pressed cell. Made by web_page.js.
function zellbildBoardGrid() {
  'use strict';

  // Out of sight but in the accessibility tree: the canvas shows the board and its cursor.
  const HIDDEN = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
      'clip-path:inset(50%);white-space:nowrap;outline:none;';

  const grids = new Map();  // paint box number -> its grid

  function element(tag, role, text) {
    const made = document.createElement(tag);
    if (role) made.setAttribute('role', role);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // The grid of a paint box with `columns` x `rows` cells, placed after its canvas.
  function createGrid(id, canvas, name, columns, rows) {
    const grid = element('div', 'grid');
    grid.id = 'zb-grid-' + id;
    grid.className = 'zb-grid';
    grid.style.cssText = HIDDEN;
    grid.tabIndex = -1;
    grid.setAttribute('aria-label', name);
    grid.setAttribute('aria-rowcount', String(rows + 1));
    grid.setAttribute('aria-colcount', String(columns + 1));
    // The keyboard's right click must not open the browser's menu over the board.
    grid.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    const columnHeaders = [], rowHeaders = [], cells = [];
    const headerRow = element('div', 'row');
    headerRow.setAttribute('aria-rowindex', '1');
    // The corner above the row headers: without it a browser counting the cells of each row
    // would put every column's header over the column left of it.
    const corner = element('div', 'gridcell', '');
    corner.setAttribute('aria-colindex', '1');
    headerRow.appendChild(corner);
    for (let c = 1; c <= columns; ++c) {
      const columnHeader = element('div', 'columnheader', '');
      columnHeader.setAttribute('aria-colindex', String(c + 1));
      headerRow.appendChild(columnHeader);
      columnHeaders.push(columnHeader);
    }
    grid.appendChild(headerRow);
    for (let r = 1; r <= rows; ++r) {
      const row = element('div', 'row');
      row.setAttribute('aria-rowindex', String(r + 1));
      const rowHeader = element('div', 'rowheader', '');
      rowHeader.setAttribute('aria-colindex', '1');
      row.appendChild(rowHeader);
      rowHeaders.push(rowHeader);
      for (let c = 1; c <= columns; ++c) {
        const cell = element('div', 'gridcell', '');
        cell.id = 'zb-cell-' + id + '-' + c + '-' + r;
        cell.setAttribute('aria-colindex', String(c + 1));
        row.appendChild(cell);
        cells.push(cell);
      }
      grid.appendChild(row);
    }
    const live = element('div', 'status');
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
    const found = grids.get(id);
    return found ? found.grid : null;
  }

  // The paint box whose grid an element is, or -1.
  function paintBoxOf(candidate) {
    let id = -1;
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
  // What changed of a grid: `changes` holds a line "c<cell number>\t<name>" for each renamed cell
  // and "h<number>\t<header>" for each header (the columns' first, then the rows'), the cursor's
  // cell (0 for none) and the cell a press went to (0 for none).
  function describeGrid(id, changes, cursorColumn, cursorRow, pressedColumn, pressedRow) {
    const found = grids.get(id);
    if (!found) return;
    const headers = found.columnHeaders.concat(found.rowHeaders);
    changes.split('\n').forEach(function(line) {
      const tab = line.indexOf('\t');
      if (tab < 2) return;
      const number = Number(line.slice(1, tab));
      const target = line[0] === 'c' ? found.cells[number] : line[0] === 'h' ? headers[number] : undefined;
      if (target) setText(target, line.slice(tab + 1));
    });
    const cellAt = function(column, row) { return found.cells[(row - 1) * found.columns + (column - 1)]; };
    if (cursorColumn > 0 && cursorRow > 0) {
      found.grid.setAttribute('aria-activedescendant', cellAt(cursorColumn, cursorRow).id);
    } else {
      found.grid.removeAttribute('aria-activedescendant');
    }
    if (pressedColumn > 0 && pressedRow > 0) {
      const news = cellAt(pressedColumn, pressedRow).textContent;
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
