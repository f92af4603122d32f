// Tests of the wrong-cell test, help's single correction and the aids' time penalties.
#include <gtest/gtest.h>

#include "game/aids.h"
#include "tests/support/grid_text.h"
#include "tests/support/scripted_random.h"

namespace {

using game::GameState;
using game::Grid;
using testing_support::gridFromRows;
using testing_support::ScriptedRandom;

TEST(Penalties, AreFiveAndTenSecondsInDays) {
    EXPECT_EQ(game::kHelpPenalty, 1.0 / 17280.0);
    EXPECT_EQ(game::kRevealPenalty, 1.0 / 8640.0);
}

TEST(IsWrongCell, FollowsTheTwoTestsForEveryCode) {
    struct Case {
        game::CellCode solution;
        game::CellCode player;
        bool wrong;
    };
    const Case cases[] = {
        {1, 0, true}, {1, 2, true},  {1, 1, false}, {0, 1, true},  {0, 0, false},   {0, 2, false},
        {1, 7, true}, {0, 7, false}, {2, 1, false}, {2, 0, false}, {255, 1, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message()
                     << "solution " << int{entry.solution} << ", player " << int{entry.player});
        EXPECT_EQ(game::isWrongCell(entry.solution, entry.player), entry.wrong);
    }
}

TEST(IsFilledInError, IsAWrongCellThePlayerFilled) {
    struct Case {
        game::CellCode solution;
        game::CellCode player;
        bool filledInError;
    };
    const Case cases[] = {
        {0, 1, true},  {1, 1, false}, {1, 0, false}, {1, 2, false},   {0, 0, false},
        {0, 2, false}, {2, 1, false}, {7, 1, false}, {255, 1, false}, {0, 7, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message()
                     << "solution " << int{entry.solution} << ", player " << int{entry.player});
        EXPECT_EQ(game::isFilledInError(entry.solution, entry.player), entry.filledInError);
        // A cell filled in error is always a wrong cell.
        if (entry.filledInError) {
            EXPECT_TRUE(game::isWrongCell(entry.solution, entry.player));
        }
    }
}

// The solution and a player's grid with these wrong cells: (2, 1) missing (empty), (4, 3) missing
// (marked), (7, 6) filled in error. Right cells of each kind surround them.
const Grid kSolution = gridFromRows({
    "##########",
    "#........#",
    "#..#.....#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "##########",
});

class HelpTest : public testing::Test {
  protected:
    void SetUp() override {
        state_.moves = 42;
        state_.startTime = 45000.0;
        state_.solutionGrid = kSolution;
        state_.playerGrid = gridFromRows({
            "#.########",
            "#+.......#",
            "#..+.....#",
            "#.+......#",
            "#........#",
            "#.....#..#",
            "#..+.....#",
            "#........#",
            "#........#",
            "##########",
        });
    }

    // The result expected after help, and checks what help must leave alone.
    void expectAfterHelp(const Grid& expectedPlayer) {
        EXPECT_EQ(state_.playerGrid, expectedPlayer);
        EXPECT_EQ(state_.solutionGrid, kSolution);
        EXPECT_EQ(state_.moves, 42);
        EXPECT_EQ(state_.startTime, 45000.0 - game::kHelpPenalty);
    }

    // Scripts one try at (column, row): the column is drawn first.
    static void scriptTry(ScriptedRandom& script, int column, int row) {
        script.integer(column - 1).integer(row - 1);
    }

    GameState state_;
};

TEST_F(HelpTest, TheFixtureHasThreeWrongCells) {
    EXPECT_EQ(game::countWrongCells(state_.solutionGrid, state_.playerGrid), 3);
}

TEST_F(HelpTest, WithNoWrongCellChangesNothingDrawsNothingAndChargesThePenalty) {
    state_.playerGrid = kSolution;
    ScriptedRandom script;
    game::applyHelp(state_);
    expectAfterHelp(kSolution);
    EXPECT_EQ(script.drawn(), 0U);
}

TEST_F(HelpTest, WithOneWrongCellChangesNothingDrawsNothingAndChargesThePenalty) {
    Grid oneWrong = kSolution;
    oneWrong(5, 5) = game::kFilled;
    oneWrong(6, 6) = game::kMarked;  // a mark over an empty cell is not wrong
    state_.playerGrid = oneWrong;
    ASSERT_EQ(game::countWrongCells(kSolution, oneWrong), 1);
    ScriptedRandom script;
    game::applyHelp(state_);
    expectAfterHelp(oneWrong);
    EXPECT_EQ(script.drawn(), 0U);
}

TEST_F(HelpTest, CorrectsExactlyTheFirstWrongCellHitColumnDrawnFirst) {
    struct Case {
        const char* what;
        int column;
        int row;
    };
    // Each wrong cell as the first one hit, after tries on a right filled cell, a mark over an
    // empty cell and an empty cell. Its mirror cell (row, column) is right, so drawing the row
    // first would miss it.
    const Case cases[] = {
        {"empty over filled becomes filled", 2, 1},
        {"mark over filled becomes filled", 4, 3},
        {"filled over empty becomes empty", 7, 6},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        SetUp();
        const Grid before = state_.playerGrid;
        ASSERT_FALSE(
            game::isWrongCell(kSolution(entry.row, entry.column), before(entry.row, entry.column)));
        ScriptedRandom script;
        scriptTry(script, 1, 1);  // right: filled over filled
        scriptTry(script, 4, 7);  // right: mark over empty
        scriptTry(script, 5, 5);  // right: empty over empty
        scriptTry(script, entry.column, entry.row);
        game::applyHelp(state_);
        Grid expected = before;
        expected(entry.column, entry.row) = kSolution(entry.column, entry.row);
        expectAfterHelp(expected);
        EXPECT_TRUE(script.exhausted());
        EXPECT_EQ(script.integerRanges(), std::vector<std::int32_t>(8, 10));
        EXPECT_EQ(game::countWrongCells(kSolution, state_.playerGrid), 2);
    }
}

TEST_F(HelpTest, MarksOverFilledCellsAreTheOnlyWrongOnesOneOfThemBecomesFilled) {
    Grid marked = kSolution;
    marked(1, 5) = game::kMarked;
    marked(10, 10) = game::kMarked;
    state_.playerGrid = marked;
    ScriptedRandom script;
    scriptTry(script, 10, 10);
    game::applyHelp(state_);
    Grid expected = marked;
    expected(10, 10) = game::kFilled;
    expectAfterHelp(expected);
    EXPECT_TRUE(script.exhausted());
}

TEST_F(HelpTest, GivesUpAfter501TriesThatHitOnlyRightCells) {
    const Grid before = state_.playerGrid;
    ScriptedRandom script;
    for (int attempt = 0; attempt < 501; ++attempt) {
        // Marks over empty cells, empty over empty, filled over filled: never changed.
        const int kind = attempt % 3;
        scriptTry(script, kind == 0 ? 4 : kind == 1 ? 5 : 1, kind == 0 ? 7 : kind == 1 ? 5 : 1);
    }
    game::applyHelp(state_);  // a 502nd try would find the script used up
    expectAfterHelp(before);
    EXPECT_EQ(script.drawn(), 1002U);
    EXPECT_TRUE(script.exhausted());
}

TEST_F(HelpTest, TheFiveHundredAndFirstTryStillCorrects) {
    ScriptedRandom script;
    for (int attempt = 0; attempt < 500; ++attempt) {
        scriptTry(script, 5, 5);
    }
    scriptTry(script, 7, 6);
    Grid expected = state_.playerGrid;
    expected(7, 6) = game::kEmpty;
    game::applyHelp(state_);
    expectAfterHelp(expected);
    EXPECT_TRUE(script.exhausted());
}

TEST_F(HelpTest, ThePenaltyAddsUpOverRepeatedHelp) {
    state_.playerGrid = kSolution;
    ScriptedRandom script;
    game::applyHelp(state_);
    game::applyHelp(state_);
    EXPECT_DOUBLE_EQ(state_.startTime, 45000.0 - 10.0 / 86400.0);
}

}  // namespace
