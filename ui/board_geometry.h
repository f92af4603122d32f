// Where the board and everything on it lie in the paint box: the one place of its numbers, shared
// by the renderer, the press handler, the reveal and the tests.
#pragma once

#include "game/state.h"
#include "platform/forms/port.h"

namespace uzellbild {

constexpr int kClueBand = 150;  // the column clues above, the row clues to the left
constexpr int kCellPitch = 50;
constexpr int kCellAreaSize = kCellPitch * game::kGridSize;
constexpr int kBoardSize = kClueBand + kCellAreaSize;  // the board: clue bands and cell area
// One line at the top (left) edge of each row (column), in each direction; the inner frame
// draws the one after the last.
constexpr int kGridLines = game::kGridSize;

// The board's top-left corner: centred across, a third of the free height above it. The
// divisions truncate toward zero, also for a paint box smaller than the board.
struct BoardOrigin {
    int x;
    int y;
};

constexpr BoardOrigin boardOrigin(int paintBoxWidth, int paintBoxHeight) {
    return BoardOrigin{(paintBoxWidth - kBoardSize) / 2, (paintBoxHeight - kBoardSize) / 3};
}

// The outer frame around the whole board, drawn with a 2-pixel pen: two pixels wider than the
// board, so that its right and bottom edges are as thick as its left and top ones.
constexpr forms::TRect outerFrame(BoardOrigin origin) {
    return {origin.x, origin.y, origin.x + kBoardSize + 2, origin.y + kBoardSize + 2};
}

// The frame around the cell area, drawn with a 1-pixel pen: its right and bottom edges lie on the
// board's last pixel column and row, where the eleventh grid line in each direction belongs.
constexpr forms::TRect innerFrame(BoardOrigin origin) {
    return {origin.x + kClueBand, origin.y + kClueBand, origin.x + kBoardSize + 1,
            origin.y + kBoardSize + 1};
}

// Grid line i (0 to 9) runs across the whole board, through the clue band, at this offset from
// the board origin: the top edge of row i + 1, or the left edge of column i + 1.
constexpr int gridLineOffset(int i) {
    return kClueBand + kCellPitch * i;
}

// The left edge of column c and the top edge of row r (each 1 to 10), the grid lines included.
constexpr int columnLeft(BoardOrigin origin, int column) {
    return origin.x + kClueBand + kCellPitch * (column - 1);
}
constexpr int rowTop(BoardOrigin origin, int row) {
    return origin.y + kClueBand + kCellPitch * (row - 1);
}

// The centre of cell (column, row).
constexpr forms::TPoint cellCentre(BoardOrigin origin, int column, int row) {
    return {columnLeft(origin, column) + kCellPitch / 2, rowTop(origin, row) + kCellPitch / 2};
}

// A square of `size` pixels centred in cell (column, row), as shape bounds.
constexpr forms::TRect centredInCell(BoardOrigin origin, int column, int row, int size) {
    const forms::TPoint centre = cellCentre(origin, column, row);
    return {centre.X - size / 2, centre.Y - size / 2, centre.X + size / 2, centre.Y + size / 2};
}

// A player's filled cell, and a solution cell in the reveal: a 45-pixel square with rounded
// corners, 3 pixels in from the cell's grid lines at the left and top and 2 from the next ones.
constexpr int kFilledCellCorner = 5;  // the corner ellipse's width and height
constexpr forms::TRect filledCell(BoardOrigin origin, int column, int row) {
    const int left = columnLeft(origin, column);
    const int top = rowTop(origin, row);
    return {left + 3, top + 3, left + kCellPitch - 2, top + kCellPitch - 2};
}

// The red dot of a marked cell, 10 pixels across.
constexpr forms::TRect markDot(BoardOrigin origin, int column, int row) {
    return centredInCell(origin, column, row, 10);
}

// The reveal's yellow circle on a cell filled in error, 16 pixels across.
constexpr forms::TRect revealCircle(BoardOrigin origin, int column, int row) {
    return centredInCell(origin, column, row, 16);
}

// The board cursor's frame in cell (column, row), drawn with a 2-pixel pen: the pen's second
// pixel lies up and left of the outline, so the frame covers the two pixel lines just inside the
// cell's grid lines, between them and a filled cell's square, and hides neither.
constexpr int kCursorPenWidth = 2;
constexpr forms::TRect cursorFrame(BoardOrigin origin, int column, int row) {
    const int left = columnLeft(origin, column);
    const int top = rowTop(origin, row);
    return {left + 2, top + 2, left + kCellPitch, top + kCellPitch};
}

// Where a clue text goes: its right edge (the text is right-aligned there) and its top.
struct ClueAnchor {
    int right;
    int top;
};

// The column clues stand one character a line above the cell area, right-aligned 15 pixels left
// of the column's right grid line; the last character's top is 35 pixels above the cell area and
// each earlier one 29 pixels higher. `charactersAfter` counts the characters below this one.
constexpr int kColumnClueLineHeight = 29;
constexpr ClueAnchor columnClueCharacter(BoardOrigin origin, int column, int charactersAfter) {
    return {columnLeft(origin, column) + kCellPitch - 15,
            origin.y + kClueBand - 35 - kColumnClueLineHeight * charactersAfter};
}

// A row clue is one text that ends 10 pixels left of the cell area, its top 8 pixels below the
// row's top grid line.
constexpr ClueAnchor rowClue(BoardOrigin origin, int row) {
    return {origin.x + kClueBand - 10, rowTop(origin, row) + 8};
}

// The cell (column, row), each 1 to 10, under a pixel of the paint box; false outside the cells.
constexpr bool cellAt(BoardOrigin origin, int x, int y, int& column, int& row) {
    const int left = origin.x + kClueBand;
    const int top = origin.y + kClueBand;
    if (x < left || y < top || x >= left + kCellAreaSize || y >= top + kCellAreaSize) {
        return false;
    }
    column = (x - left) / kCellPitch + 1;
    row = (y - top) / kCellPitch + 1;
    return true;
}

}  // namespace uzellbild
