// The board for screen readers on Qt: the paint box of a grid of cells as an accessible table
// whose cells have their names and the clues as their headers, made by a factory Qt asks for
// every widget's accessible interface.
#pragma once

#include <QAccessibleWidget>
#include <memory>
#include <vector>

#include "platform/forms/forms.h"

namespace qtport {

class PaintBoxWidget;
class GridItemAccessible;

// The table of a paint box that shows a grid of cells. Its children are the cells row by row,
// then the column headers, then the row headers; Qt owns them once they are registered.
class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(PaintBoxWidget& widget);
    ~GridAccessible() override;

    forms::TCellGrid& grid() const;
    // Tells the screen reader what changed of the grid (TCellGrid's report after a paint).
    void gridChanged(const forms::TGridChanges& changes);
    // Tells the screen reader the cell that has the focus inside the board, if one has.
    void tellFocusedCell();

    // ---- QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // ---- QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Used by the cells and headers.
    PaintBoxWidget& paintBoxWidget() const;
    bool cursorOn(forms::TGridCell cell) const;
    GridItemAccessible* cellItem(forms::TGridCell cell) const;
    GridItemAccessible* columnHeaderItem(int column) const;
    GridItemAccessible* rowHeaderItem(int row) const;

  private:
    // The cells, then the column headers, then the row headers, made on first demand.
    void makeItems() const;
    std::size_t cellIndex(forms::TGridCell cell) const;
    // Puts a new accessible object in the place of a cell's (see gridChanged).
    GridItemAccessible* renewCell(forms::TGridCell cell);
    mutable std::vector<GridItemAccessible*> items_;
    mutable std::vector<QAccessible::Id> ids_;
};

// The factory installed with QAccessible::installFactory: the table for a paint box that shows
// a grid of cells, nothing (Qt's own interface) for every other widget.
QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object);

}  // namespace qtport
