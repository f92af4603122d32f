// Tests of clue strings and the solved comparison.
#include <gtest/gtest.h>

#include <string>

#include "game/clues.h"
#include "tests/support/grid_text.h"

namespace {

using game::ClueSet;
using game::Grid;
using game::LineCells;
using testing_support::gridFromRows;

LineCells lineFromDigits(const std::string& digits) {
    LineCells cells{};
    for (std::size_t index = 0; index < cells.size(); ++index) {
        cells[index] = static_cast<game::CellCode>(digits[index] - '0');
    }
    return cells;
}

struct ClueCase {
    const char* cells;
    const char* clue;
};

// Each line's cell codes in line order, with the clue string it must give.
const ClueCase kLineClueCases[] = {
    {"1111011010", "421"},    // runs of 4, 2 and 1 in line order
    {"1111111111", "Z"},      // a full line is "Z", not "10"
    {"0000000000", "0"},      // no filled cell
    {"0000000111", "3"},      // the only run ends at the last cell
    {"1000000011", "12"},     // a run of 1, then a run of 2 ending at the last cell
    {"1111111110", "9"},      // the longest run that is not the whole line
    {"1010101010", "11111"},  // five runs: the longest clue string
    {"1121000000", "21"},     // a mark splits the filled cells into two runs
    {"2222222222", "0"},      // marks only count as empty
    {"0111111111", "9"},      // a run of 9 that ends at the last cell
    {"0000000001", "1"},      // one filled cell, the last
    {"1000000000", "1"},      // one filled cell, the first
    {"3131313131", "11111"},  // any code other than 1 is empty
};

TEST(LineClue, GivesEveryCaseAsColumnAndAsRow) {
    for (const auto& entry : kLineClueCases) {
        SCOPED_TRACE(entry.cells);
        const LineCells cells = lineFromDigits(entry.cells);
        EXPECT_EQ(game::lineClue(cells), entry.clue);
        for (int line = 1; line <= game::kGridSize; line += 3) {
            SCOPED_TRACE(line);
            Grid asColumn;
            Grid asRow;
            for (int index = 1; index <= game::kGridSize; ++index) {
                asColumn(line, index) = cells[static_cast<std::size_t>(index - 1)];
                asRow(index, line) = cells[static_cast<std::size_t>(index - 1)];
            }
            EXPECT_EQ(game::columnCells(asColumn, line), cells);
            EXPECT_EQ(game::rowCells(asRow, line), cells);
            EXPECT_EQ(game::buildPlayerClues(asColumn).columns[static_cast<std::size_t>(line - 1)],
                      entry.clue);
            EXPECT_EQ(game::buildPlayerClues(asRow).rows[static_cast<std::size_t>(line - 1)],
                      entry.clue);
        }
    }
}

// The rule step by step, as a reference for every one of the 1024 patterns of a line.
std::string clueByTheRule(const LineCells& cells) {
    std::string text;
    int counter = 0;
    for (const game::CellCode cell : cells) {
        if (cell == game::kFilled) {
            ++counter;
        } else {
            if (counter > 0) {
                text += std::to_string(counter);
            }
            counter = 0;
        }
    }
    if (counter > 0 && !text.empty()) {
        text += std::to_string(counter);
    }
    if (text.empty()) {
        text = counter == 10 ? "Z" : std::to_string(counter);
    }
    return text;
}

TEST(LineClue, FollowsTheRuleForEveryPatternOfFilledCells) {
    for (unsigned pattern = 0; pattern < 1024; ++pattern) {
        LineCells cells{};
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            // Empty cells alternate between codes 0 and 2, which must not matter.
            cells[cell] = (pattern >> cell) & 1U ? game::kFilled
                                                 : (cell % 2 == 0 ? game::kEmpty : game::kMarked);
        }
        SCOPED_TRACE(pattern);
        const std::string clue = game::lineClue(cells);
        ASSERT_EQ(clue, clueByTheRule(cells));
        EXPECT_GE(clue.size(), 1U);
        EXPECT_LE(clue.size(), 5U);
    }
}

TEST(BuildPlayerClues, AgreesWithTheClueOfEveryColumnAndRow) {
    // Grids with all codes and no symmetry, so that a column mixed up with a row shows.
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        Grid grid;
        unsigned value = seed;
        for (auto& column : grid.cells) {
            for (auto& cell : column) {
                value = value * 1103515245U + 12345U;
                cell = static_cast<game::CellCode>((value >> 16) % (seed % 2 == 0 ? 2 : 4));
            }
        }
        const ClueSet clues = game::buildPlayerClues(grid);
        for (int line = 1; line <= 10; ++line) {
            EXPECT_EQ(clues.columns[static_cast<std::size_t>(line - 1)],
                      game::lineClue(game::columnCells(grid, line)));
            EXPECT_EQ(clues.rows[static_cast<std::size_t>(line - 1)],
                      game::lineClue(game::rowCells(grid, line)));
        }
    }
}

TEST(BuildPlayerClues, GivesColumnsFromTheTopAndRowsFromTheLeft) {
    const Grid grid = gridFromRows({
        "###.......",
        "#.........",
        "#........#",
        "#+.......#",
        "#.........",
        "#....##...",
        "#.........",
        "#.........",
        "#.........",
        "#.#.#.#.#.",
    });
    const ClueSet clues = game::buildPlayerClues(grid);
    const std::array<std::string, 10> columns = {"Z", "1",  "11", "0", "1",
                                                 "1", "11", "0",  "1", "2"};
    const std::array<std::string, 10> rows = {"3",  "1", "11", "11", "1",
                                              "12", "1", "1",  "1",  "11111"};
    EXPECT_EQ(clues.columns, columns);
    EXPECT_EQ(clues.rows, rows);
}

const Grid kSolution = gridFromRows({
    "..##......",
    ".#..#.....",
    "#....#####",
    "#....#...#",
    ".#..#....#",
    "..##.....#",
    "......####",
    "......#...",
    "##########",
    "..........",
});

TEST(CluesAgree, AGridWithTheSameCluesIsSolvedEvenWhereItsCellsDiffer) {
    // A 2 x 2 checkerboard can be swapped without changing any clue.
    const Grid solution = testing_support::topLeftDiagonal();
    const Grid player = testing_support::topLeftAntiDiagonal();
    ASSERT_NE(solution, player);
    EXPECT_TRUE(game::cluesAgree(game::buildPlayerClues(solution), game::buildPlayerClues(player)));
}

TEST(CluesAgree, MarksNeverKeepAGridFromBeingSolved) {
    Grid player = kSolution;
    for (auto& column : player.cells) {
        for (auto& cell : column) {
            cell = cell == game::kFilled ? game::kFilled : game::kMarked;
        }
    }
    EXPECT_TRUE(
        game::cluesAgree(game::buildPlayerClues(kSolution), game::buildPlayerClues(player)));

    player(9, 9) = game::kMarked;  // one filled cell missing: no longer solved
    EXPECT_FALSE(
        game::cluesAgree(game::buildPlayerClues(kSolution), game::buildPlayerClues(player)));
}

TEST(CluesAgree, ADifferenceInAnyOneOfTheTwentyLinesIsNotSolved) {
    const ClueSet solution = game::buildPlayerClues(kSolution);
    EXPECT_TRUE(game::cluesAgree(solution, solution));
    for (std::size_t line = 0; line < 10; ++line) {
        SCOPED_TRACE(line + 1);
        ClueSet columnDiffers = solution;
        columnDiffers.columns[line] += "1";
        EXPECT_FALSE(game::cluesAgree(solution, columnDiffers));
        ClueSet rowDiffers = solution;
        rowDiffers.rows[line] = rowDiffers.rows[line] == "0" ? "Z" : "0";
        EXPECT_FALSE(game::cluesAgree(solution, rowDiffers));
    }
}

TEST(CluesAgree, RowsAndColumnsAreNotInterchangeable) {
    ClueSet solution;
    ClueSet swapped;
    for (std::size_t line = 0; line < 10; ++line) {
        solution.columns[line] = "1";
        solution.rows[line] = "2";
        swapped.columns[line] = "2";
        swapped.rows[line] = "1";
    }
    EXPECT_FALSE(game::cluesAgree(solution, swapped));
}

}  // namespace
