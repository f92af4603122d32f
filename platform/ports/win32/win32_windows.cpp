// The Win32 port's native windows: one record per window, and the helpers that place windows
// and read the keyboard's shift state.
#include "platform/ports/win32/win32_windows.h"

namespace win32port {

namespace {

// A function of user32 that older systems lack, or nullptr there. Windows 10 1607 brought the
// per-window DPI and the frame at a given DPI; before it, a program aware of the DPI sees the
// system's one (Windows 8.1 tells each monitor's with WM_DPICHANGED).
template <class Function>
Function newerUser32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC address = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
    // Through the generic function type, which the compiler lets any function pointer become.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Where a control lies in its form's client area, in design pixels.
forms::TPoint formPosition(const forms::TControl& control) {
    forms::TPoint position{control.Left, control.Top};
    for (const forms::TWinControl* parent = control.Parent();
         parent != nullptr && dynamic_cast<const forms::TForm*>(parent) == nullptr;
         parent = parent->Parent()) {
        position.X += parent->Left;
        position.Y += parent->Top;
    }
    return position;
}

}  // namespace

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

UINT windowDpi(HWND window) {
    static const auto getDpiForWindow =
        newerUser32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

forms::TScreenReport screenReport(UINT dpi, HMONITOR monitor, DWORD style, DWORD exStyle,
                                  bool hasMenu) {
    forms::TScreenReport report;
    report.density = static_cast<double>(dpi) / kDesignDpi;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        report.workArea =
            forms::TRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    }
    static const auto adjustForDpi =
        newerUser32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, 0, 0};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, hasMenu, exStyle, dpi);
    } else {
        // The system's metrics, which are those of its one DPI.
        AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
    }
    report.frameWidth = frame.right - frame.left;
    report.frameHeight = frame.bottom - frame.top;
    return report;
}

RECT scaledBounds(const forms::TControl& control, double factor) {
    const forms::TPoint position = formPosition(control);
    const forms::TRect inForm =
        forms::ScaledRect(forms::TRect{position.X, position.Y, position.X + control.Width,
                                       position.Y + control.Height},
                          factor);
    const forms::TPoint parentOrigin =
        control.Parent() != nullptr &&
                dynamic_cast<const forms::TForm*>(control.Parent()) == nullptr
            ? formPosition(*control.Parent())
            : forms::TPoint{};
    const int parentLeft = forms::ScaledCoordinate(parentOrigin.X, factor);
    const int parentTop = forms::ScaledCoordinate(parentOrigin.Y, factor);
    return RECT{inForm.Left - parentLeft, inForm.Top - parentTop, inForm.Right - parentLeft,
                inForm.Bottom - parentTop};
}

}  // namespace win32port
