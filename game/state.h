// The state of one game: move count, score, start time and the two 10 x 10 grids.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/datetime.h"

namespace game {

using CellCode = std::uint8_t;
constexpr CellCode kEmpty = 0;
constexpr CellCode kFilled = 1;  // the only code that counts for the clues
constexpr CellCode kMarked = 2;  // the player's "believed empty" dot

constexpr int kGridSize = 10;

// A grid indexed [column][row], each from 1 to 10. It is one block of 100 bytes holding column 1
// (rows 1 to 10) first, so that one grid can be copied onto the other as a whole.
struct Grid {
    std::array<std::array<CellCode, kGridSize>, kGridSize> cells{};

    CellCode& operator()(int column, int row) { return cells[column - 1][row - 1]; }
    CellCode operator()(int column, int row) const { return cells[column - 1][row - 1]; }
    bool operator==(const Grid&) const = default;
};
static_assert(sizeof(Grid) == 100, "a grid is one block of 100 cell codes");

// One game in progress: the move count, the score of the puzzle solved last, the moment the clock
// counts from and the two grids. Whether the clock runs is not held here but by the owner of the
// state, which switches it on for a new or loaded game and off on a solve.
struct GameState {
    std::int32_t moves = 0;          // presses on the board counted for this puzzle
    std::int32_t score = 0;          // score of the puzzle solved last
    rtl::TDateTime startTime = 0.0;  // the clock counts from here; penalties move it back
    Grid playerGrid;                 // codes 0, 1, 2 as the player set them
    Grid solutionGrid;               // the hidden picture, codes 0 and 1
};

}  // namespace game
