// The clue strings of the board's lines and the solved comparison.
#pragma once

#include <array>
#include <string>

#include "game/state.h"

namespace game {

// The 10 cell codes of one line: a column from the top down, or a row from left to right.
using LineCells = std::array<CellCode, kGridSize>;

// The runs of filled cells (code 1) of a line, one digit per run in line order: "Z" for a full
// line, "0" for a line without a filled cell. Every code other than 1 counts as empty.
std::string lineClue(const LineCells& cells);

// Column 1 to 10 of a grid, read from row 1 down.
LineCells columnCells(const Grid& grid, int column);
// Row 1 to 10 of a grid, read from column 1 to the right.
LineCells rowCells(const Grid& grid, int row);

// The clue strings of the 10 columns and the 10 rows of one grid.
struct ClueSet {
    std::array<std::string, kGridSize> columns;
    std::array<std::string, kGridSize> rows;
};

// The clue set of a grid: columns 1 to 10, then rows 1 to 10. The board's clues are those of
// the solution; the solved test compares them with the player's.
ClueSet buildClues(const Grid& grid);

// The player's clue set, for the solved test.
inline ClueSet buildPlayerClues(const Grid& playerGrid) {
    return buildClues(playerGrid);
}

// True when all 20 pairs agree, compared columns first and then rows.
bool cluesAgree(const ClueSet& solution, const ClueSet& player);

}  // namespace game
