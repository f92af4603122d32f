// The solved box and the error box on the Qt port stand in the middle of the screen, wherever
// the main window was moved.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <optional>

#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;

class MessageBoxPosition;

struct BoxCase {
    const char* name;
    // Makes the window open its box; the answerer closes any file dialog on the way.
    std::function<void(MessageBoxPosition&)> open;
};

class MessageBoxPosition : public QtWindowFixture, public ::testing::WithParamInterface<BoxCase> {
  public:
    using QtWindowFixture::cellCentre;
    using QtWindowFixture::form;
    using QtWindowFixture::port;
    using QtWindowFixture::shownCellCentre;
    using QtWindowFixture::widget;
};

void solveWithOneClick(MessageBoxPosition& self) {
    const game::Grid solution = self.form->solutionGrid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            if (solution(column, row) == game::kFilled) {
                self.form->playerGrid = solution;
                self.form->playerGrid(column, row) = game::kEmpty;
                QTest::mouseClick(&self.widget(*self.form->Pb1), Qt::LeftButton, {},
                                  self.shownCellCentre(column, row));
                return;
            }
        }
    }
    FAIL() << "the picture has no filled cell";
}

void loadMissingFile(MessageBoxPosition& self) {
    QTest::mouseClick(&self.widget(*self.form->Button2), Qt::LeftButton);
}

TEST_P(MessageBoxPosition, IsCentredOnTheScreenNotOnTheMovedWindow) {
    show();
    QMainWindow& main = window();
    const QRect area = main.screen()->availableGeometry();
    // A Wayland client places no window: the compositor puts the box where it sees fit (weston
    // centres a dialog on its parent). There the box is checked to be the main window's dialog,
    // which is all that tells the compositor where it belongs.
    const bool clientPlacesWindows = QGuiApplication::platformName() != QStringLiteral("wayland");
    if (clientPlacesWindows) {
        // Well off the middle: a box centred on the window would miss the screen's centre.
        main.move(area.x() + area.width() / 4, area.y() + area.height() / 5);
        port.processMessages();
        ASSERT_GT((main.frameGeometry().center() - area.center()).manhattanLength(), 50);
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::optional<QRect> boxFrame;
    QWindow* boxParent = nullptr;
    ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* chooser = qobject_cast<QFileDialog*>(&modal)) {
            chooser->selectFile(folder.filePath(QStringLiteral("fehlt.zbd")));
            static_cast<QDialog*>(chooser)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            boxFrame = box->frameGeometry();
            boxParent = box->windowHandle()->transientParent();
            box->accept();
        }
    });
    GetParam().open(*this);
    port.processMessages();

    ASSERT_TRUE(boxFrame.has_value());
    EXPECT_EQ(boxParent, main.windowHandle());
    if (!clientPlacesWindows) {
        return;
    }
    // Centred within a pixel: an odd leftover splits unevenly.
    const QPoint boxCentre(boxFrame->x() + boxFrame->width() / 2,
                           boxFrame->y() + boxFrame->height() / 2);
    const QPoint screenCentre(area.x() + area.width() / 2, area.y() + area.height() / 2);
    EXPECT_LE(std::abs(boxCentre.x() - screenCentre.x()), 1) << "box at " << boxFrame->x();
    EXPECT_LE(std::abs(boxCentre.y() - screenCentre.y()), 1) << "box at " << boxFrame->y();
}

INSTANTIATE_TEST_SUITE_P(QtWindow, MessageBoxPosition,
                         ::testing::Values(BoxCase{"SolvedMessage", solveWithOneClick},
                                           BoxCase{"ErrorBox", loadMissingFile}),
                         [](const ::testing::TestParamInfo<BoxCase>& param) {
                             return param.param.name;
                         });

}  // namespace
