// The board for screen readers on Windows: the IAccessible table of a paint box's grid of cells.
#include "platform/ports/win32/win32_accessible.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_utf16.h"

namespace win32port {

namespace {

// Callers set *out to null before they call, so the S_FALSE path hands back a null string. On
// success the BSTR is a new allocation that belongs to the client, which frees it under the usual
// COM rule.
HRESULT textResult(const std::string& utf8, BSTR* out) {
    if (utf8.empty()) {
        return S_FALSE;  // the property exists but has no text
    }
    const std::wstring wide = toWide(utf8);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Writes only the type and the number and clears nothing, so the callers run VariantInit on the
// client's VARIANT first. Roles and state flags go out through it as well as child ids, since MSAA
// passes all three as VT_I4.
void setChildId(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

}  // namespace

// The one place where a cell becomes a child id, shared by the table's answers and by the events,
// so an id in an event names the same cell when a client asks about it. The 1 is added because 0
// is CHILDID_SELF, the table itself; cellOf takes it off again.
long gridChildId(const forms::TCellGrid& grid, forms::TGridCell cell) {
    return grid.CellIndex(cell) + 1;
}

GridAccessible::GridAccessible(HWND window, forms::TPaintBox& paintBox, const DisplayScale* scale)
    : window_(window), paintBox_(&paintBox), scale_(scale) {}

// Clears the paint box first, so a client that still holds a reference gets an error instead of
// reaching a paint box that may be gone. The object itself lives on until its last Release.
void GridAccessible::disconnect() {
    paintBox_ = nullptr;
    // Clients in other processes hold proxies: their calls end here with an error too.
    CoDisconnectObject(static_cast<IUnknown*>(this), 0);
}

bool GridAccessible::isSelf(const VARIANT& child) const {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Returns false for the table itself, for an id outside the grid and after disconnect, and then
// leaves the output cell untouched. CHILDID_SELF becomes index -1 here, so this relies on
// CellOfIndex to answer nothing for a negative index. Widening to 64 bits before the subtraction
// keeps the smallest long from overflowing.
bool GridAccessible::cellOf(const VARIANT& child, forms::TGridCell& cell) const {
    if (paintBox_ == nullptr || child.vt != VT_I4) {
        return false;
    }
    // MSAA numbers the children from 1.
    const auto found = paintBox_->Grid.CellOfIndex(static_cast<std::int64_t>(child.lVal) - 1);
    if (found) {
        cell = *found;
    }
    return found.has_value();
}

// Reads paintBox_ without a check: call it only after the method has ruled out a disconnected
// table.
long GridAccessible::childIdOf(forms::TGridCell cell) const {
    return gridChildId(paintBox_->Grid, cell);
}

bool GridAccessible::hasFocus() const {
    return GetFocus() == window_;
}

// ---- IUnknown

HRESULT GridAccessible::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // The three interfaces share one pointer, so a query for IUnknown gives the same address each
    // time, which COM uses to tell whether two references mean one object.
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG GridAccessible::AddRef() {
    return ++references_;
}

ULONG GridAccessible::Release() {
    // The count is copied to a local because the object may be deleted before the return and its
    // field can't be read after that.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// ---- IDispatch

HRESULT GridAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT GridAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT GridAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT GridAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
    return E_NOTIMPL;
}

// ---- IAccessible

HRESULT GridAccessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // The window around the client area: the system's own object for it.
    return CreateStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch),
                                     reinterpret_cast<void**>(parent));
}

HRESULT GridAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    *count = static_cast<long>(paintBox_->Grid.Columns) * paintBox_->Grid.Rows;
    return S_OK;
}

HRESULT GridAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // S_FALSE with a null object tells the client that the child has no object of its own: it must
    // ask this table again and pass the child id.
    forms::TGridCell cell;
    // The cells are simple elements, answered by the table itself.
    return cellOf(child, cell) ? S_FALSE : E_INVALIDARG;
}

HRESULT GridAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    forms::TGridCell cell;
    if (cellOf(child, cell)) {
        return textResult(paintBox_->Grid.CellName(cell), name);
    }
    return isSelf(child) ? textResult(paintBox_->Grid.Name, name) : E_INVALIDARG;
}

HRESULT GridAccessible::get_accValue(VARIANT, BSTR* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::get_accDescription(VARIANT child, BSTR* description) {
    if (description == nullptr) {
        return E_POINTER;
    }
    *description = nullptr;
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // MSAA has no headers of a table: a cell's clues are its description.
    forms::TGridCell cell;
    if (cellOf(child, cell)) {
        const forms::TCellGrid& grid = paintBox_->Grid;
        // With the headers "3 1" and "2" a client reads "3 1; 2". The separator is added even when
        // a header is empty, so a cell's description is never empty.
        return textResult(grid.ColumnHeader(cell.Column) + "; " + grid.RowHeader(cell.Row),
                          description);
    }
    return isSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT GridAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    VariantInit(role);
    forms::TGridCell cell;
    // cellOf and the test below both fail on a disconnected table, so the last line only has to
    // pick which error to report.
    if (cellOf(child, cell)) {
        setChildId(role, ROLE_SYSTEM_CELL);
        return S_OK;
    }
    if (paintBox_ != nullptr && isSelf(child)) {
        setChildId(role, ROLE_SYSTEM_TABLE);
        return S_OK;
    }
    return paintBox_ == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG;
}

HRESULT GridAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    VariantInit(state);
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    const forms::TCellGrid& grid = paintBox_->Grid;
    forms::TGridCell cell;
    if (cellOf(child, cell)) {
        long flags = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        // CursorCell is optional, and an empty one equals no cell, so without a cursor no cell is
        // marked. The cursor's cell stays selected while the window lacks the keyboard focus, but
        // it counts as focused only while the window has it.
        if (grid.CursorCell() == cell) {
            flags |= STATE_SYSTEM_SELECTED | (hasFocus() ? STATE_SYSTEM_FOCUSED : 0);
        }
        setChildId(state, flags);
        return S_OK;
    }
    if (isSelf(child)) {
        setChildId(state, STATE_SYSTEM_FOCUSABLE | (hasFocus() ? STATE_SYSTEM_FOCUSED : 0));
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT GridAccessible::get_accHelp(VARIANT, BSTR* help) {
    if (help != nullptr) {
        *help = nullptr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file != nullptr) {
        *file = nullptr;
    }
    if (topic != nullptr) {
        *topic = 0;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (shortcut != nullptr) {
        *shortcut = nullptr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::get_accFocus(VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    VariantInit(child);
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    if (!hasFocus()) {
        return S_FALSE;  // VT_EMPTY: the focus is elsewhere
    }
    const std::optional<forms::TGridCell> cell = paintBox_->Grid.CursorCell();
    // The keyboard focus belongs to the window, so the cursor's cell stands in for it; without a
    // cursor the table itself is reported as focused.
    setChildId(child, cell ? childIdOf(*cell) : CHILDID_SELF);
    return S_OK;
}

HRESULT GridAccessible::get_accSelection(VARIANT* children) {
    if (children == nullptr) {
        return E_POINTER;
    }
    VariantInit(children);
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // At most one cell is selected, so a plain child id is enough and no enumerator is needed.
    // Unlike get_accFocus, this answers whether or not the window has the focus.
    const std::optional<forms::TGridCell> cell = paintBox_->Grid.CursorCell();
    if (!cell) {
        return S_FALSE;
    }
    setChildId(children, childIdOf(*cell));
    return S_OK;
}

HRESULT GridAccessible::get_accDefaultAction(VARIANT, BSTR* action) {
    if (action != nullptr) {
        *action = nullptr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::accSelect(long, VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    RECT area{};
    forms::TGridCell cell;
    if (cellOf(child, cell)) {
        // Where the cell is drawn on the board's picture.
        const forms::TRect bounds = forms::ScaledRect(paintBox_->Grid.CellBounds(cell), factor());
        area = RECT{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    } else if (isSelf(child)) {
        GetClientRect(window_, &area);
    } else {
        return E_INVALIDARG;
    }
    // MSAA wants screen coordinates and a size, not a right and bottom edge. A cell at 40,20 to
    // 60,40 in a client area whose corner is at 300,200 on the screen gives left 340, top 220,
    // width 20 and height 20.
    POINT corner{area.left, area.top};
    ClientToScreen(window_, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

HRESULT GridAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    VariantInit(end);
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    const forms::TCellGrid& grid = paintBox_->Grid;
    forms::TGridCell cell;
    forms::TGridCell to;
    if (isSelf(start)) {
        if (direction == NAVDIR_FIRSTCHILD) {
            to = forms::TGridCell{1, 1};
        } else if (direction == NAVDIR_LASTCHILD) {
            to = forms::TGridCell{grid.Columns, grid.Rows};
        } else {
            return S_FALSE;  // the table's siblings are the window's business
        }
    } else if (cellOf(start, cell)) {
        const long id = childIdOf(cell);
        const long last = static_cast<long>(grid.Columns) * grid.Rows;
        // 0 means that there is no neighbour, which is free to use because cell ids start at 1.
        long next = 0;
        // The steps rely on ids running row by row. In a grid of 5 columns and 4 rows, id 7 is
        // column 2 of row 2: up gives 2, down 12, left 6 and right 8. Next and previous run on
        // across the row ends, so next from 5 gives 6, while right from 5 finds nothing.
        switch (direction) {
            case NAVDIR_NEXT:
                next = id < last ? id + 1 : 0;
                break;
            case NAVDIR_PREVIOUS:
                next = id > 1 ? id - 1 : 0;
                break;
            case NAVDIR_LEFT:
                next = cell.Column > 1 ? id - 1 : 0;
                break;
            case NAVDIR_RIGHT:
                next = cell.Column < grid.Columns ? id + 1 : 0;
                break;
            case NAVDIR_UP:
                next = cell.Row > 1 ? id - grid.Columns : 0;
                break;
            case NAVDIR_DOWN:
                next = cell.Row < grid.Rows ? id + grid.Columns : 0;
                break;
            default:
                return E_INVALIDARG;
        }
        // The result is still VT_EMPTY from VariantInit, which goes with S_FALSE to say that
        // nothing lies that way.
        if (next == 0) {
            return S_FALSE;
        }
        setChildId(end, next);
        return S_OK;
    } else {
        return E_INVALIDARG;
    }
    setChildId(end, childIdOf(to));
    return S_OK;
}

HRESULT GridAccessible::accHitTest(long left, long top, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    VariantInit(child);
    if (paintBox_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    POINT at{left, top};
    ScreenToClient(window_, &at);
    RECT client{};
    GetClientRect(window_, &client);
    // PtInRect leaves out the right and bottom edges, so a point exactly on them counts as
    // outside. A point inside the client area but on no cell belongs to the table itself, as the
    // fallback to CHILDID_SELF below shows.
    if (!PtInRect(&client, at)) {
        return S_FALSE;
    }
    // The design pixel drawn where the point is, as for a press.
    const auto cell = paintBox_->Grid.CellAt(forms::DesignCoordinate(at.x, factor()),
                                             forms::DesignCoordinate(at.y, factor()));
    setChildId(child, cell ? childIdOf(*cell) : CHILDID_SELF);
    return S_OK;
}

HRESULT GridAccessible::accDoDefaultAction(VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GridAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT GridAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

// ---- Events

void notifyGridChanged(HWND window, const forms::TCellGrid& grid,
                       const forms::TGridChanges& changes) {
    // Names are announced before the cursor, so a focus event raised at the end comes after the
    // news of any changed text.
    for (const forms::TGridCell& cell : changes.RenamedCells) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, gridChildId(grid, cell));
    }
    // The change doesn't say which header is new, so each cell gets an event: 100 of them for a
    // grid of 10 by 10.
    if (changes.HeadersChanged) {
        // The clues are the cells' descriptions.
        for (int row = 1; row <= grid.Rows; ++row) {
            for (int column = 1; column <= grid.Columns; ++column) {
                NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT,
                               gridChildId(grid, {column, row}));
            }
        }
    }
    if (changes.CursorChanged) {
        notifyCursorCellFocused(window, grid);
    }
}

void notifyCursorCellFocused(HWND window, const forms::TCellGrid& grid) {
    const std::optional<forms::TGridCell> cell = grid.CursorCell();
    // Without the window's focus or an active grid, an event here would draw a screen reader to a
    // cell the user isn't working in, so a cursor change then passes without one.
    if (!grid.Active() || !cell || GetFocus() != window) {
        return;
    }
    // A client turns the window, OBJID_CLIENT and this id back into an accessible object and a
    // child, then asks that object for the cell's name and state.
    const long id = gridChildId(grid, *cell);
    NotifyWinEvent(EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, id);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, id);
}

}  // namespace win32port
