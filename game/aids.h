// The player's aids: the wrong-cell test, help's one correction and the time both aids cost.
#pragma once

#include "game/state.h"
#include "platform/rtl/datetime.h"

namespace game {

// What each aid moves startTime back by, in days: 5 seconds for help, 10 for the reveal.
constexpr rtl::TDateTime kHelpPenalty = 5.0 / 86400.0;
constexpr rtl::TDateTime kRevealPenalty = 10.0 / 86400.0;

// A cell is wrong when the solution fills it and the player has not (empty or marked), or when the
// solution leaves it empty and the player filled it. Other solution codes make no cell wrong.
bool isWrongCell(CellCode solution, CellCode player);

// A wrong cell that the player filled: the reveal marks it with a circle. The other wrong cells
// are those the solution fills, which the reveal covers with a filled cell anyway.
bool isFilledInError(CellCode solution, CellCode player);

int countWrongCells(const Grid& solution, const Grid& player);

// Help: with two or more wrong cells, up to 501 random tries (column drawn first, then row, each
// rtl::Random(10) + 1) look for one and correct the first hit; then startTime moves back by
// kHelpPenalty, in every case. Repainting the board is the window's work.
void applyHelp(GameState& state);

}  // namespace game
