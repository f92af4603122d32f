// The board cursor on the Qt port with real key events through the window: the focus it takes and
// gives back, its frame on the screen, its presses, the memo's caret keys, and a game solved with
// the keyboard alone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;

class QtKeyboard : public QtWindowFixture {
  protected:
    // A key as the window system delivers it: to the window, which hands it to the focus widget.
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window().windowHandle(), pressed, modifiers);
        port.processMessages();
    }

    // Takes the shown cursor to a cell with the keys alone.
    void cursorTo(int column, int row) {
        key(Qt::Key_Home);
        key(Qt::Key_PageUp);
        for (int c = 1; c < column; ++c) {
            key(Qt::Key_Right);
        }
        for (int r = 1; r < row; ++r) {
            key(Qt::Key_Down);
        }
    }

    QRgb highlight() {
        const forms::TColor bgr = port.systemColor(13);
        return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                    static_cast<int>((bgr >> 16) & 0xFF));
    }

    // A pixel of the frame's left edge in a cell, and one inside the cell.
    static QPoint frameLeftEdge(int column, int row) {
        return cellCentre(column, row) - QPoint(24, 0);
    }
};

TEST_F(QtKeyboard, AnArrowTakesTheFocusToTheBoardAndShowsTheFrame) {
    show();
    ASSERT_EQ(keyboardFocus(window()), &widget(*form->D8));
    ASSERT_EQ(onScreen(frameLeftEdge(1, 1)), kWhitePixel);
    key(Qt::Key_Right);
    EXPECT_EQ(keyboardFocus(window()), &widget(*form->Pb1));
    EXPECT_EQ(onScreen(frameLeftEdge(1, 1)), highlight());
    key(Qt::Key_Right);
    EXPECT_EQ(onScreen(frameLeftEdge(1, 1)), kWhitePixel);
    EXPECT_EQ(onScreen(frameLeftEdge(2, 1)), highlight());
    EXPECT_EQ(form->moves, 0);
}

TEST_F(QtKeyboard, EachPressKeyIsOnePressOnTheCursorsCell) {
    show();
    key(Qt::Key_Down);
    cursorTo(3, 4);
    struct Step {
        const char* what;
        Qt::Key pressed;
        Qt::KeyboardModifiers modifiers;
        game::CellCode after;
        QRgb centre;
    };
    const Step steps[] = {
        {"Space fills", Qt::Key_Space, Qt::NoModifier, game::kFilled, kOrangePixel},
        {"Space clears", Qt::Key_Space, Qt::NoModifier, game::kEmpty, kWhitePixel},
        {"Shift+Space marks", Qt::Key_Space, Qt::ShiftModifier, game::kMarked, kRedPixel},
        {"the context-menu key clears", Qt::Key_Menu, Qt::NoModifier, game::kEmpty, kWhitePixel},
        {"the context-menu key marks", Qt::Key_Menu, Qt::NoModifier, game::kMarked, kRedPixel},
        {"Shift+F10 clears", Qt::Key_F10, Qt::ShiftModifier, game::kEmpty, kWhitePixel},
        {"Shift+F10 marks", Qt::Key_F10, Qt::ShiftModifier, game::kMarked, kRedPixel},
    };
    int moves = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        key(step.pressed, step.modifiers);
        ++moves;
        EXPECT_EQ(form->playerGrid(3, 4), step.after);
        EXPECT_EQ(form->moves, moves);
        EXPECT_EQ(onScreen(cellCentre(3, 4)), step.centre);
        EXPECT_EQ(onScreen(frameLeftEdge(3, 4)), highlight());
    }
    EXPECT_EQ(widget(*form->L39).property("text").toString(), QStringLiteral("Züge %1").arg(moves));
}

TEST_F(QtKeyboard, TabLeavesTheBoardToNeuesSpielAndAPressGivesTheFocusBack) {
    show();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(keyboardFocus(window()), &widget(*form->D3));
    key(Qt::Key_Left);
    ASSERT_EQ(keyboardFocus(window()), &widget(*form->Pb1));
    // A press on the board hides the frame and gives "Lösung" the focus again.
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(6, 6));
    port.processMessages();
    EXPECT_EQ(keyboardFocus(window()), &widget(*form->D3));
    EXPECT_EQ(onScreen(frameLeftEdge(1, 1)), kWhitePixel);
    EXPECT_EQ(form->playerGrid(6, 6), game::kFilled);
    // The next arrow shows the cursor where that press went; Tab leaves the board for
    // "Neues Spiel", and the Tab key then never comes back to the board.
    key(Qt::Key_Up);
    EXPECT_EQ(onScreen(frameLeftEdge(6, 6)), highlight());
    key(Qt::Key_Tab);
    EXPECT_EQ(keyboardFocus(window()), &widget(*form->D8));
    EXPECT_EQ(onScreen(frameLeftEdge(6, 6)), kWhitePixel);
    std::vector<QWidget*> visited;
    for (int step = 0; step < 6; ++step) {
        key(Qt::Key_Tab);
        visited.push_back(keyboardFocus(window()));
    }
    EXPECT_EQ(std::count(visited.begin(), visited.end(), &widget(*form->Pb1)), 0);
}

TEST_F(QtKeyboard, TheArrowsMoveTheMemosCaretAndSpaceStillPressesAFocusedButton) {
    show();
    auto& memo = static_cast<QPlainTextEdit&>(widget(*form->p7M6));
    memo.setFocus();
    const int caret = memo.textCursor().position();
    key(Qt::Key_Down);
    EXPECT_EQ(keyboardFocus(window()), &memo);
    EXPECT_GT(memo.textCursor().position(), caret);
    EXPECT_EQ(onScreen(frameLeftEdge(1, 1)), kWhitePixel);

    widget(*form->D2).setFocus();
    const double startTime = form->startTime;
    random.integers({0, 2});  // help's first try: (1, 3), a cell of picture 1
    key(Qt::Key_Space);
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(form->playerGrid(1, 3), game::kFilled);
    EXPECT_LT(form->startTime, startTime);
    EXPECT_EQ(form->moves, 0);
}

// Shift+F10 is the keyboard's right click: away from the board it does nothing, no menu and no
// context menu opens, and the Enter after it starts a new game as Enter always does.
TEST_F(QtKeyboard, ShiftF10AwayFromTheBoardDoesNothingAndTheEnterAfterItStartsANewGame) {
    show();
    int modals = 0;
    ModalAnswerer answerer([&modals](QWidget& modal) {
        ++modals;
        modal.close();
    });
    auto& memo = static_cast<QPlainTextEdit&>(widget(*form->p7M6));
    const QString rules = memo.toPlainText();
    for (forms::TControl* control : std::initializer_list<forms::TControl*>{
             form->D8, form->D2, form->D3, form->Button1, form->Button2, form->p7M6}) {
        SCOPED_TRACE(control->Name);
        widget(*control).setFocus();
        const game::Grid player = form->playerGrid;
        const game::Grid solution = form->solutionGrid;
        const double startTime = form->startTime;
        key(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(modals, 0);
        EXPECT_EQ(keyboardFocus(window()), &widget(*control));
        EXPECT_EQ(onScreen(frameLeftEdge(1, 1)), kWhitePixel);
        EXPECT_EQ(form->playerGrid, player);
        EXPECT_EQ(form->solutionGrid, solution);
        EXPECT_DOUBLE_EQ(form->startTime, startTime);
        EXPECT_EQ(form->moves, 0);
        scriptBankPicture(2);
        key(Qt::Key_Return);
        EXPECT_TRUE(random.exhausted());  // a new game of picture 2
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(modals, 0);
    }
    EXPECT_EQ(memo.toPlainText(), rules);
}

TEST_F(QtKeyboard, AGameIsSolvedWithTheKeyboardAlone) {
    show();
    std::vector<QString> boxes;
    ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            boxes.push_back(box->text());
            box->accept();
        }
    });
    const game::Grid solution = form->solutionGrid;
    key(Qt::Key_Down);
    for (int row = 1; row <= game::kGridSize; ++row) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            if (solution(column, row) == game::kFilled) {
                cursorTo(column, row);
                key(Qt::Key_Space);
            }
        }
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("Zellbild gelöst! %1 Punkte").arg(form->score));
    EXPECT_EQ(form->playerGrid, solution);
    EXPECT_FALSE(form->Timer1->Enabled());
}

// The board's table as the paint box's accessible interface, as a screen reader reads it. (The
// events it is sent go out only while a screen reader listens, which Qt's offscreen platform never
// has: qt.screen_reader checks them over AT-SPI.)
class QtKeyboardScreenReader : public QtKeyboard {
  protected:
    QAccessibleInterface& board() {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&widget(*form->Pb1));
        EXPECT_NE(table, nullptr);
        return *table;
    }
    QAccessibleInterface* cell(int column, int row) {
        return board().tableInterface()->cellAt(row - 1, column - 1);
    }
    QString nameOf(int column, int row) {
        return QString::fromStdString(form->Pb1->Grid.CellName({column, row}));
    }
};

TEST_F(QtKeyboardScreenReader, TheBoardIsATableOfTheGridsCellsWithTheCluesAsHeaders) {
    show();
    QAccessibleInterface& table = board();
    EXPECT_EQ(table.role(), QAccessible::Table);
    EXPECT_EQ(table.text(QAccessible::Name), QStringLiteral("Spielfeld"));
    QAccessibleTableInterface* grid = table.tableInterface();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), game::kGridSize);
    ASSERT_EQ(grid->columnCount(), game::kGridSize);
    const forms::TCellGrid& cells = form->Pb1->Grid;
    for (int row = 1; row <= game::kGridSize; ++row) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
            QAccessibleInterface* item = cell(column, row);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::Cell);
            EXPECT_EQ(item->parent(), &table);
            EXPECT_EQ(item->text(QAccessible::Name), nameOf(column, row));
            auto* place = item->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(std::make_pair(place->columnIndex(), place->rowIndex()),
                      std::make_pair(column - 1, row - 1));
            ASSERT_EQ(place->columnHeaderCells().size(), 1);
            EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name),
                      QString::fromStdString(cells.ColumnHeader(column)));
            ASSERT_EQ(place->rowHeaderCells().size(), 1);
            EXPECT_EQ(place->rowHeaderCells()[0]->text(QAccessible::Name),
                      QString::fromStdString(cells.RowHeader(row)));
            // A screen reader's hit test at the cell's centre on the screen finds the cell.
            const QPoint centre = widget(*form->Pb1).mapToGlobal(cellCentre(column, row));
            EXPECT_EQ(table.childAt(centre.x(), centre.y()), item);
            EXPECT_TRUE(item->rect().contains(centre));
        }
    }
}

TEST_F(QtKeyboardScreenReader, TheFocusedCellFollowsTheCursorAndSaysItsState) {
    show();
    EXPECT_EQ(board().focusChild(), nullptr);
    key(Qt::Key_Right);
    ASSERT_EQ(board().focusChild(), cell(1, 1));
    EXPECT_TRUE(cell(1, 1)->state().focused);
    key(Qt::Key_Right);
    EXPECT_EQ(board().focusChild(), cell(2, 1));
    EXPECT_FALSE(cell(1, 1)->state().focused);
    EXPECT_TRUE(cell(2, 1)->state().focused);

    const struct {
        Qt::Key pressed;
        Qt::KeyboardModifiers modifiers;
        const char* state;
    } presses[] = {
        {Qt::Key_Space, Qt::NoModifier, "gefüllt"},
        {Qt::Key_Space, Qt::NoModifier, "leer"},
        {Qt::Key_Space, Qt::ShiftModifier, "markiert"},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.state);
        key(press.pressed, press.modifiers);
        EXPECT_EQ(board().focusChild(), cell(2, 1));
        EXPECT_EQ(board().focusChild()->text(QAccessible::Name),
                  QStringLiteral("Zeile 1, Spalte 2, ") + QString::fromUtf8(press.state));
    }

    // A mouse press hides the cursor: no cell has the focus.
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(5, 6));
    port.processMessages();
    EXPECT_EQ(board().focusChild(), nullptr);
    EXPECT_FALSE(cell(2, 1)->state().focused);
    EXPECT_EQ(cell(5, 6)->text(QAccessible::Name), QStringLiteral("Zeile 6, Spalte 5, gefüllt"));
}

}  // namespace
