// The board cursor on the headless port: where the keys move it, what its presses do to each
// cell, the keys that keep their meaning, the focus it takes and gives back, its frame's pixels,
// and a game solved with the keyboard alone.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/board_description.h"

namespace {

using forms::TGridCell;
using forms::TShortCut;
using testing_support::kPictureOneColumnClues;
using testing_support::kPictureOneRowClues;
using testing_support::WindowFixture;

constexpr TShortCut kLeft = forms::vkLeft;
constexpr TShortCut kRight = forms::vkRight;
constexpr TShortCut kUp = forms::vkUp;
constexpr TShortCut kDown = forms::vkDown;
constexpr TShortCut kHome = forms::vkHome;
constexpr TShortCut kEnd = forms::vkEnd;
constexpr TShortCut kPageUp = forms::vkPrior;
constexpr TShortCut kPageDown = forms::vkNext;
constexpr TShortCut kSpace = forms::vkSpace;
constexpr TShortCut kShiftSpace = forms::scShift | forms::vkSpace;
constexpr TShortCut kContextKey = forms::vkApps;
constexpr TShortCut kShiftF10 = forms::scShift | forms::vkF10;
constexpr TShortCut kTab = forms::vkTab;
constexpr TShortCut kShiftTab = forms::scShift | forms::vkTab;

constexpr forms::TColor kHighlight = 0xD77800;  // the standard theme's highlight: RGB 0, 120, 215

class BoardCursor : public WindowFixture {
  protected:
    explicit BoardCursor(bool rasterise = false) {
        port.rasterise = rasterise;
        scriptBankPicture(1);
        show();
    }

    void key(TShortCut shortCut) {
        port.postKey(shortCut);
        port.processMessages();
    }

    // Shows the cursor if need be and takes it to a cell with the keys alone.
    void cursorTo(int column, int row) {
        if (!grid().CursorVisible()) {
            key(kRight);
        }
        key(kHome);
        key(kPageUp);
        for (int c = 1; c < column; ++c) {
            key(kRight);
        }
        for (int r = 1; r < row; ++r) {
            key(kDown);
        }
        ASSERT_EQ(grid().Cursor(), (TGridCell{column, row}));
    }

    forms::TCellGrid& grid() { return form->Pb1->Grid; }
    forms::TControl* focus() { return port.focusedControl(); }
};

TEST_F(BoardCursor, IsHiddenUntilAnArrowAndTheFirstArrowShowsItOnTheFirstCell) {
    EXPECT_FALSE(grid().CursorVisible());
    EXPECT_EQ(focus(), form->D8);  // the window opens with the focus on "Neues Spiel"
    // Keys that act only on a shown cursor leave it hidden and go to the focused button.
    for (const TShortCut other : {kHome, kEnd, kPageUp, kPageDown, kShiftSpace, kContextKey}) {
        key(other);
        EXPECT_FALSE(grid().CursorVisible());
        EXPECT_EQ(focus(), form->D8);
    }
    EXPECT_EQ(form->moves, 0);
    key(kDown);
    EXPECT_TRUE(grid().CursorVisible());
    EXPECT_EQ(grid().Cursor(), (TGridCell{1, 1}));  // shown, not moved
    EXPECT_EQ(focus(), form->Pb1);
    key(kDown);
    EXPECT_EQ(grid().Cursor(), (TGridCell{1, 2}));
    EXPECT_EQ(form->moves, 0);  // moving is no move of the game
}

TEST_F(BoardCursor, MovesOneCellAStepStopsAtTheEdgesAndJumpsWithHomeEndAndThePageKeys) {
    struct Case {
        const char* what;
        TGridCell from;
        TShortCut key;
        TGridCell to;
    };
    const Case cases[] = {
        {"left at the left edge", {1, 5}, kLeft, {1, 5}},
        {"up at the top edge", {4, 1}, kUp, {4, 1}},
        {"right at the right edge", {10, 3}, kRight, {10, 3}},
        {"down at the bottom edge", {6, 10}, kDown, {6, 10}},
        {"left", {5, 5}, kLeft, {4, 5}},
        {"right", {5, 5}, kRight, {6, 5}},
        {"up", {5, 5}, kUp, {5, 4}},
        {"down", {5, 5}, kDown, {5, 6}},
        {"Home: the first column", {7, 3}, kHome, {1, 3}},
        {"End: the last column", {7, 3}, kEnd, {10, 3}},
        {"Page Up: the first row", {7, 3}, kPageUp, {7, 1}},
        {"Page Down: the last row", {7, 3}, kPageDown, {7, 10}},
        {"Home in the first column", {1, 8}, kHome, {1, 8}},
        {"Page Down in the last row", {2, 10}, kPageDown, {2, 10}},
        {"a corner: right", {10, 10}, kRight, {10, 10}},
        {"a corner: down", {10, 10}, kDown, {10, 10}},
        {"a corner: up", {1, 1}, kUp, {1, 1}},
        {"Ctrl+arrow is no cursor key", {5, 5}, forms::scCtrl | forms::vkRight, {5, 5}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        cursorTo(entry.from.Column, entry.from.Row);
        const game::Grid cells = form->playerGrid;
        key(entry.key);
        EXPECT_EQ(grid().Cursor(), entry.to);
        EXPECT_TRUE(grid().CursorVisible());
        EXPECT_EQ(focus(), form->Pb1);
        EXPECT_EQ(form->playerGrid, cells);
        EXPECT_EQ(form->moves, 0);
    }
}

TEST_F(BoardCursor, EachPressKeyIsOnePressOnEachCellState) {
    struct Case {
        const char* key;
        TShortCut shortCut;
        game::CellCode before;
        game::CellCode after;
    };
    const Case cases[] = {
        {"Space", kSpace, game::kEmpty, game::kFilled},
        {"Space", kSpace, game::kFilled, game::kEmpty},
        {"Space", kSpace, game::kMarked, game::kEmpty},
        {"Shift+Space", kShiftSpace, game::kEmpty, game::kMarked},
        {"Shift+Space", kShiftSpace, game::kFilled, game::kEmpty},
        {"Shift+Space", kShiftSpace, game::kMarked, game::kEmpty},
        {"context-menu key", kContextKey, game::kEmpty, game::kMarked},
        {"context-menu key", kContextKey, game::kFilled, game::kEmpty},
        {"context-menu key", kContextKey, game::kMarked, game::kEmpty},
        {"Shift+F10", kShiftF10, game::kEmpty, game::kMarked},
        {"Shift+F10", kShiftF10, game::kFilled, game::kEmpty},
        {"Shift+F10", kShiftF10, game::kMarked, game::kEmpty},
        {"a code only a loaded game brings", kShiftSpace, 7, game::kEmpty},
    };
    cursorTo(4, 7);
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.key << " on code " << int{entry.before});
        form->playerGrid = game::Grid{};
        form->playerGrid(4, 7) = entry.before;
        const int moves = form->moves;
        const auto calls = port.screen(*form->Pb1).totalCalls();
        key(entry.shortCut);
        game::Grid expected;
        expected(4, 7) = entry.after;
        EXPECT_EQ(form->playerGrid, expected);
        EXPECT_EQ(form->moves, moves + 1);
        EXPECT_EQ(form->L39->Caption(), "Züge " + std::to_string(moves + 1));
        EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), calls + 1);  // repainted at once
        EXPECT_EQ(grid().Cursor(), (TGridCell{4, 7}));
        EXPECT_TRUE(grid().CursorVisible());
    }
    // Keys that are no press: Ctrl+Space and Alt+Space.
    const int moves = form->moves;
    key(forms::scCtrl | forms::vkSpace);
    key(forms::scAlt | forms::vkSpace);
    EXPECT_EQ(form->moves, moves);
}

TEST_F(BoardCursor, EnterAndEscKeepTheirMeaningWhileTheCursorIsShown) {
    cursorTo(3, 3);
    key(kSpace);
    ASSERT_EQ(form->moves, 1);
    scriptBankPicture(2);
    key(forms::vkReturn);
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->playerGrid, game::Grid{});
    EXPECT_TRUE(grid().CursorVisible());  // the new game is played where the cursor is
    EXPECT_EQ(focus(), form->Pb1);
    EXPECT_FALSE(port.quitRequested());
    key(forms::vkEscape);
    EXPECT_TRUE(port.quitRequested());
}

TEST_F(BoardCursor, SpaceOnAFocusedButtonStillPressesThatButton) {
    key(kTab);  // from "Neues Spiel" to "Hilfe"
    ASSERT_EQ(focus(), form->D2);
    const double startTime = form->startTime;
    random.integers({0, 2});  // help's first try: (1, 3), the first cell of picture 1
    key(kSpace);
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(form->playerGrid(1, 3), game::kFilled);  // help ran
    EXPECT_DOUBLE_EQ(form->startTime, startTime - 5.0 / 86400.0);
    EXPECT_EQ(form->moves, 0);
    EXPECT_FALSE(grid().CursorVisible());
}

TEST_F(BoardCursor, TabLeavesTheBoardToNeuesSpielAndTheBoardIsNoTabStop) {
    struct Case {
        const char* what;
        TShortCut leave;
        std::vector<const forms::TControl*> then;  // where the next Tabs go
    };
    const Case cases[] = {
        {"Tab",
         kTab,
         {form->D8, form->D2, form->D3, form->Button1, form->Button2, form->D8, form->D2}},
        {"Shift+Tab", kShiftTab, {form->Button2, form->D8, form->D2}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        cursorTo(6, 6);
        key(entry.leave);
        EXPECT_FALSE(grid().CursorVisible());
        std::vector<const forms::TControl*> visited;
        for (std::size_t step = 0; step < entry.then.size(); ++step) {
            visited.push_back(focus());
            key(kTab);
        }
        EXPECT_EQ(visited, entry.then);
    }
}

TEST_F(BoardCursor, AMousePressHidesItAndGivesTheFocusBackAsItWas) {
    key(kTab);
    key(kTab);
    ASSERT_EQ(focus(), form->D3);
    cursorTo(5, 5);
    ASSERT_EQ(focus(), form->Pb1);

    // A press on the board: the cursor goes, "Lösung" has the focus again, the press is played.
    const forms::TPoint centre = uzellbild::cellCentre(testing_support::designOrigin(), 2, 9);
    pressAt(centre.X, centre.Y);
    EXPECT_FALSE(grid().CursorVisible());
    EXPECT_EQ(focus(), form->D3);
    EXPECT_EQ(form->playerGrid(2, 9), game::kFilled);
    EXPECT_EQ(form->moves, 1);
    // The next arrow shows the cursor on the cell that press went to.
    key(kUp);
    EXPECT_EQ(grid().Cursor(), (TGridCell{2, 9}));
    EXPECT_TRUE(grid().CursorVisible());

    // A press on a button: the cursor goes and the button has the focus (and is pressed).
    int dialogs = 0;
    port.onFileDialog = [&](forms::TFileDialog&) -> std::optional<std::string> {
        ++dialogs;
        return std::nullopt;
    };
    port.postMousePress(*form->Button1);
    port.processMessages();
    EXPECT_FALSE(grid().CursorVisible());
    EXPECT_EQ(focus(), form->Button1);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(BoardCursor, TheArrowsInTheRulesMemoStayWithTheMemo) {
    port.postMousePress(*form->p7M6);
    port.processMessages();
    ASSERT_EQ(focus(), form->p7M6);
    for (const TShortCut caretKey : {kLeft, kRight, kUp, kDown, kHome, kEnd, kSpace}) {
        key(caretKey);
        EXPECT_FALSE(grid().CursorVisible());
        EXPECT_EQ(focus(), form->p7M6);
    }
    EXPECT_EQ(form->moves, 0);
    // Enter still starts a new game from the memo.
    scriptBankPicture(2);
    key(forms::vkReturn);
    EXPECT_TRUE(random.exhausted());
}

// Shift+F10 is the keyboard's right click. Away from the board it does nothing, and the form
// takes it so that no port hands it on to the system (Windows would open the menu bar, where the
// next Enter chooses "Beenden"); F10 alone is left to the system as its menu key.
TEST_F(BoardCursor, ShiftF10AwayFromTheBoardIsTakenAndDoesNothing) {
    int dialogs = 0;
    port.onFileDialog = [&dialogs](forms::TFileDialog&) -> std::optional<std::string> {
        ++dialogs;
        return std::nullopt;
    };
    int boxes = 0;
    port.onMessageBox = [&boxes](const auto&) { ++boxes; };
    const game::Grid player = form->playerGrid;
    const game::Grid solution = form->solutionGrid;
    const double startTime = form->startTime;
    for (forms::TWinControl* control : std::initializer_list<forms::TWinControl*>{
             form->D8, form->D2, form->D3, form->Button1, form->Button2, form->p7M6}) {
        SCOPED_TRACE(control->Name);
        port.focusControl(control);
        EXPECT_TRUE(form->KeyDown(forms::vkF10, forms::ssShift, control));
        EXPECT_FALSE(form->KeyDown(forms::vkF10, 0, control));
        key(kShiftF10);
        EXPECT_EQ(focus(), control);
        EXPECT_FALSE(grid().CursorVisible());
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->playerGrid, player);
    EXPECT_EQ(form->solutionGrid, solution);
    EXPECT_DOUBLE_EQ(form->startTime, startTime);
    // On the board it stays the right click.
    port.focusControl(form->D8);
    cursorTo(2, 2);
    key(kShiftF10);
    EXPECT_EQ(form->playerGrid(2, 2), game::kMarked);
    EXPECT_EQ(form->moves, 1);
}

TEST_F(BoardCursor, AKeyWhileTheFocusWentElsewhereHidesTheCursorFirst) {
    cursorTo(8, 2);
    // The focus leaves the board by the window system's own doing (nothing of the program's).
    port.focusControl(form->Button1);
    key(kSpace);  // on the button, not on the board
    EXPECT_FALSE(grid().CursorVisible());
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->playerGrid(8, 2), game::kEmpty);
}

TEST_F(BoardCursor, AKeyDuringTheRevealsWaitActsAsAClickWould) {
    cursorTo(1, 1);
    form->moves = 0;
    const std::size_t boardCalls = screenCalls().size();
    std::size_t callsDuringWait = 0;
    bool overlayBeforeKey = false;
    port.postAfter(500, [&] {
        overlayBeforeKey = screenCalls().size() > boardCalls;
        port.postKey(kShiftSpace);
    });
    port.postAfter(600, [&] { callsDuringWait = screenCalls().size(); });
    const auto clickedAt = port.clock().ticks();
    click(*form->D3);
    EXPECT_EQ(static_cast<std::uint32_t>(port.clock().ticks() - clickedAt), 2001u);
    EXPECT_TRUE(overlayBeforeKey);
    // The press repainted the board at once: the overlay went, the mark and the cursor came.
    EXPECT_LT(callsDuringWait, boardCalls + 5);
    EXPECT_EQ(form->playerGrid(1, 1), game::kMarked);
    EXPECT_EQ(form->moves, 1);
}

class RasterisedBoardCursor : public BoardCursor {
  protected:
    RasterisedBoardCursor() : BoardCursor(true) {}

    std::vector<forms::TColor> picture() {
        auto& screen = port.screen(*form->Pb1);
        std::vector<forms::TColor> pixels;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                pixels.push_back(screen.pixel(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(RasterisedBoardCursor, TheFrameChangesOnlyItsOwnPixelsAndNoneWhileHidden) {
    // The pixels of the frame in a cell: the two pixel lines inside each of its grid lines.
    const auto framePixels = [](int column, int row) {
        const auto origin = testing_support::designOrigin();
        const int left = uzellbild::columnLeft(origin, column);
        const int top = uzellbild::rowTop(origin, row);
        std::set<std::pair<int, int>> pixels;
        for (int d = 1; d <= 49; ++d) {
            for (const int edge : {1, 2, 48, 49}) {
                pixels.insert({left + d, top + edge});
                pixels.insert({left + edge, top + d});
            }
        }
        return pixels;
    };
    form->playerGrid(3, 2) = game::kFilled;
    form->playerGrid(7, 9) = game::kMarked;
    port.postPaint(*form->Pb1);
    port.processMessages();
    const std::vector<forms::TColor> hidden = picture();
    const int width = port.screen(*form->Pb1).width();
    struct Case {
        const char* what;
        int column;
        int row;
    };
    const Case cases[] = {{"on an empty cell", 1, 1},
                          {"on a filled cell", 3, 2},
                          {"on a marked cell", 7, 9},
                          {"in the last column and row", 10, 10}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        cursorTo(entry.column, entry.row);
        const std::vector<forms::TColor> shown = picture();
        const auto frame = framePixels(entry.column, entry.row);
        int changedOutside = 0;
        for (std::size_t at = 0; at < shown.size(); ++at) {
            const int x = static_cast<int>(at) % width;
            const int y = static_cast<int>(at) / width;
            if (frame.count({x, y}) != 0) {
                EXPECT_EQ(shown[at], kHighlight) << "(" << x << ", " << y << ")";
                // Under the frame lay only white: no grid line, square or dot is covered.
                EXPECT_EQ(hidden[at], forms::clWhite) << "(" << x << ", " << y << ")";
            } else if (shown[at] != hidden[at]) {
                ++changedOutside;
            }
        }
        EXPECT_EQ(changedOutside, 0);
    }
    // Tab takes the focus away: the board's pixels are those of the board without a cursor.
    key(kTab);
    EXPECT_EQ(picture(), hidden);
}

TEST_F(BoardCursor, AGameIsSolvedWithTheKeyboardAlone) {
    port.clock().advance(20000);  // 20 seconds of thinking: 60 points
    const game::Grid solution = form->solutionGrid;
    int presses = 0;
    key(kDown);  // shows the cursor on the first cell
    for (int row = 1; row <= game::kGridSize; ++row) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            if (solution(column, row) == game::kFilled) {
                cursorTo(column, row);
                key(kSpace);
                ++presses;
            } else if ((column + row) % 7 == 0) {
                cursorTo(column, row);
                key(kShiftF10);  // a mark now and then: marks never keep a game from its end
                ++presses;
            }
        }
    }
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0],
              "Zellbild gelöst! " + std::to_string(10000 - presses - 60) + " Punkte");
    EXPECT_EQ(form->moves, presses);
    EXPECT_EQ(form->score, 10000 - presses - 60);
    EXPECT_FALSE(form->Timer1->Enabled());
}

// ---- What a screen reader is told

TEST_F(BoardCursor, TheGridTellsNamesHeadersTheCursorAndEachPress) {
    forms::TCellGrid& board = grid();
    EXPECT_EQ(board.Name, "Spielfeld");
    EXPECT_EQ(board.Columns, 10);
    EXPECT_EQ(board.Rows, 10);
    for (int i = 1; i <= 10; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        EXPECT_EQ(board.ColumnHeader(i), uzellbild::columnHeader(i, kPictureOneColumnClues[at]));
        EXPECT_EQ(board.RowHeader(i), uzellbild::rowHeader(i, kPictureOneRowClues[at]));
    }
    EXPECT_EQ(board.ColumnHeader(3), "Spalte 3: 1 5");
    EXPECT_EQ(board.RowHeader(3), "Zeile 3: 2 1 1 2");
    EXPECT_EQ(board.CellName({7, 3}), "Zeile 3, Spalte 7, leer");
    EXPECT_EQ(board.CellName({0, 3}), "");  // outside the grid
    EXPECT_EQ(board.CellName({3, 11}), "");
    EXPECT_EQ(board.ColumnHeader(11), "");

    // The first paint told everything; each paint since tells what changed.
    ASSERT_FALSE(port.gridReports().empty());
    EXPECT_EQ(port.gridReports().front().RenamedCells.size(), 100u);
    EXPECT_TRUE(port.gridReports().front().HeadersChanged);

    cursorTo(7, 3);
    ASSERT_FALSE(port.gridReports().empty());
    const forms::TGridChanges moved = port.gridReports().back();
    EXPECT_TRUE(moved.CursorChanged);
    EXPECT_TRUE(moved.RenamedCells.empty());
    EXPECT_FALSE(moved.Pressed.has_value());

    const std::size_t before = port.gridReports().size();
    key(kSpace);
    ASSERT_EQ(port.gridReports().size(), before + 1);  // the press's own repaint
    const forms::TGridChanges pressed = port.gridReports().back();
    EXPECT_EQ(pressed.RenamedCells, (std::vector<TGridCell>{{7, 3}}));
    EXPECT_EQ(pressed.Pressed, (TGridCell{7, 3}));
    EXPECT_FALSE(pressed.HeadersChanged);
    EXPECT_FALSE(pressed.CursorChanged);
    EXPECT_EQ(board.CellName({7, 3}), "Zeile 3, Spalte 7, gefüllt");

    // A new game changes the headers; hiding the cursor is a change of the cursor.
    scriptBankPicture(2);
    key(forms::vkReturn);
    EXPECT_TRUE(port.gridReports().back().HeadersChanged);
    key(kTab);
    port.processMessages();
    EXPECT_TRUE(port.gridReports().back().CursorChanged);
}

}  // namespace
