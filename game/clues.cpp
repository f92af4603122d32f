// Clue strings of lines and grids, and their comparison.
#include "game/clues.h"

#include <array>
#include <cstddef>
#include <utility>

namespace game {

namespace {

// A clue string as a few characters: at most 5 runs fit in 10 cells.
struct ClueText {
    std::array<char, 5> characters{};
    std::size_t length = 0;
};

// The clue of a line whose filled cells are the set bits of `filled`, bit 0 the first cell.
constexpr ClueText clueOfFilledCells(unsigned filled) {
    ClueText clue;
    int run = 0;
    for (int cell = 0; cell < kGridSize; ++cell) {
        if ((filled >> cell) & 1U) {
            ++run;
        } else {
            if (run > 0) {
                clue.characters[clue.length++] = static_cast<char>('0' + run);
            }
            run = 0;
        }
    }
    // A run of 10 is the whole line, written "Z" rather than "10".
    if (run == kGridSize) {
        clue.characters[clue.length++] = 'Z';
    } else if (run > 0 || clue.length == 0) {
        clue.characters[clue.length++] = static_cast<char>('0' + run);
    }
    return clue;
}

// A line has only 1024 patterns of filled cells, so every clue is worked out while compiling;
// the solved test then costs a lookup per line on every repaint.
constexpr auto kClueOfPattern = [] {
    std::array<ClueText, 1U << kGridSize> table{};
    for (unsigned filled = 0; filled < table.size(); ++filled) {
        table[filled] = clueOfFilledCells(filled);
    }
    return table;
}();

// Bit i of the result is set when cell i of the line is filled.
unsigned filledPattern(const LineCells& cells) {
    unsigned filled = 0;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        filled |= (cells[cell] == kFilled ? 1U : 0U) << cell;
    }
    return filled;
}

std::string clueText(unsigned filled) {
    const ClueText& clue = kClueOfPattern[filled];
    return std::string(clue.characters.data(), clue.length);
}

// The 10 clue strings of 10 patterns, each constructed in place: assigning to strings that
// already exist costs more, and the solved test runs on every repaint.
template <std::size_t... Line>
std::array<std::string, kGridSize> clueTexts(const std::array<unsigned, kGridSize>& patterns,
                                             std::index_sequence<Line...> /*lines*/) {
    return {clueText(patterns[Line])...};
}

}  // namespace

std::string lineClue(const LineCells& cells) {
    return clueText(filledPattern(cells));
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

ClueSet buildClues(const Grid& grid) {
    // One pass over the grid gathers the patterns of all 20 lines; each clue is the same lookup
    // that lineClue makes.
    std::array<unsigned, kGridSize> columns{};
    std::array<unsigned, kGridSize> rows{};
    for (std::size_t column = 0; column < columns.size(); ++column) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const unsigned filled = grid.cells[column][row] == kFilled ? 1U : 0U;
            columns[column] |= filled << row;
            rows[row] |= filled << column;
        }
    }
    constexpr auto kLines = std::make_index_sequence<kGridSize>();
    return {clueTexts(columns, kLines), clueTexts(rows, kLines)};
}

bool cluesAgree(const ClueSet& solution, const ClueSet& player) {
    return solution.columns == player.columns && solution.rows == player.rows;
}

}  // namespace game
