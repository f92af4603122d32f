// The main window on the Qt port, on real widgets, with scripted random draws and a helper that
// answers modal boxes and dialogs without blocking the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtMath>
#include <functional>
#include <set>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/ports/qt/qt_port.h"
#include "platform/ports/qt/qt_widgets.h"
#include "tests/support/scripted_random.h"
#include "tests/support/window_session.h"
#include "ui/board_geometry.h"
#include "ui/uzellbild.h"

namespace testing_support {

// Calls `answer` once for every modal widget that opens while it exists (polling from the
// event loop that the modal box itself runs, so the test is never blocked).
class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->isVisible() && answered_.insert(modal).second) {
                // A later box may be made at the same address once this one is gone.
                QObject::connect(modal, &QObject::destroyed, &poll_,
                                 [this, modal] { answered_.erase(modal); });
                answer_(*modal);
            }
        });
        poll_.start();
    }

  private:
    std::function<void(QWidget&)> answer_;
    std::set<QWidget*> answered_;
    QTimer poll_;
};

// Whether the program can make its window the active one. On Wayland the compositor alone
// activates windows, and weston's headless backend has no seat, so no window there ever becomes
// active: keyboard focus stays with no window, and what a window shows is all a client may read.
inline bool platformActivatesWindows() {
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

// Waits until a window just shown is on the screen and, where the platform activates windows,
// active: a real window system maps, places and activates a window in its own time (with a
// window manager after it has framed the window), where Qt's offscreen platform does so at once.
// The limit (Qt's own is 5 s) only keeps a broken run from hanging: a busy machine's X server
// and window manager may take longer.
inline void waitUntilShown(QWidget& window) {
    constexpr int kLimitMs = 60000;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kLimitMs));
    if (platformActivatesWindows()) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kLimitMs));
    }
}

// The widget a key typed into the window goes to: the application's focus widget, or where no
// window can be active, the window's own focus widget, to which Qt sends a key given to the window.
inline QWidget* keyboardFocus(QWidget& window) {
    return platformActivatesWindows() ? QApplication::focusWidget() : window.focusWidget();
}

// Qt keeps a reference to the argument count for the life of its application object.
struct QtArguments {
    int argc = 0;
};

class QtWindowFixture : public ::testing::Test,
                        public WithScriptedRandom,
                        protected QtArguments,
                        public WindowSessionOn<qtport::QtPort> {
  protected:
    QtWindowFixture() : WindowSessionOn(argc, nullptr) {
        scriptBankPicture(1);  // the first game, started when the window is shown
    }

    // Shows the window as the program's start does and lets the first paint through; on Qt the
    // paint of the shown window comes in a second round of events.
    void show() {
        WindowSessionOn::show();
        port.processMessages();
        waitUntilShown(window());
        port.processMessages();
    }

    QWidget& widget(const forms::TComponent& component) {
        QWidget* found = port.widgetOf(component);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    QMainWindow& window() { return *port.windowOf(*form); }

    // The centre of a cell, (column, row) from 1 to 10, in paint box pixels at the design size.
    static QPoint cellCentre(int column, int row) {
        const forms::TPoint centre =
            uzellbild::cellCentre(uzellbild::boardOrigin(783, 709), column, row);
        return QPoint(centre.X, centre.Y);
    }

    // The centre of a cell in the paint box's own pixels as the window shows it: at the window's
    // fit, where the screen has no room for the design's size.
    QPoint shownCellCentre(int column, int row) {
        const QPoint design = cellCentre(column, row);
        const double fit = qtport::windowFit(widget(*form->Pb1));
        return QPoint(forms::ScaledCoordinate(design.x(), fit),
                      forms::ScaledCoordinate(design.y(), fit));
    }

    // The paint box as its widget paints itself now.
    QImage board() { return widget(*form->Pb1).grab().toImage(); }

    // The window's client area (menu bar and client) as shown, one pixel for each of the
    // screen's: read from the screen where a client may read it (X11), else from what the
    // window last handed over (Wayland; and Qt's offscreen platform, whose screen grab gives the
    // window at its size in the design's pixels).
    QImage shownWindow() {
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            return window()
                .screen()
                ->grabWindow(window().winId(), 0, 0, window().width(), window().height())
                .toImage();
        }
        QBackingStore* store = window().backingStore();
        QPaintDevice* buffer = store == nullptr ? nullptr : store->paintDevice();
        if (buffer == nullptr || buffer->devType() != QInternal::Image) {
            ADD_FAILURE() << "no pixels of the window to read";
            return {};
        }
        return static_cast<QImage*>(buffer)->copy();
    }

    // A pixel of the paint box as the screen shows it: read from what the window last put on
    // the screen, not rendered afresh.
    QRgb onScreen(QPoint inPaintBox) {
        QWidget& box = widget(*form->Pb1);
        const QPoint at = box.mapTo(&window(), inPaintBox);
        const QPixmap shot = window().screen()->grabWindow(window().winId(), at.x(), at.y(), 1, 1);
        if (!shot.isNull()) {
            return shot.toImage().pixel(0, 0);
        }
        // A Wayland client cannot read the screen; what the window last handed to the compositor
        // (its backing store's current buffer) is what the compositor shows.
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QBackingStore* store = window().backingStore();
        QPaintDevice* buffer = store == nullptr ? nullptr : store->paintDevice();
        if (buffer == nullptr || buffer->devType() != QInternal::Image) {
            ADD_FAILURE() << "no pixels of the window to read";
            return 0;
        }
        const auto& image = *static_cast<QImage*>(buffer);
        const qreal ratio = image.devicePixelRatio();
        // The first device pixel of the logical one.
        return image.pixel(qCeil(at.x() * ratio), qCeil(at.y() * ratio));
    }
};

constexpr QRgb kWhitePixel = 0xFFFFFFFF;
constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QRgb kOrangePixel = 0xFFFFC000;  // RGB 255, 192, 0
constexpr QRgb kRedPixel = 0xFFFF0000;
constexpr QRgb kPanelPixel = 0xFFF0F0F0;  // RGB 240, 240, 240

struct ExpectedPixel {
    const char* what;
    QPoint at;  // in the paint box, at the design size
    QRgb color;
};

// Pixels of the board at the design size once cell (1, 1) is filled and cell (10, 10) marked.
inline const std::vector<ExpectedPixel>& boardPixelTable() {
    static const std::vector<ExpectedPixel> table = {
        {"margin left of the board", {10, 10}, kWhitePixel},
        {"margin below the board", {700, 700}, kWhitePixel},
        {"outer frame, left edge", {66, 300}, kBlackPixel},
        {"outer frame, its second pixel outside", {65, 300}, kBlackPixel},
        {"outside the outer frame", {64, 300}, kWhitePixel},
        {"outer frame, bottom edge", {300, 670}, kBlackPixel},
        {"below the outer frame", {300, 671}, kWhitePixel},
        {"inner frame, left edge", {216, 300}, kBlackPixel},
        {"grid line through the row clues", {100, 219}, kBlackPixel},
        {"inside the row-clue band, between lines", {80, 240}, kWhitePixel},
        {"filled cell (1, 1): orange centre", {241, 194}, kOrangePixel},
        {"filled cell (1, 1): its outline", {241, 172}, kBlackPixel},
        {"filled cell (1, 1): the gap to the grid line", {218, 194}, kWhitePixel},
        {"marked cell (10, 10): red centre", {691, 644}, kRedPixel},
        {"marked cell (10, 10): white around the dot", {680, 644}, kWhitePixel},
        {"empty cell (5, 5)", {441, 394}, kWhitePixel},
    };
    return table;
}

}  // namespace testing_support
