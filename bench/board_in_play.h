// The board the render benchmarks draw: the same fixed game on every port and in every run.
#pragma once

#include "game/state.h"

namespace bench {

// A game in full play: a solution with two to four runs in every line, so every clue band is in
// use, and filled and marked cells all over the player's grid. Fixed rather than drawn by the
// program's random generator, whose puzzles have clues of different lengths from run to run,
// which would change the cost of a render between runs being compared.
inline void putBoardInPlay(game::GameState& game) {
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            game.solutionGrid(column, row) =
                (column + 2 * row) % 3 != 0 ? game::kFilled : game::kEmpty;
            game.playerGrid(column, row) = static_cast<game::CellCode>((column * 7 + row * 3) % 3);
        }
    }
}

}  // namespace bench
