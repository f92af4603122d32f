// The Windows program played with real keys from another process: the board cursor's focus, its
// frame on the screen, its presses and Tab, a mouse press hiding it, Enter and Esc while it
// shows, Shift+F10 and F10 away from the board, and a game solved with the keyboard alone.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/win32/program_under_test.h"

namespace {

using testing_support::cellCentreInBoard;
using testing_support::ProgramUnderTest;
using testing_support::waitUntil;

// One cell short of solved: the solution fills column 3 from row 2 to 4 and cell (7, 3); the
// player has column 3 and a mark on (5, 5), after 5 moves.
const std::vector<std::string> kAlmostSolved = {
    "5",          " 0.00000000000000E+0000",
    "0000000000", "0000000000",
    "0111000000", "0000000000",
    "0000000000", "0000000000",
    "0010000000", "0000000000",
    "0000000000", "0000000000",
    "0000000000", "0000000000",
    "0111000000", "0000000000",
    "0000200000", "0000000000",
    "0000000000", "0000000000",
    "0000000000", "0000000000",
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOrange = RGB(255, 192, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A pixel of the cursor's frame: on its left edge, just inside the cell's grid line.
POINT frameEdge(int column, int row) {
    POINT at = cellCentreInBoard(column, row);
    at.x -= 24;
    return at;
}

std::string classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return ProgramUnderTest::toUtf8(name);
}

class Win32Keyboard : public ::testing::Test {
  protected:
    Win32Keyboard() : program(kAlmostSolved) {}

    void SetUp() override {
        ASSERT_TRUE(program.running());
        // The saved game is loaded once the window is up: its filled cells show.
        ASSERT_TRUE(waitUntil([&] {
            return program.boardPixel(cellCentreInBoard(3, 2)) == kOrange;
        })) << "the saved game's board did not show";
    }

    bool frameAt(int column, int row) {
        return waitUntil([&] { return program.boardPixel(frameEdge(column, row)) == highlight; },
                         20000);
    }

    ProgramUnderTest program;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
};

TEST_F(Win32Keyboard, TheCursorTakesTheFocusShowsItsFrameAndPressesItsCell) {
    ASSERT_TRUE(waitUntil([&] { return program.focusWindow() != nullptr; }));
    EXPECT_EQ(ProgramUnderTest::windowText(program.focusWindow()), "Neues Spiel");
    EXPECT_EQ(program.boardPixel(frameEdge(1, 1)), kWhite);

    program.key(VK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return program.focusWindow() == program.paintBox; }));
    EXPECT_TRUE(frameAt(1, 1));
    program.key(VK_RIGHT);
    EXPECT_TRUE(frameAt(2, 1));
    EXPECT_EQ(program.boardPixel(frameEdge(1, 1)), kWhite);

    struct Step {
        const char* what;
        WORD key;
        bool shift;
        COLORREF centre;
    };
    const Step steps[] = {
        {"Shift+Space marks", VK_SPACE, true, kRed},
        {"the context-menu key clears", VK_APPS, false, kWhite},
        {"Shift+F10 marks", VK_F10, true, kRed},
        {"Space clears", VK_SPACE, false, kWhite},
        {"Space fills", VK_SPACE, false, kOrange},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        program.key(step.key, step.shift);
        EXPECT_TRUE(
            waitUntil([&] { return program.boardPixel(cellCentreInBoard(2, 1)) == step.centre; }));
        EXPECT_TRUE(frameAt(2, 1));
    }

    // Tab leaves the board to "Neues Spiel"; the frame goes.
    program.key(VK_TAB);
    EXPECT_TRUE(waitUntil([&] {
        HWND focus = program.focusWindow();
        return focus != nullptr && ProgramUnderTest::windowText(focus) == "Neues Spiel";
    }));
    EXPECT_EQ(classOf(program.focusWindow()), "Button");
    EXPECT_TRUE(waitUntil([&] { return program.boardPixel(frameEdge(2, 1)) == kWhite; }));
}

TEST_F(Win32Keyboard, AMousePressHidesTheCursorAndGivesTheFocusBack) {
    ASSERT_TRUE(waitUntil([&] { return program.focusWindow() != nullptr; }));
    program.key(VK_RIGHT);
    ASSERT_TRUE(frameAt(1, 1));
    ASSERT_TRUE(waitUntil([&] { return program.focusWindow() == program.paintBox; }));

    // A left click on the empty cell (5, 6) fills it, as ever; the frame goes and the focus is
    // back on "Neues Spiel", where it was before the arrow.
    program.click(cellCentreInBoard(5, 6));
    EXPECT_TRUE(waitUntil([&] { return program.boardPixel(cellCentreInBoard(5, 6)) == kOrange; }));
    EXPECT_TRUE(waitUntil([&] { return program.boardPixel(frameEdge(1, 1)) == kWhite; }));
    EXPECT_TRUE(waitUntil([&] {
        HWND focus = program.focusWindow();
        return focus != nullptr && ProgramUnderTest::windowText(focus) == "Neues Spiel";
    }));
    // The next arrow shows the cursor on the cell the click went to.
    program.key(VK_RIGHT);
    EXPECT_TRUE(frameAt(5, 6));
    EXPECT_EQ(program.boardPixel(frameEdge(1, 1)), kWhite);
}

TEST_F(Win32Keyboard, EnterAndEscActWhileTheCursorShowsAndSpacePressesAFocusedButton) {
    // Space on the focused "Neues Spiel" starts a new game: the saved game's cells go.
    ASSERT_TRUE(waitUntil([&] {
        HWND focus = program.focusWindow();
        return focus != nullptr && ProgramUnderTest::windowText(focus) == "Neues Spiel";
    }));
    program.key(VK_SPACE);
    ASSERT_TRUE(waitUntil([&] { return program.boardPixel(cellCentreInBoard(3, 2)) == kWhite; }));

    // With the cursor shown, Enter is a new game too: the cell the cursor filled goes.
    program.key(VK_DOWN);
    ASSERT_TRUE(frameAt(1, 1));
    program.key(VK_SPACE);
    ASSERT_TRUE(waitUntil([&] { return program.boardPixel(cellCentreInBoard(1, 1)) == kOrange; }));
    program.key(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return program.boardPixel(cellCentreInBoard(1, 1)) == kWhite; }));
    EXPECT_EQ(program.messageBox(), nullptr);

    // Esc ends the program, the cursor shown or not.
    program.key(VK_DOWN);
    program.key(VK_ESCAPE);
    EXPECT_TRUE(program.ended());
}

// Shift+F10 is the keyboard's right click, never the menu key: away from the board it does
// nothing, and the Enter after it starts a new game rather than choosing "Beenden" from the menu
// bar. F10 alone stays Windows' menu key.
TEST_F(Win32Keyboard, ShiftF10AwayFromTheBoardDoesNothingAndF10AloneOpensTheMenuBar) {
    const auto cells = [this] {
        std::vector<COLORREF> pixels;
        for (int column = 1; column <= 10; ++column) {
            for (int row = 1; row <= 10; ++row) {
                pixels.push_back(program.boardPixel(cellCentreInBoard(column, row)));
            }
        }
        return pixels;
    };
    ASSERT_TRUE(waitUntil([&] {
        HWND focus = program.focusWindow();
        return focus != nullptr && ProgramUnderTest::windowText(focus) == "Neues Spiel";
    }));
    HWND memo = program.childOfClass(L"Edit");
    ASSERT_NE(memo, nullptr);
    const std::string rules = ProgramUnderTest::windowText(memo);
    // The five buttons in the tab order, then the rules memo, which a click focuses.
    constexpr int kButtons = 5;
    for (int step = 0; step <= kButtons; ++step) {
        if (step == kButtons) {
            program.click(memo);
            ASSERT_TRUE(waitUntil([&] { return program.focusWindow() == memo; }));
        }
        HWND focused = program.focusWindow();
        ASSERT_NE(focused, nullptr);
        SCOPED_TRACE(step < kButtons ? ProgramUnderTest::windowText(focused) : "the rules memo");
        const std::vector<COLORREF> before = cells();
        program.key(VK_F10, true);
        EXPECT_FALSE(program.inMenuMode());
        EXPECT_EQ(program.messageBox(), nullptr);
        EXPECT_EQ(program.focusWindow(), focused);
        EXPECT_EQ(cells(), before);
        // Enter starts a new game; the program runs on, the focus where it was.
        program.key(VK_RETURN);
        EXPECT_FALSE(program.inMenuMode());
        if (step == 0) {
            EXPECT_TRUE(
                waitUntil([&] { return program.boardPixel(cellCentreInBoard(3, 2)) == kWhite; }));
        }
        EXPECT_TRUE(waitUntil([&] { return program.focusWindow() == focused; }));
        ASSERT_FALSE(program.ended(0));
        if (step + 1 < kButtons) {
            program.key(VK_TAB);
            ASSERT_TRUE(waitUntil([&] {
                HWND focus = program.focusWindow();
                return focus != nullptr && focus != focused;
            })) << "the program no longer takes keys";
        }
    }
    EXPECT_EQ(ProgramUnderTest::windowText(memo), rules);

    // F10 alone opens the menu bar, where Enter chooses "Beenden".
    program.key(VK_F10);
    EXPECT_TRUE(waitUntil([&] { return program.inMenuMode(); }));
    program.key(VK_RETURN);
    EXPECT_TRUE(program.ended());
}

TEST_F(Win32Keyboard, AGameIsSolvedWithTheKeyboardAlone) {
    program.key(VK_RIGHT);  // the cursor on (1, 1)
    ASSERT_TRUE(frameAt(1, 1));
    for (int step = 0; step < 6; ++step) {
        program.key(VK_RIGHT);
    }
    program.key(VK_DOWN);
    program.key(VK_DOWN);
    ASSERT_TRUE(frameAt(7, 3));
    program.key(VK_SPACE);
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = program.messageBox()) != nullptr; }))
        << "no solved message";
    EXPECT_EQ(ProgramUnderTest::windowText(box), "Zellbild");
    // 6 moves and a few seconds: 9994 points less 3 a second.
    const std::string text = ProgramUnderTest::boxText(box);
    std::smatch score;
    ASSERT_TRUE(std::regex_match(text, score, std::regex("Zellbild gelöst! ([0-9]+) Punkte")))
        << text;
    EXPECT_LE(std::stoi(score[1]), 9994);
    EXPECT_GT(std::stoi(score[1]), 9000);
    EXPECT_EQ(program.boardPixel(cellCentreInBoard(7, 3)), kOrange);
    // Enter closes the box; Esc then ends the program.
    program.key(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return program.messageBox() == nullptr; }));
    program.key(VK_ESCAPE);
    EXPECT_TRUE(program.ended());
}

}  // namespace
