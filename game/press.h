// A press on a cell of the board: how it changes the cell's code and the move count.
#pragma once

#include "game/state.h"

namespace game {

// The mouse button of a press, as the game tells them apart.
enum class PressButton { Left, Right, Middle };

// The code a cell gets from a press: any code other than 0 is cleared to 0 by every button; an
// empty cell is filled by the left button, marked by the right one and left empty by the middle.
CellCode cellAfterPress(CellCode before, PressButton button);

// One more move; a count already at the largest 32-bit value (only a loaded game can bring it
// there) stays there instead of wrapping round to the most negative one.
std::int32_t movesAfterPress(std::int32_t moves);

// A press on cell (column, row), each 1 to 10: the cell changes by cellAfterPress and every
// press counts one move, also one that leaves the cell as it was.
void pressCell(GameState& state, int column, int row, PressButton button);

}  // namespace game
