// The grid of cells a paint box shows: the board cursor's keys, its moves and presses, and what a
// screen reader is told of the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/classes.h"
#include "platform/forms/port.h"

namespace forms {

class TControl;
class TPaintBox;

// A cell of a grid; column and row each count from 1.
struct TGridCell {
    int Column = 1;
    int Row = 1;
    bool operator==(const TGridCell&) const = default;
};

// What a key of the board cursor does.
enum class TCursorAction {
    Left,
    Right,
    Up,
    Down,
    FirstColumn,
    LastColumn,
    FirstRow,
    LastRow,
    PressLeft,   // a left press on the cursor's cell
    PressRight,  // a right press on the cursor's cell
    LeaveForward,
    LeaveBackward,
};

// A key of the board cursor. The arrows bring the cursor up wherever the focus is, except in a
// control that keeps its caret keys (the memo); the other keys act only while it is shown.
struct TCursorKey {
    std::uint16_t Key;
    TShiftState Shift;  // exactly these of Shift, Ctrl and Alt
    TCursorAction Action;
    bool WithCursorOnly;
    // Taken wherever the focus is, also where it does nothing: the system would otherwise give it
    // a meaning of its own there (Windows opens the menu bar for Shift+F10, from which the next
    // Enter chooses "Beenden").
    bool TakenEverywhere = false;
};

// Every key of the board cursor, for a port that must tell at once whether a key is the
// program's (the page, which cannot ask the program while the key's event runs).
const std::vector<TCursorKey>& CursorKeys();
// The cursor key for a key and the Shift, Ctrl and Alt of a shift state; nullptr for none.
const TCursorKey* FindCursorKey(std::uint16_t key, TShiftState shift);

// Whether a control keeps the caret keys for itself (a memo, a list box): the arrows pressed in
// it move its caret, not the board cursor.
bool KeepsCaretKeys(const TControl* control);

using TCellPressEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift,
                                           int column, int row)>;

// What changed of a grid for a screen reader since the port was last told.
struct TGridChanges {
    std::vector<TGridCell> RenamedCells;
    bool HeadersChanged = false;
    bool CursorChanged = false;  // shown, hidden or moved
    // The cell a press went to since, whose new state is to be said.
    std::optional<TGridCell> Pressed;
};

// The grid of cells a paint box shows (the board): the keyboard cursor that moves over it and
// presses its cells, and what a screen reader is told about it. A paint box with no columns or
// rows shows no grid and takes no keys.
class TCellGrid {
  public:
    explicit TCellGrid(TPaintBox& paintBox) : paintBox_(paintBox) {}
    TCellGrid(const TCellGrid&) = delete;
    TCellGrid& operator=(const TCellGrid&) = delete;

    int Columns = 0;
    int Rows = 0;
    std::string Name;  // of the table a screen reader sees
    // The texts a screen reader is told: a cell's name, and the headers of a column and a row.
    std::function<std::string(int column, int row)> OnCellName;
    std::function<std::string(int column)> OnColumnHeader;
    std::function<std::string(int row)> OnRowHeader;
    // Where a cell lies on the paint box, for a screen reader's highlight and hit test.
    std::function<TRect(int column, int row)> OnCellBounds;
    // A key of the cursor pressed its cell.
    TCellPressEvent OnCellPress;

    bool Active() const { return Columns > 0 && Rows > 0; }
    // Whether a cell lies inside the grid.
    bool Contains(TGridCell cell) const noexcept;
    // The cells numbered row by row from 0, as the platforms' tables count them: a cell's number
    // (-1 outside the grid), and the cell of a number (none outside).
    int CellIndex(TGridCell cell) const noexcept;
    std::optional<TGridCell> CellOfIndex(std::int64_t index) const noexcept;
    bool CursorVisible() const { return cursorVisible_; }
    TGridCell Cursor() const { return cursor_; }
    // The cursor's cell while it is shown: the cell a screen reader is told has the focus inside
    // the grid, also when the focus comes back to the paint box; none while it is hidden.
    std::optional<TGridCell> CursorCell() const noexcept {
        return cursorVisible_ ? std::optional<TGridCell>(cursor_) : std::nullopt;
    }

    // A press (the mouse's or the cursor's) went to this cell: the cursor, shown or not, moves
    // there, and the cell's new state is to be said once the grid has been drawn again.
    void CellPressed(TGridCell cell);
    // Shows the cursor and gives the paint box the keyboard focus; `focusBefore` (nullptr for
    // none) gets the focus back when a mouse press hides the cursor.
    void ShowCursor(TControl* focusBefore);
    // Hides the cursor; with restoreFocus, and while the paint box still has the focus, the
    // control that had it before the cursor appeared gets it back.
    void HideCursor(bool restoreFocus);
    // Carries out a cursor key's action while the cursor is shown; the Tab keys only hide it,
    // the form then gives the focus on.
    void Act(TCursorAction action, TShiftState shift);

    // The texts a screen reader is told; an empty text where the program gives none and for a
    // cell, column or row outside the grid.
    std::string CellName(TGridCell cell) const noexcept;
    std::string ColumnHeader(int column) const noexcept;
    std::string RowHeader(int row) const noexcept;
    // The cell's bounds on the paint box; empty where the program gives none.
    TRect CellBounds(TGridCell cell) const noexcept;
    // The cell of a point of the paint box, if a cell's bounds hold it.
    std::optional<TGridCell> CellAt(int x, int y) const noexcept;

    // The grid has been drawn: tells the port what changed for a screen reader since last time.
    void Painted() noexcept;

  private:
    void moveCursor(TGridCell cell);

    TPaintBox& paintBox_;
    TGridCell cursor_;
    bool cursorVisible_ = false;
    TControl* focusBefore_ = nullptr;
    std::optional<TGridCell> pressed_;
    // What the port was told last.
    std::vector<std::string> toldNames_;    // row by row
    std::vector<std::string> toldHeaders_;  // columns, then rows
    TGridCell toldCursor_;
    bool toldCursorVisible_ = false;
};

}  // namespace forms
