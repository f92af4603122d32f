// The rule of a press on a board cell: clear, fill or mark, and count the move.
#include "game/press.h"

#include <limits>

namespace game {

CellCode cellAfterPress(CellCode before, PressButton button) {
    if (before != kEmpty) {
        return kEmpty;
    }
    switch (button) {
        case PressButton::Left:
            return kFilled;
        case PressButton::Right:
            return kMarked;
        case PressButton::Middle:
            break;
    }
    return kEmpty;
}

std::int32_t movesAfterPress(std::int32_t moves) {
    return moves < std::numeric_limits<std::int32_t>::max() ? moves + 1 : moves;
}

void pressCell(GameState& state, int column, int row, PressButton button) {
    CellCode& cell = state.playerGrid(column, row);
    cell = cellAfterPress(cell, button);
    state.moves = movesAfterPress(state.moves);
}

}  // namespace game
