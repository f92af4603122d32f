// The Win32 port's native windows: one record per window, and the helpers that place and scale
// windows and read the keyboard's shift state.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/forms/forms.h"
#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_canvas.h"

namespace win32port {

// What the port keeps of one native window.
struct NativeWindow {
    forms::TControl* control = nullptr;
    // A paint box's persistent picture.
    std::unique_ptr<PaintBoxSurface> surface;
    // A form's: the control that had the focus when the window was deactivated.
    HWND lastFocus = nullptr;
    // A form's: centred on the screen the first time it is shown only.
    bool shownBefore = false;
};

// The records of the native windows, found by window handle or by control.
class NativeWindows {
  public:
    // The record of a window made for control; the same record when called again.
    NativeWindow& add(forms::TControl& control, HWND window);
    NativeWindow* find(HWND window);
    HWND windowOf(const forms::TControl& control) const;
    forms::TControl* controlOf(HWND window) const;
    forms::TForm* formOf(HWND window) const;
    PaintBoxSurface* surfaceOf(const forms::TPaintBox& paintBox) const;
    // Drops the records of windows that no longer exist.
    void forgetDestroyed();
    void clear();

  private:
    std::map<HWND, NativeWindow> records_;
    // The index by control into records_.
    std::map<const forms::TControl*, HWND> windows_;
};

// Sizes the frame so that the client area is width x height.
void fitClientArea(HWND window, int width, int height);

// The design's 96 dpi, at which a window is shown at a factor of 1.
constexpr UINT kDesignDpi = 96;
// The density the window is shown at by the system: its monitor's DPI.
UINT windowDpi(HWND window);
// What forms needs to choose a window's scale on a monitor of the given DPI: the density, the
// monitor's work area, and what a frame of the given style (a menu bar with `hasMenu`) adds to the
// client area at that DPI.
forms::TScreenReport screenReport(UINT dpi, HMONITOR monitor, DWORD style, DWORD exStyle,
                                  bool hasMenu);
// A control's bounds at the factor, in device pixels of its parent's client area: its edges are
// scaled where they lie in the form, so that controls that touch in the design touch on the
// screen whatever panel they stand on.
RECT scaledBounds(const forms::TControl& control, double factor);
// Places a window by forms::ScreenCentredPosition on the work area of its monitor.
void centreOnScreen(HWND window);

// The Shift, Ctrl and Alt held as the message being handled was sent.
forms::TShiftState keyboardShift();
// The shift state of a mouse message: its key flags, Alt and the double-click flag.
forms::TShiftState mouseShift(WPARAM keys, bool doubleClick);

}  // namespace win32port
