// Tests of starting a new puzzle: the reset, the order of the draws and the picture taken.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bank.h"
#include "game/newgame.h"
#include "tests/support/grid_text.h"
#include "tests/support/scripted_random.h"

namespace {

using game::GameState;
using game::Grid;
using testing_support::ScriptedRandom;

std::vector<std::string> builtInBank() {
    return {game::kPuzzleBank.begin(), game::kPuzzleBank.end()};
}

// A state with something in every field, to see what a new puzzle resets.
GameState playedState() {
    GameState state;
    state.moves = 77;
    state.score = 1234;
    state.startTime = 3.25;
    for (auto& column : state.playerGrid.cells) {
        column.fill(game::kMarked);
    }
    for (auto& column : state.solutionGrid.cells) {
        column.fill(game::kFilled);
    }
    return state;
}

// The grid that lines first to first + 9 give: line i is column i, "_" empty, anything else filled.
Grid pictureFrom(const std::vector<std::string>& lines, std::size_t first) {
    Grid grid;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            grid(column, row) = lines[first + static_cast<std::size_t>(column - 1)]
                                     [static_cast<std::size_t>(row - 1)] == '_'
                                    ? game::kEmpty
                                    : game::kFilled;
        }
    }
    return grid;
}

constexpr double kNow = 45351.75;

TEST(StartNewPuzzle, ResetsTheGameButNotTheScore) {
    GameState state = playedState();
    ScriptedRandom script;
    script.real(0.0).integer(3);
    ASSERT_TRUE(game::startNewPuzzle(state, builtInBank(), kNow));
    EXPECT_EQ(state.moves, 0);
    EXPECT_EQ(state.score, 1234);
    EXPECT_EQ(state.startTime, kNow);
    EXPECT_EQ(state.playerGrid, Grid{});
    EXPECT_TRUE(script.exhausted());
}

TEST(StartNewPuzzle, PictureOneFillsOnlyTheThirdCellOfColumnOne) {
    GameState state = playedState();
    ScriptedRandom script;
    script.real(0.0).integer(0);
    ASSERT_TRUE(game::startNewPuzzle(state, builtInBank(), kNow));
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(state.solutionGrid(1, row), row == 3 ? game::kFilled : game::kEmpty);
    }
    EXPECT_EQ(state.solutionGrid(2, 2), game::kFilled);  // "_xxx______" is column 2
    EXPECT_EQ(state.solutionGrid(2, 1), game::kEmpty);
}

TEST(StartNewPuzzle, ABankDrawKTakesLinesTenKToTenKPlusNine) {
    const std::vector<std::string> bank = builtInBank();
    for (const std::int32_t k : {0, 1, 49, 65, 66}) {
        SCOPED_TRACE(k);
        GameState state = playedState();
        ScriptedRandom script;
        script.real(0.1).integer(k);
        ASSERT_TRUE(game::startNewPuzzle(state, bank, kNow));
        EXPECT_EQ(state.solutionGrid, pictureFrom(bank, static_cast<std::size_t>(k) * 10));
        // r first, then k below the number of pictures, and nothing more.
        EXPECT_EQ(script.integerRanges(), std::vector<std::int32_t>{67});
        EXPECT_TRUE(script.exhausted());
    }
}

TEST(StartNewPuzzle, AnyCharacterButTheLowLineFillsACell) {
    // 30 lines: picture k + 1 has its cells on the diagonal and in row 10 - k, written with
    // different characters, so that each picture differs from its neighbours.
    std::vector<std::string> bank;
    for (int index = 0; index < 30; ++index) {
        std::string line(10, '_');
        line[static_cast<std::size_t>(index % 10)] = index % 2 == 0 ? 'x' : '#';
        line[static_cast<std::size_t>(9 - index / 10)] = 'X';
        bank.push_back(line);
    }
    GameState state = playedState();
    ScriptedRandom script;
    script.real(0.3).integer(1);
    ASSERT_TRUE(game::startNewPuzzle(state, bank, kNow));
    EXPECT_EQ(script.integerRanges(), std::vector<std::int32_t>{3});
    EXPECT_EQ(testing_support::rowsOfGrid(state.solutionGrid),
              (std::array<std::string, 10>{"#.........", ".#........", "..#.......", "...#......",
                                           "....#.....", ".....#....", "......#...", ".......#..",
                                           "##########", ".........#"}));
}

TEST(StartNewPuzzle, RBelowPointFourTakesABankPictureAndFromPointFourARandomOne) {
    const std::vector<std::string> bank = builtInBank();
    struct Case {
        double r;
        bool fromBank;
    };
    const Case cases[] = {
        {0.0, true},
        {std::nextafter(0.4, 0.0), true},
        {0.4, false},
        {std::nextafter(1.0, 0.0), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.r);
        GameState state = playedState();
        ScriptedRandom script;
        script.real(entry.r);
        if (entry.fromBank) {
            script.integer(0);
        } else {
            for (int cell = 0; cell < 100; ++cell) {
                script.real(0.9);
            }
        }
        ASSERT_TRUE(game::startNewPuzzle(state, bank, kNow));
        EXPECT_TRUE(script.exhausted());
        EXPECT_EQ(
            state.solutionGrid, entry.fromBank ? pictureFrom(bank, 0) : [] {
                Grid full;
                for (auto& column : full.cells) {
                    column.fill(game::kFilled);
                }
                return full;
            }());
    }
}

TEST(StartNewPuzzle, ARandomPictureDrawsCellByCellColumnByColumn) {
    // Cell n in drawing order (column by column, rows from the top) is filled when n % 3 == 0,
    // with draws exactly at 0.45 (filled) and just below it (empty).
    const double justBelow = std::nextafter(0.45, 0.0);
    GameState state = playedState();
    ScriptedRandom script;
    script.real(0.4);
    for (int cell = 0; cell < 100; ++cell) {
        script.real(cell % 3 == 0 ? 0.45 : justBelow);
    }
    ASSERT_TRUE(game::startNewPuzzle(state, builtInBank(), kNow));
    EXPECT_TRUE(script.exhausted());
    EXPECT_TRUE(script.integerRanges().empty());
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            const int drawn = (column - 1) * 10 + (row - 1);
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            EXPECT_EQ(state.solutionGrid(column, row),
                      drawn % 3 == 0 ? game::kFilled : game::kEmpty);
        }
    }
}

TEST(StartNewPuzzle, AnEmptyBankChangesNothingAndDrawsNothing) {
    GameState state = playedState();
    const GameState before = state;
    ScriptedRandom script;  // any draw fails the test
    EXPECT_FALSE(game::startNewPuzzle(state, {}, kNow));
    EXPECT_EQ(state.moves, before.moves);
    EXPECT_EQ(state.score, before.score);
    EXPECT_EQ(state.startTime, before.startTime);
    EXPECT_EQ(state.playerGrid, before.playerGrid);
    EXPECT_EQ(state.solutionGrid, before.solutionGrid);
    EXPECT_EQ(script.drawn(), 0U);
}

TEST(StartNewPuzzle, ABankShorterThanAPictureLeavesTheMissingCellsEmpty) {
    // Fewer than 10 lines hold no whole picture: the draw of k has a range of 0 and takes nothing
    // from the generator; what lines there are fill their columns, short lines their first cells.
    const std::vector<std::string> bank = {"xxxxxxxxxx", "x", ""};
    GameState state = playedState();
    ScriptedRandom script;
    script.real(0.2);
    ASSERT_TRUE(game::startNewPuzzle(state, bank, kNow));
    EXPECT_TRUE(script.exhausted());
    EXPECT_EQ(testing_support::rowsOfGrid(state.solutionGrid),
              (std::array<std::string, 10>{"##........", "#.........", "#.........", "#.........",
                                           "#.........", "#.........", "#.........", "#.........",
                                           "#.........", "#........."}));
}

}  // namespace
