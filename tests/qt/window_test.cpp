// The main window on the Qt port: layout and pixels at the design size, presses, keys, the
// solved message, error boxes, file dialogs and the solution reveal's wait.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;

// The first filled cell of the solution, column by column.
std::pair<int, int> firstFilledCell(const game::Grid& grid) {
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            if (grid(column, row) == game::kFilled) {
                return {column, row};
            }
        }
    }
    // Cells are counted from 1, so {0, 0} lies outside the grid and tells the caller that no cell
    // is filled.
    return {0, 0};
}

// The same walk as firstFilledCell, rows 1 upwards in column 1 and then in column 2, for a cell
// the solution leaves empty; {0, 0} if there is none.
std::pair<int, int> firstEmptyCell(const game::Grid& grid) {
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            if (grid(column, row) == game::kEmpty) {
                return {column, row};
            }
        }
    }
    return {0, 0};
}

// User and system time of the whole process, all threads together, so only the difference of two
// calls is of use. With 1.25 s of user and 0.5 s of system time the whole seconds give 1, the
// microseconds 750000 / 1e6, together 1.75.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Copies of what a message box showed, kept as values because the tests look at them after the box
// has closed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Records every message box and presses its OK.
BoxSeen recordAndAccept(QMessageBox& box) {
    // Everything is read before accept() ends the box's modal loop, since the call that opened the
    // box may destroy it as soon as that loop returns.
    BoxSeen seen{box.windowTitle(), box.text(), box.icon(), static_cast<int>(box.buttons().size())};
    box.accept();
    return seen;
}

using QtWindow = QtWindowFixture;

// The client area is 1008 pixels wide, 225 for the side panel and 783 for the board. The menu
// bar's height comes on top of the 709 pixels, so it is asked for here and not written as a
// number.
TEST_F(QtWindow, TheWindowHasTheDesignedFixedFrameCentredOnTheScreenWhereItFits) {
    show();
    QMainWindow& main = window();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Zellbild"));
    ASSERT_NE(main.centralWidget(), nullptr);
    EXPECT_EQ(main.centralWidget()->size(), QSize(1008, 709));
    EXPECT_EQ(main.centralWidget()->y(), main.menuBar()->height());  // below the menu bar
    EXPECT_EQ(main.minimumSize(), main.maximumSize());               // no sizing
    EXPECT_EQ(main.size(), QSize(1008, 709 + main.menuBar()->height()));
    EXPECT_FALSE(main.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowCloseButtonHint);
    // Centred up to the frame's border, which the window system adds only once it is shown; on
    // a screen too small for the window even at the smallest scale, its title bar and top-left
    // corner are on the screen (screens smaller than the window are tested in fit_test.cpp). A
    // Wayland client cannot place its window: there the compositor chooses where it stands.
    if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
        const QRect screen = main.screen()->availableGeometry();
        const QRect frame = main.frameGeometry();
        const QMargins border = main.windowHandle()->frameMargins();
        EXPECT_TRUE(screen.contains(frame.topLeft()))
            << "frame at " << frame.x() << ", " << frame.y();
        if (frame.width() <= screen.width()) {
            // The centres may differ by one pixel from halving odd sizes, plus the border on both
            // sides: borders of 4 pixels left and right allow a distance of 9.
            EXPECT_LE(std::abs(frame.center().x() - screen.center().x()),
                      1 + border.left() + border.right());
        } else {
            // A frame wider than the screen cannot be centred without losing its left edge, so it
            // has to start exactly at the screen's left; the same holds for the top below.
            EXPECT_EQ(frame.left(), screen.left());
        }
        if (frame.height() <= screen.height()) {
            EXPECT_LE(std::abs(frame.center().y() - screen.center().y()),
                      1 + border.top() + border.bottom());
        } else {
            EXPECT_EQ(frame.top(), screen.top());
        }
    }

    // One command in the bar, "Beenden", without a drop-down; the new-game item is not shown.
    std::vector<QString> shown;
    // No action may have a drop-down, hidden ones included, but only the visible ones are
    // collected for the comparison.
    for (QAction* action : main.menuBar()->actions()) {
        EXPECT_EQ(action->menu(), nullptr);
        if (action->isVisible()) {
            shown.push_back(action->text());
        }
    }
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Beenden")});

    // Fonts in pixels: the window font 12 pixels, "Regeln" bold.
    EXPECT_EQ(widget(*form->D8).font().pixelSize(), 12);
    EXPECT_EQ(widget(*form->D8).font().family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(widget(*form->L1).font().bold());
    EXPECT_EQ(widget(*form->Pb1).geometry(), QRect(0, 0, 783, 709));
    EXPECT_EQ(widget(*form->Pb1).mapTo(main.centralWidget(), QPoint(0, 0)), QPoint(225, 0));
}

TEST_F(QtWindow, ThePixelTableAtTheDesignSize) {
    show();
    // Both kinds of press come before the board is grabbed, so that the image holds a cell changed
    // by the left button and one changed by the right.
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(1, 1));
    QTest::mouseClick(&widget(*form->Pb1), Qt::RightButton, {}, cellCentre(10, 10));
    const QImage image = board();
    ASSERT_EQ(image.size(), QSize(783, 709));
    for (const ExpectedPixel& expected : boardPixelTable()) {
        EXPECT_EQ(image.pixel(expected.at), expected.color) << expected.what;
    }

    const QImage client = window().centralWidget()->grab().toImage();
    EXPECT_EQ(client.size(), QSize(1008, 709));
    EXPECT_EQ(client.pixel(5, 700), kPanelPixel) << "side panel";
    // The panel is 225 pixels wide and covers columns 0 to 224, so these two neighbouring pixels
    // pin the border between panel and board exactly.
    EXPECT_EQ(client.pixel(224, 300), kPanelPixel) << "last column of the side panel";
    EXPECT_EQ(client.pixel(225, 5), kWhitePixel) << "first column of the board area";
    // The memo's background is the panel's, below its text.
    EXPECT_EQ(client.pixel(100, 152 + 365), kPanelPixel) << "memo";
    // "Regeln" in navy.
    const QImage rules = widget(*form->L1).grab().toImage();
    // Both loops also test the flag, so the search ends at the first pixel of pure navy. Blended
    // edge pixels do not match; at least one pixel of a bold stroke has to carry the full colour.
    bool navy = false;
    for (int y = 0; y < rules.height() && !navy; ++y) {
        for (int x = 0; x < rules.width() && !navy; ++x) {
            navy = rules.pixel(x, y) == qRgb(0, 0, 128);
        }
    }
    EXPECT_TRUE(navy);
}

TEST_F(QtWindow, APressOnACellChangesThatCellOnTheScreen) {
    show();
    ASSERT_EQ(onScreen(cellCentre(3, 4)), kWhitePixel);
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(3, 4));
    // The press only asks for a repaint; the pending messages have to be handled before the screen
    // is read, or the old pixel could still be there.
    port.processMessages();
    EXPECT_EQ(onScreen(cellCentre(3, 4)), kOrangePixel);
    EXPECT_EQ(form->playerGrid(3, 4), game::kFilled);
    QTest::mouseClick(&widget(*form->Pb1), Qt::RightButton, {}, cellCentre(6, 2));
    port.processMessages();
    EXPECT_EQ(onScreen(cellCentre(6, 2)), kRedPixel);
    // The right press counts as a move like the left one: 1 + 1 = 2, and the label follows the
    // count.
    EXPECT_EQ(form->moves, 2);
    EXPECT_EQ(widget(*form->L39).property("text").toString(), QStringLiteral("Züge 2"));
}

TEST_F(QtWindow, ADoubleClickIsTwoPresses) {
    show();
    // Through the window, as the window system delivers it: Qt hands the widget the second
    // press as a double-click event.
    const QPoint at = widget(*form->Pb1).mapTo(&window(), cellCentre(2, 2));
    QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, at);
    // The first press fills the cell and the second empties it again, while both count as moves.
    // Were the double-click event dropped, the cell would stay filled and the count would be 1.
    EXPECT_EQ(form->playerGrid(2, 2), game::kEmpty);
    EXPECT_EQ(form->moves, 2);
}

// The parameter is the name of the component that has the focus when Enter is pressed;
// FindComponent looks it up in the form.
class EnterKey : public QtWindowFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnterKey, StartsANewGameWhateverHasTheFocusAndNothingElse) {
    show();
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(1, 1));
    // The move made by the click is what makes the zero after the new game mean something; without
    // it the count would be 0 either way.
    ASSERT_EQ(form->moves, 1);
    auto& memo = static_cast<QPlainTextEdit&>(widget(*form->p7M6));
    const QString rules = memo.toPlainText();
    QWidget& focused = widget(*form->FindComponent(GetParam()));
    focused.setFocus();
    // Had the focus not moved, the key would test another control than the one the case names, so
    // the test stops here.
    ASSERT_EQ(keyboardFocus(window()), &focused);
    scriptBankPicture(2);  // exactly one new game; a pressed "Hilfe" would draw more and fail
    QTest::keyClick(&focused, Qt::Key_Return);
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->playerGrid, game::Grid{});
    EXPECT_EQ(memo.toPlainText(), rules);  // no line break in the memo
    // Together with the script for a single picture this shows that the new game really drew its
    // numbers, and did not merely clear the player's grid.
    EXPECT_TRUE(random.exhausted());
}

INSTANTIATE_TEST_SUITE_P(QtWindow, EnterKey, ::testing::Values("p7M6", "D2", "D8"));

TEST_F(QtWindow, TheRulesMemoIsNamedByItsLabelForAScreenReader) {
    show();
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(&widget(*form->p7M6));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Regeln"));
    // "Regeln" is its label, as a screen reader asks (AT-SPI's labelled-by relation).
    const auto labels = memo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    // The objects are compared, not their texts: another widget that happened to read "Regeln"
    // would satisfy the name check above but not this one.
    EXPECT_EQ(labels.front().first->object(), &widget(*form->L1));
}

// The focus is noted before each Tab, so the first entry is the control focused when the window
// opens. Five controls take part, and the sixth entry shows that the order starts over at D8.
TEST_F(QtWindow, TabPassesTheMemoAndTheListBoxBy) {
    show();
    std::vector<QWidget*> order;
    for (int step = 0; step < 6; ++step) {
        order.push_back(keyboardFocus(window()));
        QTest::keyClick(keyboardFocus(window()), Qt::Key_Tab);
    }
    const std::vector<QWidget*> expected = {&widget(*form->D8),      &widget(*form->D2),
                                            &widget(*form->D3),      &widget(*form->Button1),
                                            &widget(*form->Button2), &widget(*form->D8)};
    EXPECT_EQ(order, expected);
}

// The pair holds the case's name and the way to end the program: 0 is Escape with the focus on the
// memo, 1 closes the window, 2 triggers the menu bar's first action.
class EndOfProgram : public QtWindowFixture,
                     public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(EndOfProgram, EndsTheMessageLoopAndDestroysTheWindow) {
    const int way = GetParam().second;
    // QPointer turns null when its window is destroyed, so the last check can ask about the window
    // without touching a dead object.
    QPointer<QMainWindow> main = port.windowOf(*form);
    // This test does not call show(). The zero timer fires once application.Run() handles
    // messages, so the program is ended from within its own loop.
    QTimer::singleShot(0, [&] {
        if (way == 0) {
            waitUntilShown(*main);
            widget(*form->p7M6).setFocus();
            // A failed ASSERT leaves only this lambda, not the test: Escape is then not sent, and
            // the watchdog below has to end the loop.
            ASSERT_EQ(keyboardFocus(*main), &widget(*form->p7M6));
            QTest::keyClick(main->windowHandle(), Qt::Key_Escape);  // to the focused control
        } else if (way == 1) {
            main->close();
        } else {
            main->menuBar()->actions().front()->trigger();
        }
    });
    // Only a safety net against a hang; the test asserts nothing about time.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the program did not end";
        // Ending the loop lets Run() return, so a hang becomes a recorded failure and the tests
        // after this one still run.
        port.quit();
    });
    watchdog.start(60000);
    application.Run();
    form = nullptr;
    EXPECT_TRUE(main.isNull());
}

INSTANTIATE_TEST_SUITE_P(QtWindow, EndOfProgram,
                         ::testing::Values(std::pair{"EscOnTheMemo", 0}, std::pair{"CloseBox", 1},
                                           std::pair{"Beenden", 2}),
                         [](const auto& param) { return std::string(param.param.first); });

TEST_F(QtWindow, TheSolvedMessageAppearsExactlyOnce) {
    show();
    const auto [column, row] = firstFilledCell(form->solutionGrid);
    ASSERT_NE(column, 0);
    // The grid is set directly, one filled cell short of the solution, so that the single press
    // below solves the picture.
    form->playerGrid = form->solutionGrid;
    form->playerGrid(column, row) = game::kEmpty;
    form->Pb1->Invalidate();  // a repaint waits while the solved steps let messages through
    std::vector<BoxSeen> boxes;
    // The answerer has to exist before the press: the message box runs its own loop inside the
    // click, which does not return until the box is closed.
    ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            boxes.push_back(recordAndAccept(*box));
        }
    });
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(column, row));
    port.processMessages();
    // Two more presses after the message has been closed; if the message came up again for a
    // picture already solved, the count below would exceed 1.
    QTest::mouseClick(&widget(*form->Pb1), Qt::RightButton, {}, cellCentre(10, 10));
    QTest::mouseClick(&widget(*form->Pb1), Qt::RightButton, {}, cellCentre(10, 10));
    port.processMessages();
    // ASSERT and not EXPECT, because boxes[0] is read next and an empty vector has no such
    // element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Zellbild"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Zellbild gelöst! %1 Punkte").arg(form->score));
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_GT(form->score, 9000);
}

TEST_F(QtWindow, AFailedLoadShowsTheErrorTextWithTheStopIcon) {
    show();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A copy from before the load, to show at the end that the failure left the current game's
    // solution as it was.
    const game::Grid solution = form->solutionGrid;
    std::vector<BoxSeen> boxes;
    // One click brings up two modal windows in turn, first the open dialog and then the error box,
    // so the same handler answers both, told apart by their type.
    ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* chooser = qobject_cast<QFileDialog*>(&modal)) {
            // A name that does not exist is accepted by the open dialog.
            chooser->selectFile(folder.filePath(QStringLiteral("fehlt.zbd")));
            static_cast<QDialog*>(chooser)
                ->accept();  // QFileDialog hides it; QDialog's is its public face
        } else if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            boxes.push_back(recordAndAccept(*box));
        }
    });
    QTest::mouseClick(&widget(*form->Button2), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("File not found."));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Zellbild"));
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_EQ(form->solutionGrid, solution);
}

TEST_F(QtWindow, TheSaveDialogAddsTheSuffixAsksNothingAndProposesTheLastName) {
    show();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct DialogSeen {
        QStringList filters;
        QString suffix;
        bool confirmsOverwrite = true;
        bool native = true;
        QStringList proposed;
    };
    std::vector<DialogSeen> dialogs;
    int otherBoxes = 0;
    ModalAnswerer answerer([&](QWidget& modal) {
        auto* chooser = qobject_cast<QFileDialog*>(&modal);
        if (chooser == nullptr) {
            // A question about overwriting would land here. It is counted and closed, so that the
            // click returns and the test fails on the count instead of hanging.
            ++otherBoxes;
            modal.close();
            return;
        }
        // The proposed name is read before selectFile() replaces it. The two options are negative
        // ones, hence the negation: DontConfirmOverwrite set gives confirmsOverwrite = false.
        dialogs.push_back(DialogSeen{chooser->nameFilters(), chooser->defaultSuffix(),
                                     !chooser->testOption(QFileDialog::DontConfirmOverwrite),
                                     !chooser->testOption(QFileDialog::DontUseNativeDialog),
                                     chooser->selectedFiles()});
        // The name is given without a suffix on purpose: that the file turns up as "partie.zbd"
        // shows that the default suffix was added.
        chooser->selectFile(folder.filePath(QStringLiteral("partie")));
        static_cast<QDialog*>(chooser)
            ->accept();  // QFileDialog hides it; QDialog's is its public face
    });
    QTest::mouseClick(&widget(*form->Button1), Qt::LeftButton);
    const QString saved = folder.filePath(QStringLiteral("partie.zbd"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(form->SaveDialog1->FileName, saved.toStdString());
    QTest::mouseClick(&widget(*form->Button1), Qt::LeftButton);  // onto the existing file
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].filters, QStringList{QStringLiteral("Zellbild (*.zbd)")});
    EXPECT_EQ(dialogs[0].suffix, QStringLiteral("zbd"));
    EXPECT_FALSE(dialogs[0].confirmsOverwrite);
    EXPECT_FALSE(dialogs[0].native);
    EXPECT_EQ(dialogs[1].proposed, QStringList{saved});
    EXPECT_EQ(otherBoxes, 0);
    // The 22 lines of the example file are 269 bytes with a two-digit move count.
    EXPECT_EQ(QFileInfo(saved).size(), 269 - 2 + QString::number(form->moves).size());
}

TEST_F(QtWindow, TheRevealShowsTheSolutionDuringItsWaitSleepsAndRemovesItAfter) {
    show();
    const auto solutionCell = firstFilledCell(form->solutionGrid);
    // The filled cell has to change during the reveal and the empty one must not, which tells the
    // solution from a board painted over as a whole.
    const auto emptyCell = firstEmptyCell(form->solutionGrid);
    const QPoint filled = cellCentre(solutionCell.first, solutionCell.second);
    const QPoint empty = cellCentre(emptyCell.first, emptyCell.second);
    ASSERT_EQ(onScreen(filled), kWhitePixel);

    std::optional<QRgb> duringFilled;
    std::optional<QRgb> duringEmpty;
    // Set before the click, which returns only after the wait. The timer can fire in time only if
    // the wait handles messages; otherwise both optionals are still empty at the check below.
    QTimer::singleShot(500, [&] {
        duringFilled = onScreen(filled);
        duringEmpty = onScreen(empty);
    });
    const double cpuBefore = processorSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTest::mouseClick(&widget(*form->D3), Qt::LeftButton);  // returns after the wait
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = processorSeconds() - cpuBefore;
    port.processMessages();

    // Both values are set by the same lambda, so this one check covers the two dereferences that
    // follow.
    ASSERT_TRUE(duringFilled.has_value()) << "nothing was dispatched during the wait";
    EXPECT_EQ(*duringFilled, kOrangePixel);
    EXPECT_EQ(*duringEmpty, kWhitePixel);
    EXPECT_EQ(onScreen(filled), kWhitePixel);  // the normal board again
    EXPECT_GE(wall, 2.0);
    // A wait of 2.0 s may use less than 0.2 s of processor time; a loop that kept asking for the
    // time would use nearly all of the 2 s.
    EXPECT_LT(cpu, 0.1 * wall) << cpu << " s of processor time in " << wall << " s";
}

}  // namespace
