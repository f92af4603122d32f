// Clue strings of lines and grids, their comparison and the score formula.
#include "game/clues.h"

#include <cmath>
#include <limits>

#include "platform/rtl/sysutils.h"

namespace game {

std::string lineClue(const LineCells& cells) {
    // A run is at most 10 long, and a run of 10 is the whole line: each run other than that one
    // is a single digit.
    std::string clue;
    int run = 0;
    for (const CellCode cell : cells) {
        if (cell == kFilled) {
            ++run;
        } else {
            if (run > 0) {
                clue += static_cast<char>('0' + run);
            }
            run = 0;
        }
    }
    if (run == kGridSize) {
        return "Z";
    }
    if (run > 0 || clue.empty()) {
        clue += static_cast<char>('0' + run);
    }
    return clue;
}

LineCells columnCells(const Grid& grid, int column) {
    return grid.cells[column - 1];
}

LineCells rowCells(const Grid& grid, int row) {
    LineCells cells{};
    for (int column = 1; column <= kGridSize; ++column) {
        cells[column - 1] = grid(column, row);
    }
    return cells;
}

ClueSet buildPlayerClues(const Grid& playerGrid) {
    ClueSet clues;
    for (int line = 1; line <= kGridSize; ++line) {
        clues.columns[line - 1] = lineClue(columnCells(playerGrid, line));
    }
    for (int line = 1; line <= kGridSize; ++line) {
        clues.rows[line - 1] = lineClue(rowCells(playerGrid, line));
    }
    return clues;
}

bool cluesAgree(const ClueSet& solution, const ClueSet& player) {
    return solution.columns == player.columns && solution.rows == player.rows;
}

std::int32_t computeScore(std::int32_t moves, rtl::TDateTime elapsedDays) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    const double timePoints = rtl::roundHalfEven(elapsedDays * 259200.0);
    if (std::isnan(timePoints)) {
        return static_cast<std::int32_t>(kLowest);
    }
    // Beyond 2^40 points the time alone carries the score past either end of the range,
    // whatever the moves; within it the sum is exact in 64 bits.
    constexpr double kFarOutside = 1099511627776.0;
    if (timePoints > kFarOutside) {
        return static_cast<std::int32_t>(kLowest);
    }
    if (timePoints < -kFarOutside) {
        return static_cast<std::int32_t>(kHighest);
    }
    const std::int64_t score = 10000 - std::int64_t{moves} - static_cast<std::int64_t>(timePoints);
    if (score < kLowest) {
        return static_cast<std::int32_t>(kLowest);
    }
    if (score > kHighest) {
        return static_cast<std::int32_t>(kHighest);
    }
    return static_cast<std::int32_t>(score);
}

}  // namespace game
