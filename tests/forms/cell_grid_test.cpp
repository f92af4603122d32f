// The grid of cells a paint box shows, on a small grid of its own (4 columns, 3 rows of 10-pixel
// cells) on the headless port: its texts, its cells' places, the cursor's moves and presses, the
// focus it takes and gives back, and what the port is told after each paint.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using forms::TCursorAction;
using forms::TGridCell;
using forms::TMouseButton;

// Together these make 12 cells on a box of 40 by 30 pixels, so x runs from 0 to 39 and y from 0 to
// 29; the numbers expected in the tests follow from them.
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kCell = 10;  // pixels a side

// A window holding a button and a paint box that shows the grid; each paint tells the port.
class CellGridTest : public ::testing::Test {
  protected:
    // Sets up the controls and the grid completely before the window is created and shown, so the
    // first paint already finds every callback and all 12 names.
    CellGridTest() {
        button->SetParent(&form);
        button->TabOrder = 0;
        box->SetParent(&form);
        box->SetBounds(0, 0, kColumns * kCell, kRows * kCell);
        grid().Columns = kColumns;
        grid().Rows = kRows;
        grid().Name = "Raster";
        // Looks the name up at the time of the call, so a test renames a cell by changing names.
        // Cell (3, 2) reads entry (2 - 1) * 4 + 3 - 1 = 6; at() throws for a place outside the
        // list instead of reading past it.
        grid().OnCellName = [this](int column, int row) {
            return names.at(static_cast<std::size_t>((row - 1) * kColumns + column - 1));
        };
        grid().OnColumnHeader = [](int column) { return "S" + std::to_string(column); };
        grid().OnRowHeader = [](int row) { return "Z" + std::to_string(row); };
        // Left, top, right and bottom, where right and bottom are the first pixels of the next
        // cell: column 1 spans x 0 to 9 and has 10 as its right edge.
        grid().OnCellBounds = [](int column, int row) {
            return forms::TRect{(column - 1) * kCell, (row - 1) * kCell, column * kCell,
                                row * kCell};
        };
        // Only records the press. The names stay as they are, so a test decides by itself whether
        // a press also renames a cell.
        grid().OnCellPress = [this](forms::TObject*, TMouseButton pressedWith,
                                    forms::TShiftState shift, int column, int row) {
            presses.push_back(Press{pressedWith, shift, {column, row}});
        };
        // The reports in port.gridReports() come from this call, made at the end of a paint;
        // without it the port would hear nothing of the grid.
        box->OnPaint = [this](forms::TObject*) { grid().Painted(); };
        // Rows outside, columns inside: the order must match the index that OnCellName computes.
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                names.push_back(std::to_string(column) + "," + std::to_string(row));
            }
        }
        port.createWindow(form);
        port.showWindow(form);
    }
    // Runs before any member is destroyed, so the port and the form are both still there when the
    // window goes.
    ~CellGridTest() override { port.destroyWindow(form); }

    forms::TCellGrid& grid() { return box->Grid; }
    // Repaints the paint box from the loop, as a change on the board does.
    void paint() {
        // Invalidate only asks for a paint; it takes place when ProcessMessages runs the loop, and
        // a report can be read after that.
        box->Invalidate();
        application.ProcessMessages();
    }

    // What OnCellPress was called with, kept so that a test can compare it afterwards.
    struct Press {
        TMouseButton button;
        forms::TShiftState shift;
        TGridCell cell;
    };

    // The order of these members matters: the application is built on the port, and the button and
    // the box on the form. They are destroyed in reverse, so the port outlives the application and
    // the form.
    headlessport::HeadlessPort port;
    forms::TApplication application{port};
    forms::TForm form{nullptr};
    forms::TButton* button = new forms::TButton(&form);
    forms::TPaintBox* box = new forms::TPaintBox(&form);
    std::vector<std::string> names;  // row by row
    std::vector<Press> presses;
};

TEST_F(CellGridTest, TellsTheProgramsTextsInsideTheGridAndEmptyOnesOutside) {
    EXPECT_TRUE(grid().Active());
    EXPECT_EQ(grid().CellName({1, 1}), "1,1");
    EXPECT_EQ(grid().CellName({4, 3}), "4,3");
    EXPECT_EQ(grid().CellName({3, 2}), "3,2");
    EXPECT_EQ(grid().ColumnHeader(4), "S4");
    EXPECT_EQ(grid().RowHeader(3), "Z3");
    // Each of these cells is one step beyond a single edge while its other coordinate is valid, so
    // each of the four limits is tested by itself.
    for (const TGridCell outside :
         {TGridCell{0, 1}, TGridCell{5, 1}, TGridCell{1, 0}, TGridCell{1, 4}}) {
        SCOPED_TRACE(std::to_string(outside.Column) + "," + std::to_string(outside.Row));
        EXPECT_EQ(grid().CellName(outside), "");
        EXPECT_EQ(grid().CellBounds(outside), forms::TRect{});
    }
    EXPECT_EQ(grid().ColumnHeader(0), "");
    EXPECT_EQ(grid().ColumnHeader(5), "");
    EXPECT_EQ(grid().RowHeader(4), "");
    // A text the program fails to give is an empty one, not an exception in the port's loop.
    grid().OnCellName = [](int, int) -> std::string { throw std::runtime_error("kaputt"); };
    EXPECT_EQ(grid().CellName({1, 1}), "");
    // A callback that is not set counts like one that fails: the text is empty.
    grid().OnRowHeader = nullptr;
    EXPECT_EQ(grid().RowHeader(1), "");
}

// The index is (row - 1) * 4 + column - 1, so (3, 2) is 4 + 2 = 6 and the last cell, (4, 3), is
// 11. CellOfIndex must undo CellIndex for each listed cell; outside the grid one answers nullopt
// and the other -1.
TEST_F(CellGridTest, NumbersTheCellsRowByRowFromZero) {
    struct Case {
        TGridCell cell;
        int index;
    };
    const Case cases[] = {{{1, 1}, 0}, {{4, 1}, 3}, {{1, 2}, 4}, {{3, 2}, 6}, {{4, 3}, 11}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.index);
        EXPECT_TRUE(grid().Contains(entry.cell));
        EXPECT_EQ(grid().CellIndex(entry.cell), entry.index);
        EXPECT_EQ(grid().CellOfIndex(entry.index), entry.cell);
    }
    for (const TGridCell outside :
         {TGridCell{0, 1}, TGridCell{5, 1}, TGridCell{1, 0}, TGridCell{1, 4}}) {
        EXPECT_FALSE(grid().Contains(outside));
        EXPECT_EQ(grid().CellIndex(outside), -1);
    }
    EXPECT_EQ(grid().CellOfIndex(-1), std::nullopt);
    EXPECT_EQ(grid().CellOfIndex(12), std::nullopt);
    // One below the smallest 32-bit number, computed in 64 bits because an int cannot hold it. The
    // index has to be judged at its full width, not cut down first.
    EXPECT_EQ(grid().CellOfIndex(std::int64_t{-2147483648LL} - 1), std::nullopt);
    grid().Columns = 0;  // no grid: no cells, and no division by its width
    EXPECT_EQ(grid().CellOfIndex(0), std::nullopt);
    EXPECT_EQ(grid().CellIndex({1, 1}), -1);
}

TEST_F(CellGridTest, FindsTheCellOfAPoint) {
    // The parentheses around the rectangle are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(grid().CellBounds({2, 3}), (forms::TRect{10, 20, 20, 30}));
    struct Case {
        int x;
        int y;
        std::optional<TGridCell> expected;
    };
    // The pairs sit on both sides of the borders: x 9 is still column 1 and x 10 is column 2,
    // while x 40 and y 30 are just outside. For x -1 a plain division would mislead, as -1 / 10 is
    // 0 in C++ and would look like the first column.
    const Case cases[] = {
        {0, 0, TGridCell{1, 1}},   {9, 9, TGridCell{1, 1}},   {10, 9, TGridCell{2, 1}},
        {39, 29, TGridCell{4, 3}}, {15, 25, TGridCell{2, 3}}, {40, 5, std::nullopt},
        {5, 30, std::nullopt},     {-1, 5, std::nullopt},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.x) + "," + std::to_string(entry.y));
        EXPECT_EQ(grid().CellAt(entry.x, entry.y), entry.expected);
    }
}

TEST_F(CellGridTest, TheCursorMovesACellAStepStopsAtTheEdgesAndJumpsToThem) {
    EXPECT_EQ(grid().Cursor(), (TGridCell{1, 1}));
    // Cursor tells the place even while the cursor is hidden; CursorCell tells it only while it is
    // shown.
    EXPECT_EQ(grid().CursorCell(), std::nullopt) << "hidden";
    grid().ShowCursor(nullptr);
    EXPECT_EQ(grid().CursorCell(), (TGridCell{1, 1}));
    struct Step {
        TCursorAction action;
        TGridCell expected;
    };
    // Each step starts where the one before ended. From (2, 2) LastColumn keeps the row and gives
    // (4, 2), where Right has no effect: the cursor does not wrap into the next row. PressLeft
    // presses without moving.
    const Step steps[] = {
        {TCursorAction::Left, {1, 1}},       {TCursorAction::Up, {1, 1}},
        {TCursorAction::Right, {2, 1}},      {TCursorAction::Down, {2, 2}},
        {TCursorAction::LastColumn, {4, 2}}, {TCursorAction::Right, {4, 2}},
        {TCursorAction::LastRow, {4, 3}},    {TCursorAction::Down, {4, 3}},
        {TCursorAction::FirstRow, {4, 1}},   {TCursorAction::FirstColumn, {1, 1}},
        {TCursorAction::PressLeft, {1, 1}},
    };
    for (const Step& step : steps) {
        grid().Act(step.action, 0);
        EXPECT_EQ(grid().CursorCell(), step.expected) << static_cast<int>(step.action);
    }
}

TEST_F(CellGridTest, ThePressKeysPressTheCursorsCellWithShiftCtrlAndAltOnly) {
    // The two moves bring the cursor from (1, 1) over (2, 1) to (2, 2), the cell both presses must
    // name.
    grid().ShowCursor(nullptr);
    grid().Act(TCursorAction::Right, 0);
    grid().Act(TCursorAction::Down, 0);
    // The state of the mouse buttons and the double-click mark are taken out on the way: of the
    // three flags passed, only ssShift may reach OnCellPress.
    grid().Act(TCursorAction::PressLeft, forms::ssShift | forms::ssLeft | forms::ssDouble);
    grid().Act(TCursorAction::PressRight, forms::ssCtrl);
    // An ASSERT, because the lines below index both entries and must not run with fewer.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].button, TMouseButton::mbLeft);
    EXPECT_EQ(presses[0].shift, forms::ssShift);
    EXPECT_EQ(presses[0].cell, (TGridCell{2, 2}));
    EXPECT_EQ(presses[1].button, TMouseButton::mbRight);
    EXPECT_EQ(presses[1].shift, forms::ssCtrl);
    EXPECT_EQ(presses[1].cell, (TGridCell{2, 2}));
}

TEST_F(CellGridTest, TheCursorTakesTheFocusAndGivesItBackOnlyWhenAsked) {
    port.focusControl(button);
    // The argument is the control that gets the focus back later; the box itself takes it now.
    grid().ShowCursor(button);
    EXPECT_TRUE(grid().CursorVisible());
    EXPECT_EQ(port.focusedControl(), box);
    grid().HideCursor(true);
    EXPECT_FALSE(grid().CursorVisible());
    EXPECT_EQ(port.focusedControl(), button);

    grid().ShowCursor(button);
    // With false the cursor is hidden but the focus stays on the box, although the button was
    // named as the control to return to.
    grid().HideCursor(false);  // the Tab keys: the form gives the focus on
    EXPECT_EQ(port.focusedControl(), box);
}

TEST_F(CellGridTest, EachPaintTellsThePortWhatChangedSinceTheLast) {
    paint();
    // Exactly one: showing the window in the constructor has left no report of its own, so this
    // first one lists all 12 cells as renamed.
    ASSERT_EQ(port.gridReports().size(), 1u);
    // A copy, since back() means another report as soon as the next paint has added one.
    const forms::TGridChanges first = port.gridReports().back();
    EXPECT_EQ(first.RenamedCells.size(), static_cast<std::size_t>(kColumns * kRows));
    EXPECT_EQ(first.RenamedCells.front(), (TGridCell{1, 1}));
    EXPECT_EQ(first.RenamedCells.back(), (TGridCell{4, 3}));
    EXPECT_TRUE(first.HeadersChanged);
    EXPECT_FALSE(first.CursorChanged);

    // An unchanged grid still sends a report, but an empty one: names and headers are compared
    // with those of the paint before.
    paint();
    const forms::TGridChanges nothing = port.gridReports().back();
    EXPECT_TRUE(nothing.RenamedCells.empty());
    EXPECT_FALSE(nothing.HeadersChanged);
    EXPECT_FALSE(nothing.CursorChanged);
    EXPECT_FALSE(nothing.Pressed.has_value());

    // A press on (3, 2): the cell's new name, the press and the cursor (hidden) moved there.
    names[1 * kColumns + 2] = "3,2 gedrückt";
    // Only noted here; the port learns of it with the next paint, in the same report as the new
    // name of entry 1 * 4 + 2 = 6, which is cell (3, 2).
    grid().CellPressed({3, 2});
    paint();
    const forms::TGridChanges pressed = port.gridReports().back();
    EXPECT_EQ(pressed.RenamedCells, (std::vector<TGridCell>{{3, 2}}));
    EXPECT_EQ(pressed.Pressed, (TGridCell{3, 2}));
    EXPECT_FALSE(pressed.CursorChanged) << "the cursor is hidden";
    EXPECT_EQ(grid().Cursor(), (TGridCell{3, 2}));

    // Showing the cursor asks for a repaint by itself, so running the loop is enough and paint()
    // is not needed.
    grid().ShowCursor(nullptr);
    application.ProcessMessages();  // the cursor's own repaint
    EXPECT_TRUE(port.gridReports().back().CursorChanged);
    // A press is told once: the report after the one that carried it no longer has it.
    EXPECT_FALSE(port.gridReports().back().Pressed.has_value());
}

TEST_F(CellGridTest, AGridWithoutColumnsOrRowsIsNoneAndTellsNothing) {
    // Set before the loop has run for the first time, so no paint has reported the full grid yet
    // and the list can be expected to stay empty. The rows are left at 3: one zero is enough to
    // make it no grid.
    grid().Columns = 0;
    EXPECT_FALSE(grid().Active());
    EXPECT_EQ(form.GridPaintBox(), nullptr);
    paint();
    EXPECT_TRUE(port.gridReports().empty());
}

}  // namespace
