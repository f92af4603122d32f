// The Win32 port's native windows: one record per window, and the helpers that place windows
// and read the keyboard's shift state.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/forms/forms.h"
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
// Places a window by forms::ScreenCentredPosition on the work area of its monitor.
void centreOnScreen(HWND window);

// The Shift, Ctrl and Alt held as the message being handled was sent.
forms::TShiftState keyboardShift();
// The shift state of a mouse message: its key flags, Alt and the double-click flag.
forms::TShiftState mouseShift(WPARAM keys, bool doubleClick);

}  // namespace win32port
