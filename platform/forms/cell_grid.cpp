// The board cursor's keys and the grid of cells a paint box shows: where a key goes, how the
// cursor moves and presses, and what a screen reader is told of the grid.
#include "platform/forms/cell_grid.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"

namespace forms {

namespace {

// Shift, Ctrl and Alt of a shift state; the mouse buttons and the double-click flag play no part.
TShiftState modifiers(TShiftState shift) {
    return shift & (ssShift | ssCtrl | ssAlt);
}

template <class Text>
std::string textOrEmpty(const Text& text) noexcept {
    // A screen reader's question arrives from the platform's loop: it gets an empty text rather
    // than an exception in a toolkit's frames.
    try {
        return text();
    } catch (...) {
        return {};
    }
}

}  // namespace

const std::vector<TCursorKey>& CursorKeys() {
    using A = TCursorAction;
    static const std::vector<TCursorKey> keys = {
        {vkLeft, 0, A::Left, false},
        {vkRight, 0, A::Right, false},
        {vkUp, 0, A::Up, false},
        {vkDown, 0, A::Down, false},
        {vkHome, 0, A::FirstColumn, true},
        {vkEnd, 0, A::LastColumn, true},
        {vkPrior, 0, A::FirstRow, true},
        {vkNext, 0, A::LastRow, true},
        {vkSpace, 0, A::PressLeft, true},
        // The platforms' keyboard right click: Shift+Space here, the context-menu key, and
        // Shift+F10 as Windows and the desktops have it. Away from the board Shift+F10 does
        // nothing, while F10 alone stays the system's menu key.
        {vkSpace, ssShift, A::PressRight, true},
        {vkApps, 0, A::PressRight, true},
        {vkF10, ssShift, A::PressRight, true, true},
        // The board is no stop of the Tab key: Tab leaves it to the first control of the tab
        // order, Shift+Tab to the last.
        {vkTab, 0, A::LeaveForward, true},
        {vkTab, ssShift, A::LeaveBackward, true},
    };
    return keys;
}

const TCursorKey* FindCursorKey(std::uint16_t key, TShiftState shift) {
    for (const TCursorKey& entry : CursorKeys()) {
        if (entry.Key == key && entry.Shift == modifiers(shift)) {
            return &entry;
        }
    }
    return nullptr;
}

bool KeepsCaretKeys(const TControl* control) {
    return dynamic_cast<const TMemo*>(control) != nullptr ||
           dynamic_cast<const TListBox*>(control) != nullptr;
}

// ---- TCellGrid

void TCellGrid::moveCursor(TGridCell cell) {
    const TGridCell inside{std::clamp(cell.Column, 1, std::max(Columns, 1)),
                           std::clamp(cell.Row, 1, std::max(Rows, 1))};
    if (inside == cursor_) {
        return;
    }
    cursor_ = inside;
    if (cursorVisible_) {
        paintBox_.Invalidate();
    }
}

void TCellGrid::CellPressed(TGridCell cell) {
    moveCursor(cell);
    pressed_ = cursor_;
}

void TCellGrid::ShowCursor(TControl* focusBefore) {
    if (!cursorVisible_) {
        cursorVisible_ = true;
        focusBefore_ = focusBefore;
        paintBox_.Invalidate();
    }
    Application->port().focusControl(&paintBox_);
}

void TCellGrid::HideCursor(bool restoreFocus) {
    if (!cursorVisible_) {
        return;
    }
    cursorVisible_ = false;
    paintBox_.Invalidate();
    Port& port = Application->port();
    if (restoreFocus && port.focusedControl() == &paintBox_) {
        port.focusControl(focusBefore_);
    }
    focusBefore_ = nullptr;
}

void TCellGrid::Act(TCursorAction action, TShiftState shift) {
    using A = TCursorAction;
    const auto press = [&](TMouseButton button) {
        if (OnCellPress) {
            OnCellPress(&paintBox_, button, modifiers(shift), cursor_.Column, cursor_.Row);
        }
    };
    switch (action) {
        case A::Left:
            moveCursor({cursor_.Column - 1, cursor_.Row});
            break;
        case A::Right:
            moveCursor({cursor_.Column + 1, cursor_.Row});
            break;
        case A::Up:
            moveCursor({cursor_.Column, cursor_.Row - 1});
            break;
        case A::Down:
            moveCursor({cursor_.Column, cursor_.Row + 1});
            break;
        case A::FirstColumn:
            moveCursor({1, cursor_.Row});
            break;
        case A::LastColumn:
            moveCursor({Columns, cursor_.Row});
            break;
        case A::FirstRow:
            moveCursor({cursor_.Column, 1});
            break;
        case A::LastRow:
            moveCursor({cursor_.Column, Rows});
            break;
        case A::PressLeft:
            press(TMouseButton::mbLeft);
            break;
        case A::PressRight:
            press(TMouseButton::mbRight);
            break;
        case A::LeaveForward:
        case A::LeaveBackward:
            // The form gives the focus to a control of its tab order.
            HideCursor(false);
            break;
    }
}

bool TCellGrid::Contains(TGridCell cell) const noexcept {
    return cell.Column >= 1 && cell.Column <= Columns && cell.Row >= 1 && cell.Row <= Rows;
}

int TCellGrid::CellIndex(TGridCell cell) const noexcept {
    return Contains(cell) ? (cell.Row - 1) * Columns + cell.Column - 1 : -1;
}

std::optional<TGridCell> TCellGrid::CellOfIndex(std::int64_t index) const noexcept {
    if (!Active() || index < 0 || index >= static_cast<std::int64_t>(Columns) * Rows) {
        return std::nullopt;
    }
    return TGridCell{static_cast<int>(index % Columns) + 1, static_cast<int>(index / Columns) + 1};
}

std::string TCellGrid::CellName(TGridCell cell) const noexcept {
    if (!OnCellName || !Contains(cell)) {
        return {};
    }
    return textOrEmpty([&] { return OnCellName(cell.Column, cell.Row); });
}

std::string TCellGrid::ColumnHeader(int column) const noexcept {
    if (!OnColumnHeader || column < 1 || column > Columns) {
        return {};
    }
    return textOrEmpty([&] { return OnColumnHeader(column); });
}

std::string TCellGrid::RowHeader(int row) const noexcept {
    if (!OnRowHeader || row < 1 || row > Rows) {
        return {};
    }
    return textOrEmpty([&] { return OnRowHeader(row); });
}

TRect TCellGrid::CellBounds(TGridCell cell) const noexcept {
    if (!OnCellBounds || !Contains(cell)) {
        return {};
    }
    try {
        return OnCellBounds(cell.Column, cell.Row);
    } catch (...) {
        return {};
    }
}

std::optional<TGridCell> TCellGrid::CellAt(int x, int y) const noexcept {
    for (int row = 1; row <= Rows; ++row) {
        for (int column = 1; column <= Columns; ++column) {
            const TRect bounds = CellBounds({column, row});
            if (x >= bounds.Left && x < bounds.Right && y >= bounds.Top && y < bounds.Bottom) {
                return TGridCell{column, row};
            }
        }
    }
    return std::nullopt;
}

void TCellGrid::Painted() noexcept {
    if (!Active() || Application == nullptr) {
        return;
    }
    // The names are few (100 cells, 20 headers), so they are compared whole rather than tracked.
    TGridChanges changes;
    try {
        const auto cells = static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows);
        const bool first = toldNames_.size() != cells;
        toldNames_.resize(cells);
        for (int row = 1; row <= Rows; ++row) {
            for (int column = 1; column <= Columns; ++column) {
                std::string name = CellName({column, row});
                std::string& told = toldNames_[static_cast<std::size_t>(CellIndex({column, row}))];
                if (first || name != told) {
                    changes.RenamedCells.push_back({column, row});
                    told = std::move(name);
                }
            }
        }
        std::vector<std::string> headers;
        for (int column = 1; column <= Columns; ++column) {
            headers.push_back(ColumnHeader(column));
        }
        for (int row = 1; row <= Rows; ++row) {
            headers.push_back(RowHeader(row));
        }
        changes.HeadersChanged = headers != toldHeaders_;
        toldHeaders_ = std::move(headers);
        changes.CursorChanged =
            cursorVisible_ != toldCursorVisible_ || (cursorVisible_ && cursor_ != toldCursor_);
        toldCursorVisible_ = cursorVisible_;
        toldCursor_ = cursor_;
        changes.Pressed = pressed_;
        pressed_.reset();
        Application->port().gridChanged(paintBox_, changes);
    } catch (...) {
        // Out of memory while comparing texts: the screen reader misses one update, the game
        // goes on.
    }
}

// ---- The window's keys

TPaintBox* TForm::GridPaintBox() const {
    TPaintBox* found = nullptr;
    ForEachControl(*this, [&found](TControl& control) {
        auto* paintBox = dynamic_cast<TPaintBox*>(&control);
        if (found == nullptr && paintBox != nullptr && paintBox->Grid.Active() &&
            paintBox->Visible) {
            found = paintBox;
        }
    });
    return found;
}

bool TForm::KeyDown(std::uint16_t key, TShiftState shift, TControl* focused) noexcept {
    TPaintBox* board = GridPaintBox();
    bool taken = false;
    Application->Guard([&] {
        // The cursor is shown only while the board has the focus; where the focus went elsewhere
        // without a key or a press of ours (a click outside the page, say), it goes.
        if (board != nullptr && board->Grid.CursorVisible() && focused != board) {
            board->Grid.HideCursor(false);
        }
        // Enter and Esc act wherever the focus is, also on the board.
        if (IsShortCut(ShortCut(key, shift))) {
            taken = true;
            return;
        }
        const TCursorKey* cursorKey = FindCursorKey(key, shift);
        if (board == nullptr || cursorKey == nullptr) {
            return;
        }
        if (board->Grid.CursorVisible()) {
            taken = true;
            board->Grid.Act(cursorKey->Action, shift);
            const bool forward = cursorKey->Action == TCursorAction::LeaveForward;
            if (forward || cursorKey->Action == TCursorAction::LeaveBackward) {
                // The board is outside the tab order: Tab goes to the first stop, Shift+Tab to
                // the last.
                Application->port().focusControl(NextTabStop(board, !forward));
            }
        } else if (!cursorKey->WithCursorOnly && !KeepsCaretKeys(focused)) {
            // The first arrow shows the cursor where it is; the next ones move it.
            taken = true;
            board->Grid.ShowCursor(focused);
        } else if (cursorKey->TakenEverywhere) {
            taken = true;
        }
    });
    return taken;
}

void TForm::MouseButtonDown() noexcept {
    if (TPaintBox* board = GridPaintBox()) {
        Application->Guard([board] { board->Grid.HideCursor(true); });
    }
}

}  // namespace forms
