// Presses on the board: which cell a pixel hits, what each button does to each code, and that
// every press repaints.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "tests/ui/window_fixture.h"

namespace {

using forms::TMouseButton;
using testing_support::kDesignCellLeft;
using testing_support::kDesignCellTop;
using testing_support::WindowFixture;

// Coordinates are 1-based, 1 to 10 each way, with the column first as in playerGrid(column, row).
struct Cell {
    int column;
    int row;
    bool operator==(const Cell&) const = default;
};

// Every test here starts from a shown window with a scripted picture. GoogleTest builds a fresh
// fixture for each test, so presses in one test leave nothing behind for the next.
class PressFixture : public WindowFixture {
  protected:
    PressFixture() {
        scriptBankPicture(1);
        show();
    }

    // Presses once on an empty grid and reports the one cell that changed, if any; checks that
    // the press repainted and that moves counted it exactly when a cell was hit.
    std::optional<Cell> cellHitBy(int x, int y) {
        // Grid and counter are both reset, so calls do not depend on each other and the checks
        // below can expect absolute values: one filled cell and one move, or nothing and zero.
        form->playerGrid = game::Grid{};
        form->moves = 0;
        const game::Grid solution = form->solutionGrid;
        const auto callsBefore = port.screen(*form->Pb1).totalCalls();
        pressAt(x, y);
        EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), callsBefore + 1) << "no repaint";
        EXPECT_EQ(form->solutionGrid, solution);
        std::optional<Cell> hit;
        int changed = 0;
        // The scan runs over all 100 cells and does not stop at the first hit, so a press that
        // fills two cells shows up as changed == 2.
        for (int column = 1; column <= 10; ++column) {
            for (int row = 1; row <= 10; ++row) {
                if (form->playerGrid(column, row) != game::kEmpty) {
                    EXPECT_EQ(form->playerGrid(column, row), game::kFilled);
                    hit = Cell{column, row};
                    ++changed;
                }
            }
        }
        // The checks are EXPECT and not ASSERT because GoogleTest's fatal assertions need a
        // function returning void, and this one returns the hit.
        EXPECT_LE(changed, 1);
        EXPECT_EQ(form->moves, hit ? 1 : 0);
        // A miss must refresh the label too: after a hit has left "Züge 1", moves is set to 0
        // directly, and the next press outside the cells has to bring back "Züge 0".
        EXPECT_EQ(form->L39->Caption(), hit ? "Züge 1" : "Züge 0");
        return hit;
    }
};

// Cells are 50 pixels wide and high, and the area is half-open: offsets 0 to 499 belong to it, 500
// does not. Offset 49 gives 49 / 50 + 1 = column 1, offset 50 gives column 2, offset 499 gives
// column 10.
TEST_F(PressFixture, PixelsMapToCellsAtTheDesignSize) {
    constexpr int L = kDesignCellLeft;
    constexpr int T = kDesignCellTop;
    struct Case {
        int x, y;
        std::optional<Cell> cell;
    };
    // The rows built from L and T move along with the constants, while the literal rows pin L to
    // 216 and T to 169: (341, 444) has offsets 125 and 275, hence column 3, row 6. L - 1 matters
    // because -1 / 50 truncates to 0 in C++ and would pass for column 1 if only the quotient were
    // checked. The INT_MIN rows matter because subtracting the origin from them would overflow an
    // int.
    const Case cases[] = {
        {L, T + 10, Cell{1, 1}},
        {L + 49, T + 10, Cell{1, 1}},
        {L + 50, T + 10, Cell{2, 1}},
        {L + 499, T + 10, Cell{10, 1}},
        {L + 500, T + 10, std::nullopt},
        {L - 1, T + 10, std::nullopt},
        {L + 10, T, Cell{1, 1}},
        {L + 10, T + 49, Cell{1, 1}},
        {L + 10, T + 50, Cell{1, 2}},
        {L + 10, T + 499, Cell{1, 10}},
        {L + 10, T + 500, std::nullopt},
        {L + 10, T - 1, std::nullopt},
        // The edge between columns 1 and 2 on the first row: (265, 169) is still column 1,
        // (266, 169) column 2; (715, 668) is the last pixel of the cell area.
        {265, 169, Cell{1, 1}},
        {266, 169, Cell{2, 1}},
        {715, 668, Cell{10, 10}},
        {716, 300, std::nullopt},
        {300, 669, std::nullopt},
        {341, 444, Cell{3, 6}},
        // The clue bands, the margins and far beyond the paint box.
        {100, 300, std::nullopt},
        {300, 100, std::nullopt},
        {10, 10, std::nullopt},
        {780, 700, std::nullopt},
        {-5, 300, std::nullopt},
        {300, 5000, std::nullopt},
        {INT_MIN, INT_MIN, std::nullopt},
        {INT_MAX, INT_MAX, std::nullopt},
        {INT_MIN, 300, std::nullopt},
        {300, INT_MAX, std::nullopt},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << entry.x << ", " << entry.y << ")");
        const std::optional<Cell> hit = cellHitBy(entry.x, entry.y);
        // Presence is compared first and the members only when both sides have a cell, so a wrong
        // miss fails once and a wrong cell is reported with its numbers.
        EXPECT_EQ(hit.has_value(), entry.cell.has_value());
        if (hit && entry.cell) {
            EXPECT_EQ(hit->column, entry.cell->column);
            EXPECT_EQ(hit->row, entry.cell->row);
        }
    }
}

// Only an empty cell depends on the button: left fills it (1), right marks it (2), middle leaves
// it at 0. The non-zero codes in the table go back to 0, even 7 and 255, which no button produces
// here.
TEST_F(PressFixture, EachButtonChangesEachCodeAndCountsOneMove) {
    struct Case {
        game::CellCode before;
        TMouseButton button;
        game::CellCode after;
    };
    const Case cases[] = {
        {0, TMouseButton::mbLeft, 1},   {0, TMouseButton::mbRight, 2},
        {0, TMouseButton::mbMiddle, 0}, {1, TMouseButton::mbLeft, 0},
        {1, TMouseButton::mbRight, 0},  {1, TMouseButton::mbMiddle, 0},
        {2, TMouseButton::mbLeft, 0},   {2, TMouseButton::mbRight, 0},
        {2, TMouseButton::mbMiddle, 0}, {7, TMouseButton::mbLeft, 0},
        {7, TMouseButton::mbRight, 0},  {255, TMouseButton::mbMiddle, 0},
    };
    for (const Case& entry : cases) {
        // Converting to int makes the code print as a number even if its type is a character type.
        SCOPED_TRACE(testing::Message() << "code " << int{entry.before} << ", button "
                                        << static_cast<int>(entry.button));
        form->playerGrid = game::Grid{};
        form->playerGrid(4, 7) = entry.before;
        const game::Grid solution = form->solutionGrid;
        // The counter is not reset between cases, so the check is relative to its value before the
        // press.
        const int moves = form->moves;
        pressCell(4, 7, entry.button);
        game::Grid expected;
        expected(4, 7) = entry.after;
        // Comparing whole grids also proves that the other 99 cells stayed empty.
        EXPECT_EQ(form->playerGrid, expected);
        EXPECT_EQ(form->solutionGrid, solution);
        EXPECT_EQ(form->moves, moves + 1);
    }
}

TEST_F(PressFixture, ModifiersAndTheDoubleClickFlagAreIgnored) {
    struct Case {
        const char* name;
        forms::TShiftState shift;
    };
    const Case cases[] = {
        {"Shift", forms::ssShift | forms::ssLeft},
        {"Ctrl", forms::ssCtrl | forms::ssLeft},
        {"Alt", forms::ssAlt | forms::ssLeft},
        {"double click", forms::ssDouble | forms::ssLeft},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Without this reset the second case would press a filled cell and clear it, since a left
        // press turns 1 into 0.
        form->playerGrid = game::Grid{};
        form->moves = 0;
        // An offset of 60 lies in the second cell both ways (60 / 50 + 1 = 2), hence the check of
        // cell (2, 2).
        pressAt(kDesignCellLeft + 60, kDesignCellTop + 60, TMouseButton::mbLeft, entry.shift);
        EXPECT_EQ(form->playerGrid(2, 2), game::kFilled);
        EXPECT_EQ(form->moves, 1);
    }
}

// A double click arrives as a press and a second press with the double-click flag: the cell is
// filled and cleared again, and both count.
TEST_F(PressFixture, DoubleClickOnAnEmptyCellLeavesItEmptyAndCountsTwoMoves) {
    form->moves = 0;
    // Pixel (300, 300) is cell (2, 3): offsets 84 and 131 from the area's corner. Both presses are
    // queued before any is handled, and the cell goes 0, 1, 0.
    port.postPress(*form->Pb1, TMouseButton::mbLeft, 300, 300, forms::ssLeft);
    port.postPress(*form->Pb1, TMouseButton::mbLeft, 300, 300, forms::ssLeft | forms::ssDouble);
    port.processMessages();
    EXPECT_EQ(form->playerGrid, game::Grid{});
    EXPECT_EQ(form->moves, 2);
    EXPECT_EQ(form->L39->Caption(), "Züge 2");
}

TEST_F(PressFixture, MiddleButtonOnAnEmptyCellChangesNothingButCountsAndRepaints) {
    form->moves = 0;
    // The grid cannot show that this press was handled, because 0 stays 0; only the move counter
    // and one more call on the paint box's screen can.
    const auto callsBefore = port.screen(*form->Pb1).totalCalls();
    pressCell(5, 5, TMouseButton::mbMiddle);
    EXPECT_EQ(form->playerGrid, game::Grid{});
    EXPECT_EQ(form->moves, 1);
    EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), callsBefore + 1);
}

}  // namespace
