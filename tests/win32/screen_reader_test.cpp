// A screen reader's view of the Windows program, from a process of its own through MSAA: the
// board's table with its 100 named cells, the clues as their descriptions, the focus following
// the board cursor, the WinEvents of a move and a press, and the solved message's dialog.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h: MSAA.
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/win32/program_under_test.h"

namespace {

using testing_support::ProgramUnderTest;

// One cell short of solved: the solution fills column 3 from row 2 to 4 and cell (7, 3); the
// player has column 3 and a mark on (5, 5).
const std::vector<std::string> kSolution = {"0000000000", "0000000000", "0111000000", "0000000000",
                                            "0000000000", "0000000000", "0010000000", "0000000000",
                                            "0000000000", "0000000000"};
const std::vector<std::string> kPlayer = {"0000000000", "0000000000", "0111000000", "0000000000",
                                          "0000200000", "0000000000", "0000000000", "0000000000",
                                          "0000000000", "0000000000"};

std::vector<std::string> savedGame() {
    std::vector<std::string> lines = {"5", " 0.00000000000000E+0000"};
    lines.insert(lines.end(), kSolution.begin(), kSolution.end());
    lines.insert(lines.end(), kPlayer.begin(), kPlayer.end());
    return lines;
}

std::string cellName(int column, int row, const std::vector<std::string>& grid) {
    const char code = grid[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)];
    const char* state = code == '1' ? "gefüllt" : code == '2' ? "markiert" : "leer";
    // Built by appending: GCC 12 sees a false overlap in "literal" + std::string (-Wrestrict).
    std::string name = "Zeile ";
    name.append(std::to_string(row)).append(", Spalte ").append(std::to_string(column));
    return name.append(", ").append(state);
}

std::string spokenClue(const std::string& cells) {
    std::vector<int> runs;
    int run = 0;
    for (const char cell : cells + "0") {
        if (cell == '1') {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    std::string spoken;
    for (const int length : runs) {
        if (!spoken.empty()) {
            spoken += ' ';
        }
        spoken += std::to_string(length);
    }
    return spoken.empty() ? "0" : spoken;
}

VARIANT childId(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The text a call gave, or the error it ended with (so that a failure says which).
std::string textOf(HRESULT result, BSTR text) {
    std::string utf8;
    if (SUCCEEDED(result) && text != nullptr) {
        utf8 = ProgramUnderTest::toUtf8(text);
    } else if (FAILED(result)) {
        char error[32];
        std::snprintf(error, sizeof(error), "<error 0x%08lx>", static_cast<unsigned long>(result));
        utf8 = error;
    }
    SysFreeString(text);
    return utf8;
}

std::string nameOf(IAccessible& object, long id) {
    BSTR name = nullptr;
    const HRESULT result = object.get_accName(childId(id), &name);
    return textOf(result, name);
}

std::string descriptionOf(IAccessible& object, long id) {
    BSTR description = nullptr;
    const HRESULT result = object.get_accDescription(childId(id), &description);
    return textOf(result, description);
}

long roleOf(IAccessible& object, long id) {
    VARIANT role;
    VariantInit(&role);
    return SUCCEEDED(object.get_accRole(childId(id), &role)) && role.vt == VT_I4 ? role.lVal : 0;
}

// The focused child: its id, CHILDID_SELF, or -1 for none.
long focusOf(IAccessible& object) {
    VARIANT focus;
    VariantInit(&focus);
    if (FAILED(object.get_accFocus(&focus)) || focus.vt != VT_I4) {
        VariantClear(&focus);
        return -1;
    }
    return focus.lVal;
}

// The WinEvents of the program's windows, as a screen reader hooks them out of its process.
struct WinEventRecord {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<WinEventRecord> heardEvents;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                         DWORD) {
    heardEvents.push_back(WinEventRecord{event, window, object, child});
}

// Waits and lets the hook's events in, as a screen reader's loop does.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    return testing_support::waitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            return condition();
        },
        milliseconds);
}

bool heard(DWORD event, HWND window, LONG child) {
    return std::any_of(heardEvents.begin(), heardEvents.end(), [&](const WinEventRecord& record) {
        return record.event == event && record.window == window && record.object == OBJID_CLIENT &&
               record.child == child;
    });
}

class ScreenReader : public ::testing::Test {
  protected:
    ScreenReader() : program(savedGame()) { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ScreenReader() override {
        if (board != nullptr) {
            board->Release();
        }
        CoUninitialize();
    }

    void SetUp() override {
        ASSERT_TRUE(program.running());
        ASSERT_EQ(
            AccessibleObjectFromWindow(program.paintBox, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&board)),
            S_OK);
        ASSERT_NE(board, nullptr);
        // The saved game is loaded once the window is up: then its clues are the descriptions.
        ASSERT_TRUE(
            pumpUntil([&] { return descriptionOf(*board, 3) == "Spalte 3: 3; Zeile 1: 0"; }, 30000))
            << "description of child 3: " << descriptionOf(*board, 3)
            << ", name of the table: " << nameOf(*board, CHILDID_SELF)
            << ", name of child 3: " << nameOf(*board, 3);
    }

    ProgramUnderTest program;
    IAccessible* board = nullptr;
};

TEST_F(ScreenReader, TheBoardIsATableOf100NamedCellsWithTheCluesAsDescriptions) {
    EXPECT_EQ(roleOf(*board, CHILDID_SELF), ROLE_SYSTEM_TABLE);
    EXPECT_EQ(nameOf(*board, CHILDID_SELF), "Spielfeld");
    long count = 0;
    ASSERT_EQ(board->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 100);
    int wrongNames = 0;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const long id = (row - 1) * 10 + column;
            SCOPED_TRACE(testing::Message() << "child " << id);
            if (nameOf(*board, id) != cellName(column, row, kPlayer)) {
                ++wrongNames;
                ADD_FAILURE() << nameOf(*board, id);
            }
            EXPECT_EQ(roleOf(*board, id), ROLE_SYSTEM_CELL);
            std::string rowCells;
            for (const std::string& columnCells : kSolution) {
                rowCells += columnCells[static_cast<std::size_t>(row - 1)];
            }
            EXPECT_EQ(descriptionOf(*board, id),
                      "Spalte " + std::to_string(column) + ": " +
                          spokenClue(kSolution[static_cast<std::size_t>(column - 1)]) + "; Zeile " +
                          std::to_string(row) + ": " + spokenClue(rowCells));
        }
    }
    EXPECT_EQ(wrongNames, 0);
    // The cells are simple elements of the table, and a child beyond them is no child.
    IDispatch* cell = nullptr;
    EXPECT_EQ(board->get_accChild(childId(27), &cell), S_FALSE);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(roleOf(*board, 101), 0);
    // A cell lies where the board shows it.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(board->accLocation(&left, &top, &width, &height, childId(27)), S_OK);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 50);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(board->accHitTest(left + 25, top + 25, &hit), S_OK);
    POINT corner = testing_support::cellCentreInBoard(7, 3);
    ClientToScreen(program.paintBox, &corner);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 27) << "cell 27 at (" << left << ", " << top
                            << "), its centre on the screen " << corner.x << ", " << corner.y;
}

TEST_F(ScreenReader, TheFocusFollowsTheCursorAndAPressRenamesItsCell) {
    HWINEVENTHOOK hook = nullptr;
    DWORD processId = 0;
    GetWindowThreadProcessId(program.paintBox, &processId);
    hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, &onWinEvent,
                           processId, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    heardEvents.clear();

    EXPECT_EQ(focusOf(*board), -1);  // the focus is on "Neues Spiel"
    program.key(VK_RIGHT);
    EXPECT_TRUE(pumpUntil([&] { return focusOf(*board) == 1; })) << focusOf(*board);
    for (int step = 0; step < 6; ++step) {
        program.key(VK_RIGHT);
    }
    program.key(VK_DOWN);
    program.key(VK_DOWN);
    const long pressed = (3 - 1) * 10 + 7;
    EXPECT_TRUE(pumpUntil([&] { return focusOf(*board) == pressed; })) << focusOf(*board);
    VARIANT state;
    VariantInit(&state);
    ASSERT_EQ(board->get_accState(childId(pressed), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(pumpUntil([&] { return heard(EVENT_OBJECT_FOCUS, program.paintBox, pressed); }))
        << "no focus event for the cursor's cell";

    program.key(VK_SPACE);
    EXPECT_TRUE(pumpUntil([&] { return nameOf(*board, pressed) == "Zeile 3, Spalte 7, gefüllt"; }))
        << nameOf(*board, pressed);
    EXPECT_TRUE(pumpUntil([&] {
        return heard(EVENT_OBJECT_NAMECHANGE, program.paintBox, pressed);
    })) << "no name-change event for the pressed cell";

    // The press solved the game: the message box's title and its text, as the system's own
    // objects of the box and of its text give them to a screen reader. (Wine's window objects
    // have no name and its client objects no role but "client", so the client objects are read.)
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = program.messageBox()) != nullptr; }));
    const auto clientName = [](HWND window) {
        IAccessible* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object)))) {
            return std::string("<no object>");
        }
        const std::string name = nameOf(*object, CHILDID_SELF);
        object->Release();
        return name;
    };
    EXPECT_EQ(clientName(box), "Zellbild");
    const std::string said = clientName(GetDlgItem(box, 0xFFFF));
    EXPECT_TRUE(std::regex_match(said, std::regex("Zellbild gelöst! [0-9]+ Punkte"))) << said;
    std::printf("     a screen reader reads the box \"%s\": \"%s\"\n", clientName(box).c_str(),
                said.c_str());
    UnhookWinEvent(hook);
}

}  // namespace
