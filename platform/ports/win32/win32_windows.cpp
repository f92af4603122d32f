// The Win32 port's native windows: one record per window, and the helpers that place windows
// and read the keyboard's shift state.
#include "platform/ports/win32/win32_windows.h"

namespace win32port {

NativeWindow& NativeWindows::add(forms::TControl& control, HWND window) {
    windows_[&control] = window;
    NativeWindow& record = records_[window];
    record.control = &control;
    return record;
}

NativeWindow* NativeWindows::find(HWND window) {
    const auto found = records_.find(window);
    return found == records_.end() ? nullptr : &found->second;
}

HWND NativeWindows::windowOf(const forms::TControl& control) const {
    const auto found = windows_.find(&control);
    return found == windows_.end() ? nullptr : found->second;
}

forms::TControl* NativeWindows::controlOf(HWND window) const {
    const auto found = records_.find(window);
    return found == records_.end() ? nullptr : found->second.control;
}

forms::TForm* NativeWindows::formOf(HWND window) const {
    return window == nullptr ? nullptr : dynamic_cast<forms::TForm*>(controlOf(window));
}

PaintBoxSurface* NativeWindows::surfaceOf(const forms::TPaintBox& paintBox) const {
    const auto window = windows_.find(&paintBox);
    if (window == windows_.end()) {
        return nullptr;
    }
    const auto record = records_.find(window->second);
    return record == records_.end() ? nullptr : record->second.surface.get();
}

void NativeWindows::forgetDestroyed() {
    for (auto record = records_.begin(); record != records_.end();) {
        if (IsWindow(record->first)) {
            ++record;
            continue;
        }
        windows_.erase(record->second.control);
        record = records_.erase(record);
    }
}

void NativeWindows::clear() {
    windows_.clear();
    records_.clear();
}

forms::TShiftState keyboardShift() {
    forms::TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        shift |= forms::ssShift;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        shift |= forms::ssCtrl;
    }
    if (GetKeyState(VK_MENU) < 0) {
        shift |= forms::ssAlt;
    }
    return shift;
}

forms::TShiftState mouseShift(WPARAM keys, bool doubleClick) {
    forms::TShiftState shift = 0;
    if (keys & MK_SHIFT) {
        shift |= forms::ssShift;
    }
    if (keys & MK_CONTROL) {
        shift |= forms::ssCtrl;
    }
    if (GetKeyState(VK_MENU) < 0) {
        shift |= forms::ssAlt;
    }
    if (keys & MK_LBUTTON) {
        shift |= forms::ssLeft;
    }
    if (keys & MK_RBUTTON) {
        shift |= forms::ssRight;
    }
    if (keys & MK_MBUTTON) {
        shift |= forms::ssMiddle;
    }
    if (doubleClick) {
        shift |= forms::ssDouble;
    }
    return shift;
}

// AdjustWindowRectEx assumes a menu bar of one line at the metric height; themes and Wine may
// draw it otherwise, so the client area is measured and the frame corrected until it fits.
void fitClientArea(HWND window, int width, int height) {
    RECT client{};
    GetClientRect(window, &client);
    const int missingWidth = width - (client.right - client.left);
    const int missingHeight = height - (client.bottom - client.top);
    if (missingWidth == 0 && missingHeight == 0) {
        return;
    }
    RECT frame{};
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + missingWidth,
                 frame.bottom - frame.top + missingHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void centreOnScreen(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    // The work area of the monitor the window is on (or nearest to): the screen less the taskbar.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& area = monitor.rcWork;
    const forms::TPoint place =
        forms::ScreenCentredPosition(forms::TRect{area.left, area.top, area.right, area.bottom},
                                     frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(window, nullptr, place.X, place.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32port
