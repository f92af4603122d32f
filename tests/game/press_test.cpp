// Tests of a press on a board cell: the code it leaves and the move it counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/press.h"
#include "game/state.h"

namespace {

using game::CellCode;
using game::PressButton;

// One row of the transition table: the code in the cell, the button, and the code expected
// afterwards. Both table-driven tests below read the same rows, so a row added here is checked
// against the plain transition and against a press on a whole game state.
struct PressCase {
    CellCode before;
    PressButton button;
    CellCode after;
};

// Every code other than 0, the odd codes a loaded game can bring included, is cleared by every
// button; an empty cell is filled, marked or left alone by left, right and middle.
const PressCase kPressCases[] = {
    {0, PressButton::Left, 1}, {0, PressButton::Right, 2}, {0, PressButton::Middle, 0},
    {1, PressButton::Left, 0}, {1, PressButton::Right, 0}, {1, PressButton::Middle, 0},
    {2, PressButton::Left, 0}, {2, PressButton::Right, 0}, {2, PressButton::Middle, 0},
    {7, PressButton::Left, 0}, {7, PressButton::Right, 0}, {255, PressButton::Middle, 0},
};

// Covers the transition alone, without a grid, so a wrong rule fails here as well as in the test
// of the whole press.
TEST(CellAfterPress, FollowsTheTransitionTable) {
    for (const PressCase& entry : kPressCases) {
        // The code is widened to int so that the trace shows a number; a character-sized integer
        // would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "code " << int{entry.before} << ", button "
                                        << static_cast<int>(entry.button));
        EXPECT_EQ(game::cellAfterPress(entry.before, entry.button), entry.after);
    }
}

TEST(PressCell, ChangesOnlyThePressedCellAndCountsEveryPress) {
    for (const PressCase& entry : kPressCases) {
        SCOPED_TRACE(testing::Message() << "code " << int{entry.before} << ", button "
                                        << static_cast<int>(entry.button));
        game::GameState state;
        state.moves = 41;
        state.startTime = 45000.25;
        // The solution holds a filled cell at the pressed position, so a press that wrote its
        // result into the wrong grid would show up in every row whose result is not filled.
        state.solutionGrid(4, 7) = game::kFilled;
        state.playerGrid(4, 7) = entry.before;
        state.playerGrid(7, 4) = game::kMarked;  // the same indices the other way round
        // Copied after the setup and before the press, then changed in just two places; any other
        // difference found below is a side effect of the press.
        game::GameState expected = state;
        expected.playerGrid(4, 7) = entry.after;
        // The count rises in every row, even where the middle button leaves an empty cell at 0: 41
        // becomes 42.
        expected.moves = 42;

        game::pressCell(state, 4, 7, entry.button);

        EXPECT_EQ(state.playerGrid, expected.playerGrid);
        EXPECT_EQ(state.solutionGrid, expected.solutionGrid);
        EXPECT_EQ(state.moves, expected.moves);
        EXPECT_EQ(state.startTime, expected.startTime);
        EXPECT_EQ(state.score, expected.score);
    }
}

// Columns and rows count from 1 to 10, so these are the extreme indices. The whole grid is
// compared, so a press that lands one cell off, or on (10, 1) instead of (1, 10), fails.
TEST(PressCell, ReachesTheCornersOfTheGrid) {
    const struct {
        int column;
        int row;
    } corners[] = {{1, 1}, {10, 1}, {1, 10}, {10, 10}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(testing::Message() << "cell " << corner.column << ", " << corner.row);
        game::GameState state;
        game::pressCell(state, corner.column, corner.row, PressButton::Left);
        game::Grid expected;
        expected(corner.column, corner.row) = game::kFilled;
        EXPECT_EQ(state.playerGrid, expected);
        EXPECT_EQ(state.moves, 1);
    }
}

// The count saturates because adding 1 to the largest signed value would be undefined behaviour. A
// negative count is not reset either: -5 simply becomes -4.
TEST(MovesAfterPress, CountsOneAndStopsAtTheLargestCount) {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t before;
        std::int32_t after;
    } cases[] = {{0, 1}, {17, 18}, {-5, -4}, {kLargest - 1, kLargest}, {kLargest, kLargest}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.before);
        EXPECT_EQ(game::movesAfterPress(entry.before), entry.after);
    }
}

}  // namespace
