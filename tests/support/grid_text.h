// Grids written as text in tests: one string per board row, "." empty, "#" filled, "+" marked.
#pragma once

#include <array>
#include <string>

#include "game/state.h"

namespace testing_support {

// Reads ten board rows (row 1 first, column 1 leftmost) into a grid indexed [column][row].
inline game::Grid gridFromRows(const std::array<std::string, game::kGridSize>& rows) {
    game::Grid grid;
    for (int row = 1; row <= game::kGridSize; ++row) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            const char cell =
                rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            grid(column, row) = cell == '#'   ? game::kFilled
                                : cell == '+' ? game::kMarked
                                              : game::kEmpty;
        }
    }
    return grid;
}

// Two grids that differ in all four cells of the top-left 2 x 2 square and nowhere else, yet give
// the same 20 clue strings: that square's diagonal filled, or its other diagonal.
inline game::Grid topLeftDiagonal() {
    return gridFromRows({
        "#.........",
        ".#........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    });
}

inline game::Grid topLeftAntiDiagonal() {
    return gridFromRows({
        ".#........",
        "#.........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    });
}

// The ten board rows of a grid, as gridFromRows reads them; codes other than 0 to 2 show as "?".
inline std::array<std::string, game::kGridSize> rowsOfGrid(const game::Grid& grid) {
    std::array<std::string, game::kGridSize> rows;
    for (int row = 1; row <= game::kGridSize; ++row) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            const game::CellCode cell = grid(column, row);
            rows[static_cast<std::size_t>(row - 1)] += cell == game::kEmpty    ? '.'
                                                       : cell == game::kFilled ? '#'
                                                       : cell == game::kMarked ? '+'
                                                                               : '?';
        }
    }
    return rows;
}

}  // namespace testing_support
