// The Win32 port's window at a scale factor: made at its monitor's, and shown again at another
// when it moves to a monitor of another density. Wine gives every monitor the one density and
// never sends WM_DPICHANGED, so the test sends it as Windows does after such a move.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "platform/forms/forms.h"
#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_port.h"

namespace {

using forms::TPoint;
using forms::TRect;

// A panel with a label and a button on it, and a paint box beside it that notes where presses
// arrive.
class SmallForm : public forms::TForm {
  public:
    SmallForm(int width, int height) : TForm(nullptr) {
        SetCaption("Maßstab");
        ClientWidth = width;
        ClientHeight = height;
        ParentFont = false;
        Font.Name = "Verdana";
        Font.Height = 12;
        Panel = new forms::TPanel(this);
        Panel->SetParent(this);
        Panel->SetBounds(0, 0, 151, height);
        Label = new forms::TLabel(this);
        Label->SetParent(Panel);
        Label->SetBounds(13, 17, 60, 14);
        Label->SetCaption("Züge 0");
        Button = new forms::TButton(this);
        Button->SetParent(Panel);
        Button->SetBounds(13, 41, 121, 25);
        Button->SetCaption("Neues Spiel");
        Board = new forms::TPaintBox(this);
        Board->SetParent(this);
        Board->SetBounds(151, 0, width - 151, height);
        Board->OnMouseDown = [this](forms::TObject*, forms::TMouseButton, forms::TShiftState, int x,
                                    int y) {
            pressedAt = TPoint{x, y};
        };
    }

    forms::TPanel* Panel;
    forms::TLabel* Label;
    forms::TButton* Button;
    forms::TPaintBox* Board;
    std::optional<TPoint> pressedAt;
};

// A window's bounds in its parent's client area.
RECT boundsInParent(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

int heightOf(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds.bottom - bounds.top;
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Windows' message after a move to a monitor of `dpi`, with the rectangle it suggests.
void movedToDensity(HWND window, UINT dpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class ScaledWindow : public ::testing::Test {
  protected:
    explicit ScaledWindow(int width = 400, int height = 300)
        : port(GetModuleHandleW(nullptr)), application(port), form(width, height) {
        port.createWindow(form);
        port.showWindow(form);
        window = port.windowOf(form);
    }
    ~ScaledWindow() override { port.destroyWindow(form); }

    // Where the control's window must lie at the factor: its edges in the form scaled, less the
    // scaled corner of the panel it stands on.
    static RECT expectedBounds(const forms::TControl& control, int parentLeft, int parentTop,
                               double factor) {
        const TRect inForm =
            forms::ScaledRect(TRect{parentLeft + control.Left, parentTop + control.Top,
                                    parentLeft + control.Left + control.Width,
                                    parentTop + control.Top + control.Height},
                              factor);
        const int left = forms::ScaledCoordinate(parentLeft, factor);
        const int top = forms::ScaledCoordinate(parentTop, factor);
        return RECT{inForm.Left - left, inForm.Top - top, inForm.Right - left, inForm.Bottom - top};
    }

    // Everything of the form at the factor: client area, controls, the board's picture.
    void expectShownAt(double factor) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        const SIZE client = clientSize(window);
        EXPECT_EQ(client.cx, forms::ScaledCoordinate(form.ClientWidth, factor));
        EXPECT_EQ(client.cy, forms::ScaledCoordinate(form.ClientHeight, factor));
        for (const forms::TControl* control : {static_cast<forms::TControl*>(form.Panel),
                                               static_cast<forms::TControl*>(form.Board)}) {
            const RECT expected = expectedBounds(*control, 0, 0, factor);
            const RECT found = boundsInParent(port.windowOf(*control));
            EXPECT_EQ(found.left, expected.left) << control->Name;
            EXPECT_EQ(found.top, expected.top) << control->Name;
            EXPECT_EQ(found.right, expected.right) << control->Name;
            EXPECT_EQ(found.bottom, expected.bottom) << control->Name;
        }
        const RECT button = boundsInParent(port.windowOf(*form.Button));
        const RECT expected =
            expectedBounds(*form.Button, form.Panel->Left, form.Panel->Top, factor);
        EXPECT_EQ(button.left, expected.left);
        EXPECT_EQ(button.top, expected.top);
        EXPECT_EQ(button.right, expected.right);
        EXPECT_EQ(button.bottom, expected.bottom);
        const auto* picture = dynamic_cast<win32port::GdiSurface*>(port.controlDevice(*form.Board));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->deviceWidth(), forms::ScaledCoordinate(form.Board->Width, factor));
        EXPECT_EQ(picture->deviceHeight(), forms::ScaledCoordinate(form.Board->Height, factor));
    }

    // The window with its frame lies on its monitor's work area.
    void expectOnTheWorkArea() {
        RECT outer{};
        GetWindowRect(window, &outer);
        const RECT area = workAreaOf(window);
        EXPECT_GE(outer.left, area.left);
        EXPECT_GE(outer.top, area.top);
        EXPECT_LE(outer.right, area.right);
        EXPECT_LE(outer.bottom, area.bottom);
    }

    win32port::Win32Port port;
    forms::TApplication application;
    SmallForm form;
    HWND window = nullptr;
};

TEST_F(ScaledWindow, IsMadeAtTheDesignsSizeAt96Dpi) {
    // The test programs run under Wine at 96 dpi.
    ASSERT_EQ(win32port::windowDpi(window), 96u);
    EXPECT_EQ(port.scaleFactor(), 1.0);
    expectShownAt(1.0);
}

TEST_F(ScaledWindow, ScalesEverythingAgainOnAMonitorOfAnotherDensity) {
    const int designLabelHeight = heightOf(port.windowOf(*form.Label));
    const RECT area = workAreaOf(window);
    form.Board->DispatchPendingPaint();  // the paint of the window's first showing
    ASSERT_FALSE(form.Board->PaintPending());
    // Suggested near the right edge of the work area, where the window at twice its size would
    // reach past it.
    movedToDensity(window, 192, RECT{area.right - 300, area.top + 20, area.right, area.top + 400});
    // 800 x 600 pixels and a frame fit the test's 1280 x 1024 screen.
    ASSERT_EQ(port.scaleFactor(), 2.0);
    expectShownAt(2.0);
    expectOnTheWorkArea();
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right, area.right) << "moved in no further than it takes";
    EXPECT_EQ(outer.top, area.top + 20) << "kept where the system suggested along the other axis";
    EXPECT_NEAR(heightOf(port.windowOf(*form.Label)), 2 * designLabelHeight, 2)
        << "the label's text in the font at twice its height";
    EXPECT_TRUE(form.Board->PaintPending()) << "the program is asked to draw the board afresh";

    // A press reaches the program in design pixels: the one whose scaled extent holds it.
    SendMessageW(port.windowOf(*form.Board), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(101, 51));
    ASSERT_TRUE(form.pressedAt.has_value());
    EXPECT_EQ(*form.pressedAt, (TPoint{50, 25}));

    // And back on a monitor of the design's density: the design again.
    movedToDensity(window, 96,
                   RECT{area.left + 10, area.top + 10, area.left + 500, area.top + 400});
    EXPECT_EQ(port.scaleFactor(), 1.0);
    expectShownAt(1.0);
    EXPECT_EQ(heightOf(port.windowOf(*form.Label)), designLabelHeight);
    SendMessageW(port.windowOf(*form.Board), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(101, 51));
    EXPECT_EQ(*form.pressedAt, (TPoint{101, 51}));
}

class LargeScaledWindow : public ScaledWindow {
  protected:
    LargeScaledWindow() : ScaledWindow(1000, 700) {}
};

TEST_F(LargeScaledWindow, ShrinksToTheWorkAreaOfADenseMonitor) {
    const RECT area = workAreaOf(window);
    movedToDensity(window, 192,
                   RECT{area.left + 40, area.top + 40, area.left + 2040, area.top + 1480});
    const double factor = port.scaleFactor();
    // At twice its size the window would not fit the test's 1280 x 1024 screen.
    EXPECT_LT(factor, 2.0);
    EXPECT_GT(factor, 1.0);
    expectShownAt(factor);
    expectOnTheWorkArea();
}

}  // namespace
