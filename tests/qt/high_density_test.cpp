// The window on a dense screen (Qt's device-pixel ratio from QT_SCALE_FACTOR, or a screen of high
// density on X11 and Wayland): the board on the device's pixels, each of the design's pixels a
// block of them without blur, the clues at the device's resolution, presses on the cell shown.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <set>
#include <vector>

#include "platform/ports/common/raster.h"
#include "tests/qt/qt_window_fixture.h"

namespace {

using namespace testing_support;
using ports::deviceEdge;

class QtDensity : public QtWindowFixture {
  protected:
    double scale() { return window().devicePixelRatio(); }

    // Where the paint box's corner falls on the window's device pixels.
    QPointF boardCorner() {
        return QPointF(widget(*form->Pb1).mapTo(&window(), QPoint(0, 0))) * scale();
    }
    // The window's device pixel that shows the paint box's first one: the pixel that holds the
    // corner.
    QPoint boardOrigin() {
        const QPointF corner = boardCorner();
        return QPoint(ports::drawingPixelAt(corner.x()), ports::drawingPixelAt(corner.y()));
    }
    // The device pixels of the paint box's pixel p at the design size.
    QRect block(QPoint p) {
        const double s = scale();
        return QRect(QPoint(deviceEdge(p.x(), s), deviceEdge(p.y(), s)),
                     QPoint(deviceEdge(p.x() + 1, s) - 1, deviceEdge(p.y() + 1, s) - 1));
    }
    // A left press as the window system reports one on the paint box's device pixel `onBoard`:
    // at that pixel's position in the design's pixels.
    void pressAtDevicePixel(QPoint onBoard) {
        QWidget& box = widget(*form->Pb1);
        const QPointF local = (QPointF(boardOrigin() + onBoard) - boardCorner()) / scale();
        const QPointF global = box.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&box, &release);
        port.processMessages();
    }
};

// A run on a dense screen names its scale, so that a screen that came up at another density
// (a setting that did not reach Qt) fails instead of passing at scale 1.
TEST_F(QtDensity, TheWindowIsOnAScreenOfTheRunsDensity) {
    show();
    const QByteArray expected = qgetenv("ZELLBILD_TEST_SCALE");
    if (expected.isEmpty()) {
        GTEST_SKIP() << "a run at the screen's own density, " << scale();
    }
    EXPECT_DOUBLE_EQ(scale(), expected.toDouble());
    EXPECT_DOUBLE_EQ(widget(*form->Pb1).devicePixelRatio(), expected.toDouble());
}

TEST_F(QtDensity, TheWindowHasTheScreensPixelsAndShowsTheBoardPixelForPixel) {
    show();
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(1, 1));
    port.processMessages();
    const double s = scale();
    const QImage shown = shownWindow();
    // The design's size in the design's pixels, and the screen's pixels for each of them.
    EXPECT_EQ(window().centralWidget()->size(), QSize(1008, 709));
    EXPECT_EQ(shown.width(), deviceEdge(window().width(), s));
    EXPECT_EQ(shown.height(), deviceEdge(window().height(), s));
    const QImage& face = port.faceOf(*form->Pb1)->image();
    ASSERT_EQ(face.size(), QSize(deviceEdge(783, s), deviceEdge(709, s)));

    // The paint box's picture goes onto the screen unchanged, device pixel for device pixel. At
    // a scale such as 1.25 its outermost pixels share a device pixel with the neighbouring
    // widgets, which may paint it; only those are left out.
    const QPoint origin = boardOrigin();
    int mismatches = 0;
    for (int y = 1; y + 1 < face.height(); ++y) {
        for (int x = 1; x + 1 < face.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (!shown.rect().contains(at)) {
                continue;
            }
            if (shown.pixel(at) != face.pixel(x, y) && ++mismatches <= 3) {
                ADD_FAILURE() << "device pixel (" << x << ", " << y << ") of the board";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(QtDensity, EachPixelOfTheBoardIsABlockOfDevicePixelsWithoutBlur) {
    show();
    QTest::mouseClick(&widget(*form->Pb1), Qt::LeftButton, {}, cellCentre(1, 1));
    QTest::mouseClick(&widget(*form->Pb1), Qt::RightButton, {}, cellCentre(10, 10));
    port.processMessages();
    const QImage shown = shownWindow();
    const QPoint origin = boardOrigin();
    for (const ExpectedPixel& expected : boardPixelTable()) {
        const QRect pixels = block(expected.at).translated(origin);
        ASSERT_TRUE(shown.rect().contains(pixels)) << expected.what;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                EXPECT_EQ(shown.pixel(x, y), expected.color)
                    << expected.what << " at device pixel " << x - origin.x() << ", "
                    << y - origin.y();
            }
        }
    }
    // Nothing of the cell area is blended: every device pixel has one of the board's colours.
    const QRect cells = block(QPoint(216, 169)).united(block(QPoint(716, 669))).translated(origin);
    std::set<QRgb> colours;
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        for (int x = cells.left(); x <= cells.right(); ++x) {
            colours.insert(shown.pixel(x, y));
        }
    }
    EXPECT_EQ(colours, (std::set<QRgb>{kWhitePixel, kBlackPixel, kOrangePixel, kRedPixel}));
}

TEST_F(QtDensity, TheCluesAreDrawnAtTheDevicesOwnResolution) {
    show();
    const double s = scale();
    if (s < 1.5) {
        GTEST_SKIP() << "at scale " << s << " most pixels of the design are one device pixel";
    }
    // Enlarged glyphs would fill each block of device pixels with one colour; glyphs drawn at
    // the device's resolution have edges inside the blocks.
    const QImage& face = port.faceOf(*form->Pb1)->image();
    int mixedBlocks = 0;
    int inkedBlocks = 0;
    for (int y = 19; y < 19 + 150; ++y) {  // the column clues' band above the cells
        for (int x = 216; x < 716; ++x) {
            const QRect pixels = block(QPoint(x, y));
            std::set<QRgb> colours;
            for (int dy = pixels.top(); dy <= pixels.bottom(); ++dy) {
                for (int dx = pixels.left(); dx <= pixels.right(); ++dx) {
                    colours.insert(face.pixel(dx, dy));
                }
            }
            inkedBlocks += colours != std::set<QRgb>{kWhitePixel} ? 1 : 0;
            mixedBlocks += colours.size() > 1 ? 1 : 0;
        }
    }
    ASSERT_GT(inkedBlocks, 500) << "no clues drawn";
    EXPECT_GT(mixedBlocks, inkedBlocks / 10);
}

TEST_F(QtDensity, APressLandsOnTheCellThatTheDevicePixelUnderThePointerShows) {
    show();
    const double s = scale();
    const QImage shown = shownWindow();
    const QPoint origin = boardOrigin();
    struct Case {
        const char* what;
        int boundary;  // the first pixel of the design past the boundary, along the axis
        int before;    // the cell of the last device pixel before it (0: outside the cells)
        int after;     // the cell of the first device pixel from it on
    };
    // The cell area runs from 216 to 715 across and from 169 to 668 down; each cell starts with
    // its grid line, and the frames stand on 716 and 669.
    const std::vector<Case> columns = {
        {"left edge of the cells", 216, 0, 1},
        {"between columns 1 and 2", 266, 1, 2},
        {"between columns 9 and 10", 666, 9, 10},
        {"right edge of the cells", 716, 10, 0},
    };
    const std::vector<Case> rows = {
        {"top edge of the cells", 169, 0, 1},
        {"between rows 4 and 5", 369, 4, 5},
        {"bottom edge of the cells", 669, 10, 0},
    };
    // Across at the middle of row 5, down at the middle of column 3.
    const int acrossRow = deviceEdge(cellCentre(1, 5).y(), s);
    const int downColumn = deviceEdge(cellCentre(3, 1).x(), s);
    for (const bool across : {true, false}) {
        for (const Case& entry : across ? columns : rows) {
            for (const bool after : {false, true}) {
                SCOPED_TRACE(testing::Message() << entry.what << (after ? ", after" : ", before"));
                const int edge = deviceEdge(entry.boundary, s) - (after ? 0 : 1);
                const QPoint onBoard = across ? QPoint(edge, acrossRow) : QPoint(downColumn, edge);
                // What the pointer is on: from the boundary on, a grid line or a frame; before
                // it, the white inside of a cell or the margin.
                EXPECT_EQ(shown.pixel(origin + onBoard), after ? kBlackPixel : kWhitePixel);
                form->playerGrid = game::Grid{};
                const int movesBefore = form->moves;
                pressAtDevicePixel(onBoard);
                const int cell = after ? entry.after : entry.before;
                if (cell == 0) {
                    EXPECT_EQ(form->moves, movesBefore);
                    EXPECT_EQ(form->playerGrid, game::Grid{});
                    continue;
                }
                EXPECT_EQ(form->moves, movesBefore + 1);
                const int column = across ? cell : 3;
                const int row = across ? 5 : cell;
                game::Grid expected{};
                expected(column, row) = game::kFilled;
                EXPECT_EQ(form->playerGrid, expected) << "cell " << column << ", " << row;
            }
        }
    }
}

}  // namespace
