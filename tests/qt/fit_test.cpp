// The window on a screen too small for it at the screen's density (a netbook, a laptop whose work
// area a taskbar shortens, a dense 1920 x 1080 screen): shown at the largest scale that fits,
// whole on the work area, its board sharp, and a press on the cell under the pointer.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <set>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/ports/common/raster.h"
#include "platform/ports/qt/qt_widgets.h"
#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;
using forms::ScaledCoordinate;
using ports::deviceEdge;

// Only keeps a broken run from hanging: a busy machine's window manager may take its time.
constexpr int kLimitMs = 60000;

class QtFit : public QtWindowFixture {
  protected:
    double fit() { return dynamic_cast<qtport::FormWindow&>(window()).fit(); }
    double ratio() { return window().devicePixelRatio(); }
    // Device pixels per design pixel.
    double scale() { return ratio() * fit(); }

    // A Wayland client cannot place its window, nor learn the screen's work area: there the
    // compositor chooses where the window stands, and the window can only fit the screen.
    static bool clientPlacesWindows() {
        return QGuiApplication::platformName() != QStringLiteral("wayland");
    }

    bool wholeOnScreen() {
        const QRect area = window().screen()->availableGeometry();
        const QRect frame = window().frameGeometry();
        if (!clientPlacesWindows()) {
            return frame.width() <= area.width() && frame.height() <= area.height();
        }
        return area.contains(frame);
    }

    // Shows the window and waits until it stands at its final place and scale: on X11 the
    // window manager frames the window only once it is shown, and the frame's size is part of
    // what has to fit.
    void showAndSettle() {
        show();
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return window().windowHandle()->frameMargins().top() > 0; }, kLimitMs))
                << "the window manager never framed the window";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOnScreen(); }, kLimitMs))
            << "frame " << describe(window().frameGeometry()) << " on the work area "
            << describe(window().screen()->availableGeometry());
        port.processMessages();
    }

    static std::string describe(const QRect& rect) {
        return (QStringLiteral("%1 x %2 at %3, %4")
                    .arg(rect.width())
                    .arg(rect.height())
                    .arg(rect.x())
                    .arg(rect.y()))
            .toStdString();
    }

    // Where the window shows the centre of a cell, in its own (logical) pixels.
    QPoint cellOnWindow(int column, int row) {
        return widget(*form->Pb1).mapTo(&window(), shownCellCentre(column, row));
    }

    // A press as the window system delivers one to the window at a point of it.
    void pressOnWindow(QPoint at, Qt::MouseButton button) {
        const game::Grid before = form->playerGrid;
        QTest::mouseClick(window().windowHandle(), button, {}, at);
        port.processMessages();
        // Each press here fills or marks a cell.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->playerGrid != before; }, kLimitMs));
        port.processMessages();
    }

    // The colour the screen shows at a point of the window (its device pixel).
    QRgb shownAt(QPoint onWindow) {
        const QImage shown = shownWindow();
        const QPoint device(static_cast<int>(std::floor(onWindow.x() * ratio())),
                            static_cast<int>(std::floor(onWindow.y() * ratio())));
        return shown.rect().contains(device) ? shown.pixel(device) : 0;
    }

    // The window's device pixel that shows the paint box's first one.
    QPoint boardOrigin() {
        const QPointF corner = QPointF(widget(*form->Pb1).mapTo(&window(), QPoint(0, 0))) * ratio();
        return QPoint(ports::drawingPixelAt(corner.x()), ports::drawingPixelAt(corner.y()));
    }
};

TEST_F(QtFit, IsShownWholeOnTheWorkAreaAtTheLargestScaleThatFits) {
    showAndSettle();
    const QRect area = window().screen()->availableGeometry();
    // A run that sets up a panel or a small screen says so, so that a setting that did not take
    // effect fails instead of passing on a screen with room.
    if (const int panel = qEnvironmentVariableIntValue("ZELLBILD_TEST_PANEL"); panel > 0) {
        EXPECT_NEAR((window().screen()->geometry().height() - area.height()) * ratio(), panel,
                    ratio());
    }
    if (qEnvironmentVariableIsSet("ZELLBILD_TEST_SMALL")) {
        EXPECT_LT(fit(), 1.0) << "the screen had room for the window at its density";
    }
    const double f = fit();
    // Every position, size and font of the design at the fit.
    EXPECT_EQ(window().centralWidget()->size(),
              QSize(ScaledCoordinate(1008, f), ScaledCoordinate(709, f)));
    EXPECT_EQ(widget(*form->Pb1).geometry(),
              QRect(0, 0, ScaledCoordinate(783, f), ScaledCoordinate(709, f)));
    EXPECT_EQ(widget(*form->Pb1).mapTo(window().centralWidget(), QPoint(0, 0)),
              QPoint(ScaledCoordinate(225, f), 0));
    EXPECT_EQ(widget(*form->D8).font().pixelSize(), forms::ScaledFontHeight(12, f));
    // The menu bar keeps its command in view at the smaller font.
    QMenuBar& bar = *window().menuBar();
    for (QAction* action : bar.actions()) {
        if (action->isVisible()) {
            const QRect place = bar.actionGeometry(action);
            EXPECT_TRUE(!place.isEmpty() && bar.rect().contains(place))
                << action->text().toStdString();
        }
    }
    // The buttons hold their captions at the smaller font.
    for (QPushButton* button : window().findChildren<QPushButton*>()) {
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
            << button->text().toStdString();
    }
    if (f < 1.0 && scale() > forms::kSmallestWindowScale) {
        // As large as fits: along one axis the window fills the work area, up to rounding, and
        // up to what the menu bar saved: its font shrinks with the fit, the style's margins
        // around it do not, so it shrinks by the fit at the most.
        const QRect frame = window().frameGeometry();
        const int menuSaved =
            static_cast<int>(std::ceil(window().menuBar()->height() * (1 - f) / f));
        EXPECT_TRUE(area.width() - frame.width() <= 2 ||
                    area.height() - frame.height() <= 2 + menuSaved)
            << "frame " << describe(frame) << " on the work area " << describe(area);
    }
}

TEST_F(QtFit, APressFillsTheCellUnderThePointer) {
    showAndSettle();
    const std::vector<std::pair<int, int>> cells = {{1, 1}, {10, 1}, {4, 6}, {1, 10}, {10, 10}};
    for (const auto& [column, row] : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
        form->playerGrid = game::Grid{};
        const QPoint at = cellOnWindow(column, row);
        pressOnWindow(at, Qt::LeftButton);
        game::Grid expected{};
        expected(column, row) = game::kFilled;
        EXPECT_EQ(form->playerGrid, expected);
        // The screen shows the cell filled under the pointer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownAt(at) == kOrangePixel; }, kLimitMs))
            << std::hex << shownAt(at);
    }
}

// A line of the board crossed at a right angle: the black runs met between two of the design's
// pixels (the first included, the last not).
int blackRunsAcross(const QImage& shown, QPoint origin, double s, bool across, int fixed, int from,
                    int to) {
    int runs = 0;
    bool onBlack = false;
    for (int d = deviceEdge(from, s); d < deviceEdge(to, s); ++d) {
        const QPoint at = origin + (across ? QPoint(d, fixed) : QPoint(fixed, d));
        const bool black = shown.pixel(at) == kBlackPixel;
        runs += black && !onBlack ? 1 : 0;
        onBlack = black;
    }
    return runs;
}

TEST_F(QtFit, TheBoardIsDrawnSharpAtTheDevicePixelsWithEveryGridLine) {
    showAndSettle();
    const QPoint filled = cellOnWindow(1, 1);
    const QPoint marked = cellOnWindow(10, 10);
    pressOnWindow(filled, Qt::LeftButton);
    pressOnWindow(marked, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownAt(filled) == kOrangePixel && shownAt(marked) == kRedPixel; }, kLimitMs));
    // The face has the device's pixels: nothing of the design's size is stretched.
    const double s = scale();
    const QImage& face = port.faceOf(*form->Pb1)->image();
    EXPECT_EQ(face.size(), QSize(deviceEdge(783, s), deviceEdge(709, s)));

    const QImage shown = shownWindow();
    const QPoint origin = boardOrigin();
    // Nothing of the cell area is blended: every device pixel has one of the board's colours.
    std::set<QRgb> colours;
    for (int y = deviceEdge(169, s); y < deviceEdge(669, s); ++y) {
        for (int x = deviceEdge(216, s); x < deviceEdge(716, s); ++x) {
            colours.insert(shown.pixel(origin + QPoint(x, y)));
        }
    }
    EXPECT_EQ(colours, (std::set<QRgb>{kWhitePixel, kBlackPixel, kOrangePixel, kRedPixel}));
    // Every grid line between the cells shows, however the design's pixels fall on the device's:
    // across row 5 and down column 5 (all empty), the nine lines between the ten cells.
    const int acrossRow = deviceEdge(cellCentre(1, 5).y(), s);
    const int downColumn = deviceEdge(cellCentre(5, 1).x(), s);
    EXPECT_EQ(blackRunsAcross(shown, origin, s, true, acrossRow, 217, 716), 9);
    EXPECT_EQ(blackRunsAcross(shown, origin, s, false, downColumn, 170, 669), 9);
}

// A screen reader finds each cell where the screen shows it.
TEST_F(QtFit, TheBoardsCellsAreWhereTheScreenShowsThem) {
    showAndSettle();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&widget(*form->Pb1));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {10, 10}}) {
        SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row - 1, column - 1);
        ASSERT_NE(cell, nullptr);
        const QPoint centre = window().mapToGlobal(cellOnWindow(column, row));
        EXPECT_TRUE(cell->rect().contains(centre));
        EXPECT_EQ(table->childAt(centre.x(), centre.y()), cell);
        // A cell of 50 design pixels, at the fit.
        EXPECT_NEAR(cell->rect().width(), 50 * fit(), 1.0);
        EXPECT_NEAR(cell->rect().height(), 50 * fit(), 1.0);
    }
}

}  // namespace

// On a desktop of two screens, a window moved to the other screen is shown at that screen's
// scale: at the design's size, pixel for pixel, where the screen has room, and fitted again back
// on the small one. (A run with a single screen has nowhere to move the window.)
class QtFitScreens : public QtFit {};

TEST_F(QtFitScreens, TheScaleFollowsTheWindowToAnotherScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        GTEST_SKIP() << "a desktop of one screen";
    }
    showAndSettle();
    QScreen* small = window().screen();
    QScreen* large = small == screens[0] ? screens[1] : screens[0];
    ASSERT_LT(fit(), 1.0) << "the window starts on the small screen";

    // Moved as a user drags it, onto the screen with room.
    window().move(large->availableGeometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().screen() == large && fit() == 1.0; }, kLimitMs));
    port.processMessages();
    EXPECT_EQ(window().centralWidget()->size(), QSize(1008, 709));
    EXPECT_EQ(widget(*form->D8).font().pixelSize(), 12);
    pressOnWindow(cellOnWindow(1, 1), Qt::LeftButton);
    pressOnWindow(cellOnWindow(10, 10), Qt::RightButton);
    // The board is the design's picture again, pixel for pixel.
    const QImage image = board();
    ASSERT_EQ(image.size(), QSize(783, 709));
    for (const ExpectedPixel& expected : boardPixelTable()) {
        EXPECT_EQ(image.pixel(expected.at), expected.color) << expected.what;
    }

    // And back: fitted to the small screen again, whole on its work area.
    window().move(small->availableGeometry().topLeft());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().screen() == small && fit() < 1.0; }, kLimitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOnScreen(); }, kLimitMs));
    port.processMessages();
    EXPECT_EQ(port.faceOf(*form->Pb1)->image().size(),
              QSize(deviceEdge(783, scale()), deviceEdge(709, scale())));
}
