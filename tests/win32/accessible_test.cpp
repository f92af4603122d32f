// The board's MSAA table in the program's own process: what it answers for its cells, how it
// walks between them, and that every reference a client takes is given back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_accessible.h"
#include "tests/win32/win32_test_support.h"

namespace {

using testing_support::childId;

// A 4 x 3 grid on a window of its own, its cells 10 pixels square from (5, 5).
class BoardObject : public ::testing::Test {
  protected:
    // Sets up the grid's callbacks, then the window, COM and the table, in that order. Columns and
    // rows count from 1, as the callbacks expect.
    BoardObject() : paintBox(nullptr) {
        paintBox.Grid.Columns = 4;
        paintBox.Grid.Rows = 3;
        paintBox.Grid.Name = "Spielfeld";
        paintBox.Grid.OnCellName = [](int column, int row) {
            return "Zeile " + std::to_string(row) + ", Spalte " + std::to_string(column);
        };
        // Right and bottom are exclusive, so neighbouring cells share an edge value but no pixel.
        // Column 3, row 2 gives (25, 15, 35, 25).
        paintBox.Grid.OnCellBounds = [](int column, int row) {
            const int left = 5 + 10 * (column - 1);
            const int top = 5 + 10 * (row - 1);
            return forms::TRect{left, top, left + 10, top + 10};
        };
        // The system's STATIC class needs no registration, and without WS_VISIBLE the window stays
        // hidden. Its 100 pixels still hold the whole grid at factor 2.0, where the last column
        // ends at 90.
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The new table starts with one reference, which the fixture owns and gives back with
        // Release rather than delete.
        table = new win32port::GridAccessible(window, paintBox);
    }

    // The table is cut off and released while its window and COM still exist. It is null when a
    // test has already given it up, and then only COM and the window are left to close.
    ~BoardObject() override {
        if (table != nullptr) {
            table->disconnect();
            table->Release();
        }
        CoUninitialize();
        DestroyWindow(window);
    }

    // The table's references: one more taken and given back reads the count.
    ULONG references() {
        // Release returns the count after its decrement, which equals the count before AddRef. The
        // caller must still hold a reference, or this Release would delete the table.
        table->AddRef();
        return table->Release();
    }

    // Returns "<failed>" both for an error result and for a success without a name, so a test can
    // compare a single string. The BSTR belongs to the caller and is freed here; SysFreeString
    // accepts null.
    std::string nameOf(long id) {
        BSTR name = nullptr;
        const HRESULT result = table->get_accName(childId(id), &name);
        std::string text = SUCCEEDED(result) && name != nullptr ? "" : "<failed>";
        for (const wchar_t* at = name; at != nullptr && *at != L'\0'; ++at) {
            text += static_cast<char>(*at);  // the test's names are ASCII
        }
        SysFreeString(name);
        return text;
    }

    forms::TPaintBox paintBox;
    HWND window = nullptr;
    win32port::GridAccessible* table = nullptr;
};

TEST_F(BoardObject, NavigationStopsAtTheEdgesOfTheGrid) {
    struct Case {
        const char* what;
        long from;
        long direction;
        long expected;  // 0: no cell that way
    };
    // Ids run row by row as (row - 1) * 4 + column, so down from 2 gives 6. Right and left stay
    // within a row while next and previous follow the ids: from 4, right finds nothing but next
    // gives 5.
    const Case cases[] = {
        {"first child of the table", CHILDID_SELF, NAVDIR_FIRSTCHILD, 1},
        {"last child of the table", CHILDID_SELF, NAVDIR_LASTCHILD, 12},
        {"right within a row", 1, NAVDIR_RIGHT, 2},
        {"right at the last column", 4, NAVDIR_RIGHT, 0},
        {"left at the first column", 5, NAVDIR_LEFT, 0},
        {"left within a row", 6, NAVDIR_LEFT, 5},
        {"down to the next row", 2, NAVDIR_DOWN, 6},
        {"down at the last row", 10, NAVDIR_DOWN, 0},
        {"up at the first row", 3, NAVDIR_UP, 0},
        {"up to the row before", 11, NAVDIR_UP, 7},
        {"next wraps to the next row", 4, NAVDIR_NEXT, 5},
        {"next after the last cell", 12, NAVDIR_NEXT, 0},
        {"previous before the first cell", 1, NAVDIR_PREVIOUS, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        VARIANT end;
        // The variant starts as VT_EMPTY, and it must still be empty when there is no cell that
        // way.
        VariantInit(&end);
        const HRESULT result = table->accNavigate(entry.direction, childId(entry.from), &end);
        if (entry.expected == 0) {
            EXPECT_EQ(result, S_FALSE);
            EXPECT_EQ(end.vt, VT_EMPTY);
        } else {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(end.vt, VT_I4);
            EXPECT_EQ(end.lVal, entry.expected);
        }
    }
    VARIANT end;
    VariantInit(&end);
    // Id 13 is one past the 4 * 3 cells. A start that does not exist is an invalid argument,
    // unlike a valid cell at the edge, which answers S_FALSE.
    EXPECT_EQ(table->accNavigate(NAVDIR_RIGHT, childId(13), &end), E_INVALIDARG);
}

TEST_F(BoardObject, ChildIdsNameTheCellsRowByRow) {
    EXPECT_EQ(nameOf(CHILDID_SELF), "Spielfeld");
    EXPECT_EQ(nameOf(1), "Zeile 1, Spalte 1");
    EXPECT_EQ(nameOf(7), "Zeile 2, Spalte 3");
    EXPECT_EQ(nameOf(12), "Zeile 3, Spalte 4");
    // The ids just past either end, 13 and -1, must fail; 0 is CHILDID_SELF and names the table
    // itself.
    EXPECT_EQ(nameOf(13), "<failed>");
    EXPECT_EQ(nameOf(-1), "<failed>");
    // The opposite direction, from cell to id: column 3, row 2 gives (2 - 1) * 4 + 3 = 7.
    EXPECT_EQ(win32port::gridChildId(paintBox.Grid, forms::TGridCell{3, 2}), 7);
}

TEST_F(BoardObject, EveryReferenceAClientTakesIsGivenBack) {
    ASSERT_EQ(references(), 1u);
    // The way WM_GETOBJECT hands the table to a client and the client takes it.
    const LRESULT handed = LresultFromObject(__uuidof(IAccessible), 0, table);
    // A failure comes back as a negative HRESULT in the same value, so only a positive result can
    // be passed on.
    ASSERT_GT(handed, 0);
    IAccessible* client = nullptr;
    // A handed-out result may be turned into an interface only once, and the pointer obtained is a
    // reference that the client must release.
    ASSERT_EQ(
        ObjectFromLresult(handed, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&client)),
        S_OK);
    ASSERT_NE(client, nullptr);
    long count = 0;
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 12);
    client->Release();
    // Back at the starting count, so neither the hand-over nor the client has left a reference
    // behind.
    EXPECT_EQ(references(), 1u);

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(table->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(&dispatch)),
              S_OK);
    EXPECT_EQ(references(), 2u);
    dispatch->Release();
    // Starts non-null, so the check below proves that a refused QueryInterface clears the pointer.
    // The refusal must not add a reference either.
    void* other = &count;
    EXPECT_EQ(table->QueryInterface(__uuidof(IEnumVARIANT), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(references(), 1u);
}

// A screen reader gets a cell's place in screen pixels, where the board shows it at the window's
// factor, and the hit test finds the cell at every screen pixel of it.
TEST_F(BoardObject, CellsLieInScreenPixelsAtTheWindowsFactor) {
    // MSAA places are in screen pixels while the cell bounds are relative to the window's client
    // area, so this corner is added to every expected position.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (const double factor : {1.0, 1.25, 1.5, 2.0}) {
        // The table receives a pointer to this scale, so it is disconnected and released at the
        // end of the same pass, before the scale goes out of scope.
        const win32port::DisplayScale scale{factor};
        auto* scaled = new win32port::GridAccessible(window, paintBox, &scale);
        for (long id = 1; id <= 12; ++id) {
            SCOPED_TRACE(testing::Message() << "cell " << id << " at factor " << factor);
            // Turns the id back into a cell: id 7 gives column 6 % 4 + 1 = 3 and row 6 / 4 + 1 =
            // 2. The expected width and height are differences of the scaled edges, not 10 times
            // the factor, so they follow the rounding at 1.25 and 1.5.
            const forms::TRect bounds = forms::ScaledRect(
                paintBox.Grid.CellBounds(forms::TGridCell{static_cast<int>((id - 1) % 4 + 1),
                                                          static_cast<int>((id - 1) / 4 + 1)}),
                factor);
            long left = 0, top = 0, width = 0, height = 0;
            ASSERT_EQ(scaled->accLocation(&left, &top, &width, &height, childId(id)), S_OK);
            EXPECT_EQ(left, origin.x + bounds.Left);
            EXPECT_EQ(top, origin.y + bounds.Top);
            EXPECT_EQ(width, bounds.Right - bounds.Left);
            EXPECT_EQ(height, bounds.Bottom - bounds.Top);
            // The four corner pixels of the cell. The far ones are one less than left + width and
            // top + height, because the pixel after them is no longer part of the cell.
            for (const auto& [x, y] : {std::pair{left, top}, std::pair{left + width - 1, top},
                                       std::pair{left, top + height - 1},
                                       std::pair{left + width - 1, top + height - 1}}) {
                VARIANT hit;
                VariantInit(&hit);
                ASSERT_EQ(scaled->accHitTest(x, y, &hit), S_OK);
                EXPECT_EQ(hit.vt, VT_I4);
                EXPECT_EQ(hit.lVal, id) << "at (" << x << ", " << y << ")";
            }
        }
        // Left of the first column the board shows no cell: the table itself.
        VARIANT hit;
        VariantInit(&hit);
        // One pixel left of the scaled edge of column 1, at a height inside row 1. At factor 1.0
        // that is (4, 10) from the window's corner.
        ASSERT_EQ(scaled->accHitTest(origin.x + forms::ScaledCoordinate(5, factor) - 1,
                                     origin.y + forms::ScaledCoordinate(10, factor), &hit),
                  S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, CHILDID_SELF);
        scaled->disconnect();
        scaled->Release();
    }
}

// Plays both owners by hand: the port drops its reference while the client keeps one, so the
// object outlives its connection and has to answer with errors instead of using the window.
TEST_F(BoardObject, AClientKeepingTheTableAfterItsWindowWentGetsErrors) {
    table->AddRef();  // the client's reference
    win32port::GridAccessible* kept = table;
    table->disconnect();
    table->Release();  // the port's reference, given up with the window
    // Tells the fixture's destructor that this reference is already gone, so it does not release
    // the table a second time.
    table = nullptr;
    long count = 0;
    EXPECT_EQ(kept->get_accChildCount(&count), RPC_E_DISCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(kept->get_accName(childId(1), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT focus;
    VariantInit(&focus);
    EXPECT_EQ(kept->get_accFocus(&focus), RPC_E_DISCONNECTED);
    EXPECT_EQ(kept->Release(), 0u);  // the last reference deletes it
}

}  // namespace
