// Where the board lies in the paint box: shared by the renderer, the press handler and the reveal.
#pragma once

namespace uzellbild {

constexpr int kBoardSize = 650;  // the board: clue bands and cell area
constexpr int kClueBand = 150;   // the column clues above, the row clues to the left
constexpr int kCellPitch = 50;
constexpr int kCellAreaSize = 500;

// The board's top-left corner: centred across, a third of the free height above it. The
// divisions truncate toward zero, also for a paint box smaller than the board.
struct BoardOrigin {
    int x;
    int y;
};

constexpr BoardOrigin boardOrigin(int paintBoxWidth, int paintBoxHeight) {
    return BoardOrigin{(paintBoxWidth - kBoardSize) / 2, (paintBoxHeight - kBoardSize) / 3};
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
