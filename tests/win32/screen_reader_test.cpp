// A screen reader's view of the Windows program, from a process of its own through MSAA: the
// board's table with its 100 named cells, the clues as their descriptions, the focus following
// the board cursor, the WinEvents of a move and a press, the solved message's and an error's
// boxes, and the window's buttons, labels and rules.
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
#include "tests/win32/win32_test_support.h"

namespace {

using testing_support::childId;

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

// What the system's client object of a window answers: its name, role and value, as a screen
// reader reads a standard control.
struct ClientObject {
    std::string name;
    long role = 0;
    std::string value;
};

ClientObject clientObjectOf(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        return ClientObject{"<no object>", 0, ""};
    }
    ClientObject read{nameOf(*object, CHILDID_SELF), roleOf(*object, CHILDID_SELF), ""};
    BSTR value = nullptr;
    const HRESULT result = object->get_accValue(childId(CHILDID_SELF), &value);
    read.value = textOf(result, value);
    object->Release();
    return read;
}

// The program's child windows of a class, in the order they are made.
std::vector<HWND> childWindows(HWND parent, const wchar_t* windowClass) {
    struct Search {
        const wchar_t* windowClass;
        std::vector<HWND> found;
    } search{windowClass, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, wanted.windowClass) == 0) {
                wanted.found.push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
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

// A hook on the WinEvents of one process for the length of a test.
class WinEventHook {
  public:
    WinEventHook(DWORD first, DWORD last, DWORD processId)
        : hook_(SetWinEventHook(first, last, nullptr, &onWinEvent, processId, 0,
                                WINEVENT_OUTOFCONTEXT)) {
        heardEvents.clear();
    }
    ~WinEventHook() {
        if (hook_ != nullptr) {
            UnhookWinEvent(hook_);
        }
    }
    WinEventHook(const WinEventHook&) = delete;
    WinEventHook& operator=(const WinEventHook&) = delete;
    bool active() const { return hook_ != nullptr; }

  private:
    HWINEVENTHOOK hook_;
};

long timesHeard(DWORD event, HWND window, LONG child) {
    return static_cast<long>(
        std::count_if(heardEvents.begin(), heardEvents.end(), [&](const WinEventRecord& record) {
            return record.event == event && record.window == window &&
                   record.object == OBJID_CLIENT && record.child == child;
        }));
}

bool heard(DWORD event, HWND window, LONG child) {
    return timesHeard(event, window, child) > 0;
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
    DWORD processId = 0;
    GetWindowThreadProcessId(program.paintBox, &processId);
    const WinEventHook hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, processId);
    ASSERT_TRUE(hook.active());

    EXPECT_EQ(focusOf(*board), -1);  // the focus is on "Neues Spiel"
    program.key(VK_RIGHT);
    EXPECT_TRUE(pumpUntil([&] { return focusOf(*board) == 1; })) << focusOf(*board);
    // The cell's focus is told, after the system told the paint box's; once, as the count shows
    // when the events of the keys after it have come in.
    EXPECT_TRUE(pumpUntil([&] { return heard(EVENT_OBJECT_FOCUS, program.paintBox, 1); }));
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
    EXPECT_EQ(timesHeard(EVENT_OBJECT_FOCUS, program.paintBox, 1), 1);

    program.key(VK_SPACE);
    EXPECT_TRUE(pumpUntil([&] { return nameOf(*board, pressed) == "Zeile 3, Spalte 7, gefüllt"; }))
        << nameOf(*board, pressed);
    EXPECT_TRUE(pumpUntil([&] {
        return heard(EVENT_OBJECT_NAMECHANGE, program.paintBox, pressed);
    })) << "no name-change event for the pressed cell";

    // The press solved the game: the message box is a dialog of the system's, read through the
    // system's objects of its windows. Wine's oleacc (8.0) answers E_NOTIMPL for every property
    // of a window object (OBJID_WINDOW), and a client object's role is ROLE_SYSTEM_CLIENT for
    // every window class but the edit control; Windows gives the box ROLE_SYSTEM_DIALOG, its
    // text ROLE_SYSTEM_STATICTEXT and its button ROLE_SYSTEM_PUSHBUTTON. Nor does Wine's user32
    // send any WinEvent for the box: no EVENT_SYSTEM_DIALOGSTART, with which Windows announces
    // it, and no EVENT_OBJECT_FOCUS for its button. So the names of the box's client objects are
    // read here, and which of its windows has the focus.
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = program.messageBox()) != nullptr; }));
    EXPECT_EQ(clientObjectOf(box).name, "Zellbild");
    const std::string said = clientObjectOf(GetDlgItem(box, 0xFFFF)).name;
    EXPECT_TRUE(std::regex_match(said, std::regex("Zellbild gelöst! [0-9]+ Punkte"))) << said;
    ASSERT_TRUE(pumpUntil([&] { return program.focusWindow() != nullptr; }));
    EXPECT_EQ(GetAncestor(program.focusWindow(), GA_ROOT), box);
    EXPECT_EQ(clientObjectOf(program.focusWindow()).name, "OK");
    std::printf("     a screen reader reads the box \"%s\": \"%s\", its focus on \"%s\"\n",
                clientObjectOf(box).name.c_str(), said.c_str(),
                clientObjectOf(program.focusWindow()).name.c_str());

    // Enter closes the box; the focus is back on the board, and on the cursor's cell once more.
    const long focusEventsBefore = timesHeard(EVENT_OBJECT_FOCUS, program.paintBox, pressed);
    program.key(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return program.messageBox() == nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return focusOf(*board) == pressed; })) << focusOf(*board);
    EXPECT_TRUE(pumpUntil([&] {
        return timesHeard(EVENT_OBJECT_FOCUS, program.paintBox, pressed) > focusEventsBefore;
    })) << "no focus event for the cursor's cell after the box";
}

TEST_F(ScreenReader, TheButtonsLabelsAndRulesReadAsTheyShow) {
    // Buttons and labels: their text is the name of their client objects. (Their roles are
    // "client" under Wine, see above; Windows says push button and static text.)
    std::vector<std::string> buttons;
    for (HWND button : childWindows(program.form, L"Button")) {
        const ClientObject read = clientObjectOf(button);
        EXPECT_EQ(read.name, ProgramUnderTest::windowText(button));
        buttons.push_back(read.name);
    }
    const std::vector<std::string> designed = {"Neues Spiel", "Hilfe", "Lösung",
                                               "Zwischenstand speichern", "Zwischenstand laden"};
    EXPECT_EQ(buttons, designed);

    // The move count and the clock, read as text.
    std::vector<std::string> labels;
    for (HWND label : childWindows(program.form, L"Static")) {
        labels.push_back(clientObjectOf(label).name);
    }
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Züge 5"), labels.end());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string& text) {
        return std::regex_match(text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"));
    })) << "no clock among the labels";

    // The rules: an edit control, named by the label heading it and valued by its text, on
    // Windows as under Wine. (Both name an edit control after the label before it in the
    // windows' order.)
    const std::vector<HWND> memos = childWindows(program.form, L"Edit");
    ASSERT_EQ(memos.size(), 1u);
    const ClientObject rules = clientObjectOf(memos.front());
    EXPECT_EQ(rules.name, "Regeln");
    EXPECT_EQ(rules.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(rules.value.rfind("Ziel es ist, die Zellen eines 10", 0), 0u) << rules.value;
}

}  // namespace

namespace {

TEST(ScreenReaderErrorBox, AnErrorBoxIsReadWithItsTitleTextAndButton) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        // A saved game that is no saved game: the program tells so in an error box.
        ProgramUnderTest program({"kein Spielstand"});
        ASSERT_TRUE(program.running());
        HWND box = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (box = program.messageBox()) != nullptr; }));
        EXPECT_EQ(clientObjectOf(box).name, "Zellbild");
        const std::string shown = ProgramUnderTest::boxText(box);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(clientObjectOf(GetDlgItem(box, 0xFFFF)).name, shown);
        ASSERT_TRUE(pumpUntil([&] { return program.focusWindow() != nullptr; }));
        EXPECT_EQ(clientObjectOf(program.focusWindow()).name, "OK");
        std::printf("     a screen reader reads the error box \"%s\": \"%s\"\n",
                    clientObjectOf(box).name.c_str(), shown.c_str());
        program.key(VK_RETURN);
        EXPECT_TRUE(pumpUntil([&] { return program.messageBox() == nullptr; }));
    }
    CoUninitialize();
}

}  // namespace
