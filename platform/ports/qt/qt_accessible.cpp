// The board for screen readers on Qt: the table of a paint box's grid, its cells and headers.
#include "platform/ports/qt/qt_accessible.h"

#include <QAccessibleTableCellInterface>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/forms/screen.h"
#include "platform/ports/qt/qt_widgets.h"

namespace qtport {

// A cell of the table, or one of its column or row headers.
class GridItemAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // A header uses only one coordinate of its cell_: the column for ColumnHeader, the row for
    // RowHeader. makeItems() fills the other with 1, so cell_ of a header must not be taken for
    // the board cell at that place.
    enum class Kind { Cell, ColumnHeader, RowHeader };
    GridItemAccessible(const GridAccessible& table, Kind kind, forms::TGridCell cell)
        : table_(table), kind_(kind), cell_(cell) {}

    // ---- QAccessibleInterface
    bool isValid() const override { return table_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_.window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The items are made from const queries of the table and so hold it as const, while Qt's
    // interface wants a plain pointer; hence the cast.
    QAccessibleInterface* parent() const override { return const_cast<GridAccessible*>(&table_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The name is read from the grid on every call and never stored in the item. After a change of
    // the grid an event is therefore enough; there is no text here to bring up to date.
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) {
            return {};
        }
        const forms::TCellGrid& grid = table_.grid();
        switch (kind_) {
            case Kind::Cell:
                return fromUtf8(grid.CellName(cell_));
            case Kind::ColumnHeader:
                return fromUtf8(grid.ColumnHeader(cell_.Column));
            case Kind::RowHeader:
                return fromUtf8(grid.RowHeader(cell_.Row));
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (kind_ != Kind::Cell) {
            return {};  // the clues have no place of their own among the board's cells
        }
        // The cell as the screen shows it, at the window's fit.
        const QWidget& box = table_.paintBoxWidget();
        const forms::TRect bounds =
            forms::ScaledRect(table_.grid().CellBounds(cell_), windowFit(box));
        const QPoint topLeft = box.mapToGlobal(QPoint(bounds.Left, bounds.Top));
        // Right and Bottom lie just past the cell, so the plain differences are its size: Left 10
        // and Right 34 give a width of 24.
        return QRect(topLeft, QSize(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top));
    }
    QAccessible::Role role() const override {
        switch (kind_) {
            case Kind::ColumnHeader:
                return QAccessible::ColumnHeader;
            case Kind::RowHeader:
                return QAccessible::RowHeader;
            case Kind::Cell:
                break;
        }
        return QAccessible::Cell;
    }
    // Selection follows the grid's cursor alone, focus also needs the widget to have the keyboard.
    // In a board without focus the cursor's cell is thus selected and active but not focused.
    // Headers keep the empty default state.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (kind_ == Kind::Cell) {
            state.focusable = true;
            state.selectable = true;
            const bool current = table_.cursorOn(cell_);
            state.selected = current;
            state.focused = current && table_.paintBoxWidget().hasFocus();
            state.active = current;
        }
        return state;
    }
    // Headers inherit the cell interface too but don't offer it, since their filler coordinate
    // would give a wrong row or column. The cast before the conversion to void* matters: with two
    // base classes the cell interface lies at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && kind_ == Kind::Cell) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return nullptr;
    }

    // ---- QAccessibleTableCellInterface (rows and columns count from 0 here)
    bool isSelected() const override { return table_.cursorOn(cell_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return {table_.columnHeaderItem(cell_.Column)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return {table_.rowHeaderItem(cell_.Row)};
    }
    // The grid counts from 1, Qt's table interface from 0: the cell in column 7, row 3 reports 6
    // and 2. GridAccessible::cellAt() adds the 1 back.
    int columnIndex() const override { return cell_.Column - 1; }
    int rowIndex() const override { return cell_.Row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return const_cast<GridAccessible*>(&table_); }

  private:
    // Not owned. The table's destructor deletes its items, so the reference holds as long as the
    // item does.
    const GridAccessible& table_;
    Kind kind_;
    forms::TGridCell cell_;
};

GridAccessible::GridAccessible(PaintBoxWidget& widget)
    : QAccessibleWidget(&widget, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // The items are Qt's once registered; they go with the table.
    for (const QAccessible::Id id : ids_) {
        // This deletes the object along with its id, so the pointers in items_ must not be deleted
        // as well.
        QAccessible::deleteAccessibleInterface(id);
    }
}

// The cast holds because the constructor accepts nothing but a PaintBoxWidget.
PaintBoxWidget& GridAccessible::paintBoxWidget() const {
    return *static_cast<PaintBoxWidget*>(widget());
}

forms::TCellGrid& GridAccessible::grid() const {
    return paintBoxWidget().box().Grid;
}

// Const because Qt's const queries trigger it; the two lists are mutable for that reason. They are
// filled in step, items_[i] being registered under ids_[i]. Once filled they are not built again,
// so the index arithmetic below relies on Columns and Rows staying as they were at the first call.
void GridAccessible::makeItems() const {
    if (!items_.empty()) {
        return;
    }
    const forms::TCellGrid& cells = grid();
    const auto add = [this](GridItemAccessible::Kind kind, forms::TGridCell cell) {
        auto* item = new GridItemAccessible(*this, kind, cell);
        items_.push_back(item);
        ids_.push_back(QAccessible::registerAccessibleInterface(item));
    };
    // The order fixes each child's index. With 3 columns and 2 rows the cells take 0 to 5, the
    // column headers 6 to 8 and the row headers 9 and 10. columnHeaderItem(), rowHeaderItem() and
    // childCount() calculate with this layout and must change along with it.
    for (int row = 1; row <= cells.Rows; ++row) {
        for (int column = 1; column <= cells.Columns; ++column) {
            add(GridItemAccessible::Kind::Cell, {column, row});
        }
    }
    for (int column = 1; column <= cells.Columns; ++column) {
        add(GridItemAccessible::Kind::ColumnHeader, {column, 1});
    }
    for (int row = 1; row <= cells.Rows; ++row) {
        add(GridItemAccessible::Kind::RowHeader, {1, row});
    }
}

// The grid's numbering has to match the order in which makeItems() adds the cells, row by row from
// 0, because the result indexes both items_ and ids_.
std::size_t GridAccessible::cellIndex(forms::TGridCell cell) const {
    return static_cast<std::size_t>(grid().CellIndex(cell));
}

// A cell outside the grid gives null before any index is calculated, so callers may pass
// coordinates they haven't checked.
GridItemAccessible* GridAccessible::cellItem(forms::TGridCell cell) const {
    if (!grid().Contains(cell)) {
        return nullptr;
    }
    makeItems();
    return items_[cellIndex(cell)];
}

// The call to cellItem() does two jobs: it refuses cells outside the grid and makes sure the lists
// are filled before they are indexed. Pointers to the cell's item obtained earlier dangle once
// this returns.
GridItemAccessible* GridAccessible::renewCell(forms::TGridCell cell) {
    if (cellItem(cell) == nullptr) {
        return nullptr;
    }
    const std::size_t index = cellIndex(cell);
    // Qt deletes the old object with its id; a screen reader asking for it learns it is gone.
    QAccessible::deleteAccessibleInterface(ids_[index]);
    auto* item = new GridItemAccessible(*this, GridItemAccessible::Kind::Cell, cell);
    // Both lists keep the same slot for the cell, so its index as a child stays the same and the
    // destructor finds the new id.
    items_[index] = item;
    ids_[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

GridItemAccessible* GridAccessible::columnHeaderItem(int column) const {
    const forms::TCellGrid& cells = grid();
    if (column < 1 || column > cells.Columns) {
        return nullptr;
    }
    makeItems();
    // Column headers follow the cells: on a board of 10 by 10, column 3 is at 100 + 3 - 1 = 102.
    return items_[static_cast<std::size_t>(cells.Columns * cells.Rows + column - 1)];
}

GridItemAccessible* GridAccessible::rowHeaderItem(int row) const {
    const forms::TCellGrid& cells = grid();
    if (row < 1 || row > cells.Rows) {
        return nullptr;
    }
    makeItems();
    // Row headers come last: on a board of 10 by 10, row 3 is at 100 + 10 + 3 - 1 = 112.
    return items_[static_cast<std::size_t>(cells.Columns * cells.Rows + cells.Columns + row - 1)];
}

// Without a cursor CursorCell() is empty and equals no cell, so nothing counts as selected.
bool GridAccessible::cursorOn(forms::TGridCell cell) const {
    return grid().CursorCell() == cell;
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role GridAccessible::role() const {
    return QAccessible::Table;
}

QAccessible::State GridAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The Tab key passes the board by, but the arrows give it the focus.
    state.focusable = true;
    return state;
}

QString GridAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        return fromUtf8(grid().Name);
    }
    return QAccessibleWidget::text(kind);
}

// Calculated from the grid instead of items_.size(), so that counting the children does not make
// them. 10 by 10 cells give 100 + 10 + 10 = 120.
int GridAccessible::childCount() const {
    const forms::TCellGrid& cells = grid();
    return cells.Columns * cells.Rows + cells.Columns + cells.Rows;
}

QAccessibleInterface* GridAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    makeItems();
    return items_[static_cast<std::size_t>(index)];
}

// Compares addresses only and never looks into the child, so a stranger's pointer or null simply
// gives -1.
int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    makeItems();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (items_[index] == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// The way of GridItemAccessible::rect() backwards: from the screen to the widget, then out of the
// window's fit to the grid's own coordinates. Headers are never found here, as they have no
// rectangle.
QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint at = paintBoxWidget().mapFromGlobal(QPoint(x, y));
    const double fit = windowFit(paintBoxWidget());
    const std::optional<forms::TGridCell> cell =
        grid().CellAt(forms::DesignCoordinate(at.x(), fit), forms::DesignCoordinate(at.y(), fit));
    return cell ? cellItem(*cell) : nullptr;
}

// Null unless the grid has a cursor and the widget has the keyboard focus. gridChanged() and
// tellFocusedCell() rely on this to announce no focus while the user is elsewhere.
QAccessibleInterface* GridAccessible::focusChild() const {
    const std::optional<forms::TGridCell> cell = grid().CursorCell();
    return cell && paintBoxWidget().hasFocus() ? cellItem(*cell) : nullptr;
}

// Qt names the row first and counts from 0, TGridCell has the column first and counts from 1:
// cellAt(2, 6) asks for {7, 3}.
QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    return cellItem({column + 1, row + 1});
}

int GridAccessible::selectedCellCount() const {
    return grid().CursorVisible() ? 1 : 0;
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    const std::optional<forms::TGridCell> cell = grid().CursorCell();
    if (!cell) {
        return {};
    }
    return {cellItem(*cell)};
}

QString GridAccessible::columnDescription(int column) const {
    return fromUtf8(grid().ColumnHeader(column + 1));
}

QString GridAccessible::rowDescription(int row) const {
    return fromUtf8(grid().RowHeader(row + 1));
}

int GridAccessible::columnCount() const {
    return grid().Columns;
}

int GridAccessible::rowCount() const {
    return grid().Rows;
}

void GridAccessible::gridChanged(const forms::TGridChanges& changes) {
    // A key's press on the focused cell is said through the focus: the cell becomes a new object
    // that takes the focus, which a screen reader presents whole ("Zeile 3, Spalte 7, gefüllt").
    // A name change alone is not enough: Orca (43, Debian 12's) drops every name change of a
    // table cell, and says nothing for a focus event of the object that already has the focus.
    std::optional<forms::TGridCell> announced;
    // The test for null comes first because a pressed cell outside the grid and a board without
    // focus would both give null and pass for equal.
    if (changes.Pressed && focusChild() != nullptr && focusChild() == cellItem(*changes.Pressed)) {
        announced = changes.Pressed;
    }
    for (const forms::TGridCell& cell : changes.RenamedCells) {
        // When nothing is to be announced the optional is empty and equals no cell, so every
        // renamed cell gets its event.
        if (cell == announced) {
            continue;  // said once, by its focus below
        }
        if (GridItemAccessible* item = cellItem(cell)) {
            QAccessibleEvent renamed(item, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    // The flag doesn't say which headers changed, so each of them is reported.
    if (changes.HeadersChanged) {
        for (int column = 1; column <= grid().Columns; ++column) {
            QAccessibleEvent renamed(columnHeaderItem(column), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
        for (int row = 1; row <= grid().Rows; ++row) {
            QAccessibleEvent renamed(rowHeaderItem(row), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    // The screen reader follows the cursor's cell as the focus, inside the focused board.
    if (announced) {
        // Comes after the renames because renewCell() deletes the cell's old object. It can't
        // return null here: announced is set only when the pressed cell's item was the focused
        // one.
        QAccessibleEvent focused(renewCell(*announced), QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    } else if (changes.CursorChanged) {
        // Reached only when no cell was renewed; the renewed cell's focus event already tells
        // where the cursor is, and a second one would repeat it.
        tellFocusedCell();
    }
}

void GridAccessible::tellFocusedCell() {
    if (QAccessibleInterface* current = focusChild()) {
        QAccessibleEvent focused(current, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

// The object's real type decides, not the class name Qt passes. The grid must be active at the
// moment Qt asks, otherwise the paint box is treated like any other widget.
QAccessibleInterface* gridAccessibleFactory(const QString&, QObject* object) {
    auto* widget = dynamic_cast<PaintBoxWidget*>(object);
    if (widget == nullptr || !widget->box().Grid.Active()) {
        return nullptr;
    }
    return new GridAccessible(*widget);
}

}  // namespace qtport
