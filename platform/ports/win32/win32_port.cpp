// The Win32 window port: the form and its components as native windows, GDI drawing, the loop.
#include "platform/ports/win32/win32_port.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_controls.h"
#include "platform/ports/win32/win32_dialogs.h"
#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"

namespace win32port {

namespace {

// Posted to a paint box with a pending paint, so that the program's paint handler runs from the
// loop and never inside WM_PAINT: the handler may open a message box and run nested loops, which
// BeginPaint forbids.
constexpr UINT kPendingPaintMessage = WM_APP + 1;
// Posted to a paint box that got the focus: the screen readers hear of the cursor's cell after
// the system has told them of the paint box's own focus, which comes with the focus change.
constexpr UINT kTellCellFocusMessage = WM_APP + 2;

// A single fixed border with the system menu and the close box only.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

}  // namespace

Win32Port::Win32Port(HINSTANCE instance) : instance_(instance) {
    // The screen readers' objects (WM_GETOBJECT) are handed out through COM, from this thread.
    comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Loads the common controls of the manifest's version 6, so the controls take the visual style.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerWindowClasses(instance_, &Win32Port::formProc, &Win32Port::panelProc,
                          &Win32Port::paintBoxProc);
}

Win32Port::~Win32Port() {
    if (mainWindow_ != nullptr && IsWindow(mainWindow_)) {
        DestroyWindow(mainWindow_);
    }
    while (!accessibles_.empty()) {
        releaseAccessible(accessibles_.begin()->first);
    }
    windows_.clear();
    unregisterWindowClasses(instance_);
    if (comInitialised_) {
        CoUninitialize();
    }
}

void Win32Port::releaseAccessible(HWND window) {
    const auto found = accessibles_.find(window);
    if (found == accessibles_.end()) {
        return;
    }
    found->second->disconnect();
    found->second->Release();
    accessibles_.erase(found);
}

LRESULT CALLBACK Win32Port::formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return route(window, message, wParam, lParam, &Win32Port::formMessage);
}

LRESULT CALLBACK Win32Port::panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return route(window, message, wParam, lParam, &Win32Port::panelMessage);
}

LRESULT CALLBACK Win32Port::paintBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return route(window, message, wParam, lParam, &Win32Port::paintBoxMessage);
}

LRESULT Win32Port::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handler handler) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* context = static_cast<const CreationContext*>(create->lpCreateParams);
        if (context != nullptr) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(context->port));
            context->port->windows_.add(*context->control, window);
        }
    }
    auto* port = reinterpret_cast<Win32Port*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (port == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The components guard the program's handlers themselves (their callbacks are noexcept);
    // this is the one guard for the port's own code, since unwinding through the system's
    // frames is undefined behaviour on Windows.
    try {
        return (port->*handler)(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND Win32Port::windowOf(const forms::TControl& control) const {
    return windows_.windowOf(control);
}

HWND Win32Port::boxOwner() const {
    return mainWindow_ != nullptr && IsWindow(mainWindow_) ? mainWindow_ : nullptr;
}

bool Win32Port::childNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND: {
            if (lParam == 0 || HIWORD(wParam) != BN_CLICKED) {
                return false;
            }
            auto* button =
                dynamic_cast<forms::TButton*>(windows_.controlOf(reinterpret_cast<HWND>(lParam)));
            if (button == nullptr) {
                return false;
            }
            button->Click();
            result = 0;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            const forms::TControl* control = windows_.controlOf(reinterpret_cast<HWND>(lParam));
            if (control == nullptr) {
                return false;
            }
            result = reinterpret_cast<LRESULT>(
                prepareControlColours(reinterpret_cast<HDC>(wParam), *control, brushes_));
            return true;
        }
        default:
            return false;
    }
}

LRESULT Win32Port::formMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (childNotification(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_CLOSE:
            // The close box and Alt+F4: the form decides; the window goes when the loop has ended.
            if (forms::TForm* form = windows_.formOf(window)) {
                form->Close();
            }
            return 0;
        case WM_COMMAND:
            if (lParam == 0) {
                auto found = menuCommands_.find(LOWORD(wParam));
                if (found != menuCommands_.end()) {
                    found->second->Click();
                }
                return 0;
            }
            break;
        case WM_TIMER: {
            auto found = timers_.find(static_cast<UINT_PTR>(wParam));
            if (found != timers_.end()) {
                found->second.timer->Timer();
                return 0;
            }
            break;
        }
        case WM_DPICHANGED:
            // The window went to a monitor of another density; the new DPI comes in both halves.
            rescale(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ACTIVATE: {
            NativeWindow* record = windows_.find(window);
            if (record == nullptr) {
                break;
            }
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) {
                    record->lastFocus = focus;
                }
            } else if (auto* form = dynamic_cast<forms::TForm*>(record->control)) {
                // Back to the control that had the focus, or at first to the one the form gives
                // it, as a dialog does; the default would leave the focus on the bare window.
                HWND last = record->lastFocus;
                if (last != nullptr && IsWindow(last) && IsWindowVisible(last)) {
                    SetFocus(last);
                } else {
                    focusOnShow(*form);
                }
                if (GetFocus() != nullptr && IsChild(window, GetFocus())) {
                    return 0;
                }
            }
            break;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Port::panelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (childNotification(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_ERASEBKGND: {
            const forms::TControl* panel = windows_.controlOf(window);
            if (panel == nullptr) {
                break;
            }
            RECT client{};
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     brushes_.brush(forms::ColorToRGB(panel->Color)));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Port::paintBoxMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    NativeWindow* record = windows_.find(window);
    auto* paintBox = record == nullptr ? nullptr : dynamic_cast<forms::TPaintBox*>(record->control);
    if (paintBox == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const auto mouseDown = [&](forms::TMouseButton button, bool doubleClick) {
        const forms::TShiftState shift = mouseShift(wParam, doubleClick);
        // The program reads the press on the design's pixels: the one whose scaled extent on the
        // board's picture holds the device pixel pressed.
        const int x = forms::DesignCoordinate(GET_X_LPARAM(lParam), scale_.factor);
        const int y = forms::DesignCoordinate(GET_Y_LPARAM(lParam), scale_.factor);
        paintBox->MouseDown(button, shift, x, y);
        return 0;
    };
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the picture covers the whole paint box
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            if (record->surface) {
                record->surface->showOnScreen(dc, paint.rcPaint);
            }
            EndPaint(window, &paint);
            // Exposed: the program draws the board afresh, from the loop, once however many
            // paint messages come before it gets to it.
            paintBox->Invalidate();
            return 0;
        }
        case kPendingPaintMessage:
            paintBox->DispatchPendingPaint();
            return 0;
        case WM_SETFOCUS:
            // Where the cursor was shown by a key, its paint tells the cell's focus; where the
            // focus comes back to the board with the cursor shown, nothing changed on the board
            // and the cell is told from here.
            cellFocusToTell_ = window;
            PostMessageW(window, kTellCellFocusMessage, 0, 0);
            break;
        case kTellCellFocusMessage:
            if (cellFocusToTell_ == window) {
                cellFocusToTell_ = nullptr;
                notifyCursorCellFocused(window, paintBox->Grid);
            }
            return 0;
        case WM_GETOBJECT:
            // A screen reader asks for the client area's object: the board's table. The id
            // arrives sign-extended or not, depending on the caller.
            if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT) &&
                paintBox->Grid.Active()) {
                GridAccessible*& accessible = accessibles_[window];
                if (accessible == nullptr) {
                    accessible = new GridAccessible(window, *paintBox, &scale_);
                }
                return LresultFromObject(__uuidof(IAccessible), wParam, accessible);
            }
            break;
        case WM_DESTROY:
            if (cellFocusToTell_ == window) {
                cellFocusToTell_ = nullptr;
            }
            releaseAccessible(window);
            break;
        case WM_LBUTTONDOWN:
            return mouseDown(forms::TMouseButton::mbLeft, false);
        case WM_LBUTTONDBLCLK:
            return mouseDown(forms::TMouseButton::mbLeft, true);
        case WM_RBUTTONDOWN:
            return mouseDown(forms::TMouseButton::mbRight, false);
        case WM_RBUTTONDBLCLK:
            return mouseDown(forms::TMouseButton::mbRight, true);
        case WM_MBUTTONDOWN:
            return mouseDown(forms::TMouseButton::mbMiddle, false);
        case WM_MBUTTONDBLCLK:
            return mouseDown(forms::TMouseButton::mbMiddle, true);
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HMENU Win32Port::buildMenu(forms::TForm& form) {
    if (form.Menu == nullptr) {
        return nullptr;
    }
    HMENU menu = CreateMenu();
    for (forms::TMenuItem* item : form.Menu->Items) {
        // An invisible item has no place on the bar; its shortcut still acts through IsShortCut.
        if (item == nullptr || !item->Visible) {
            continue;
        }
        const UINT command = nextMenuCommand_++;
        menuCommands_[command] = item;
        AppendMenuW(menu, MF_STRING, command, toWide(item->Caption).c_str());
    }
    return menu;
}

forms::TScreenReport Win32Port::chooseScale(const forms::TForm& form, HWND window, UINT dpi,
                                            HMONITOR monitor) {
    const forms::TScreenReport screen =
        screenReport(dpi, monitor, kFormStyle, kFormExStyle, GetMenu(window) != nullptr);
    scale_.factor = forms::WindowScale(screen, form.ClientWidth, form.ClientHeight);
    return screen;
}

SIZE Win32Port::scaledClientSize(const forms::TForm& form) const {
    return SIZE{forms::ScaledCoordinate(form.ClientWidth, scale_.factor),
                forms::ScaledCoordinate(form.ClientHeight, scale_.factor)};
}

void Win32Port::rescale(HWND window, UINT dpi, const RECT& suggested) {
    forms::TForm* form = windows_.formOf(window);
    if (form == nullptr || dpi == 0) {
        return;
    }
    HMONITOR monitor = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
    const forms::TScreenReport screen = chooseScale(*form, window, dpi, monitor);
    const SIZE client = scaledClientSize(*form);
    const int width = client.cx + screen.frameWidth;
    const int height = client.cy + screen.frameHeight;
    // The system suggests the window scaled by the ratio of the densities; the factor may differ
    // from that where the window had to fit a work area, so only the place is taken, and the
    // window at its new size goes where it lies whole on that monitor.
    const forms::TPoint place = forms::FittedPosition(
        screen.workArea, forms::TRect{suggested.left, suggested.top, suggested.left + width,
                                      suggested.top + height});
    SetWindowPos(window, nullptr, place.X, place.Y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    for (forms::TControl* child : form->Controls()) {
        controlWindows_.rescale(*child);
    }
    fitClientArea(window, client.cx, client.cy);
}

void Win32Port::createWindow(forms::TForm& form) {
    HMENU menu = buildMenu(form);
    RECT frame{0, 0, form.ClientWidth, form.ClientHeight};
    AdjustWindowRectEx(&frame, kFormStyle, menu != nullptr, kFormExStyle);
    CreationContext context{this, &form};
    HWND window =
        CreateWindowExW(kFormExStyle, kFormClass, toWide(form.Caption()).c_str(), kFormStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, menu, instance_, &context);
    if (window == nullptr) {
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
        throw rtl::Exception("Error creating window");
    }
    if (mainWindow_ == nullptr) {
        mainWindow_ = window;
    }
    // The factor for the monitor the system made the window on; showWindow places it there.
    chooseScale(form, window, windowDpi(window),
                MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    const SIZE client = scaledClientSize(form);
    fitClientArea(window, client.cx, client.cy);
    for (forms::TControl* child : form.Controls()) {
        controlWindows_.make(*child, window);
    }
    controlWindows_.followLabels(form);
    startTimers(form, window);
}

void Win32Port::startTimers(forms::TComponent& owner, HWND window) {
    for (forms::TComponent* component : owner.Components()) {
        if (auto* timer = dynamic_cast<forms::TTimer*>(component)) {
            timers_[nextTimerId_++] = TimerSlot{window, timer};
            timerChanged(*timer);
        }
    }
}

void Win32Port::showWindow(forms::TForm& form) {
    HWND window = windowOf(form);
    if (window == nullptr) {
        return;
    }
    if (NativeWindow* record = windows_.find(window); record != nullptr && !record->shownBefore) {
        record->shownBefore = true;
        if (form.Position == forms::TPosition::poScreenCenter) {
            centreOnScreen(window);
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    const SIZE client = scaledClientSize(form);
    fitClientArea(window, client.cx, client.cy);
    SetForegroundWindow(window);
    focusOnShow(form);
    UpdateWindow(window);
}

void Win32Port::dispatch(MSG& message) {
    if (keyBeforeControls(message)) {
        return;
    }
    noteMousePress(message);
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (windows_.formOf(root) != nullptr && IsDialogMessageW(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32Port::keyBeforeControls(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    forms::TForm* form =
        message.hwnd != nullptr ? windows_.formOf(GetAncestor(message.hwnd, GA_ROOT)) : nullptr;
    if (form == nullptr) {
        return false;
    }
    const forms::TShiftState shift = keyboardShift();
    // Enter and Esc act for the whole window: a focused button must not be pressed by Enter, and
    // the memo must not get a line break from it. The board cursor's keys come next; a key the
    // form leaves goes to the focused control.
    if (form->KeyDown(static_cast<std::uint16_t>(message.wParam), shift,
                      windows_.controlOf(GetFocus()))) {
        return true;
    }
    // Tab follows the form's own tab order. IsDialogMessage would follow the windows' z-order,
    // and it hands Tab to a focused multi-line edit, which swallows it.
    if (message.wParam == VK_TAB && (shift & (forms::ssCtrl | forms::ssAlt)) == 0) {
        moveFocus(*form, (shift & forms::ssShift) != 0);
        // The focus moved by keyboard, so its rectangle shows from now on, as in a dialog.
        SendMessageW(GetAncestor(message.hwnd, GA_ROOT), WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return true;
    }
    return false;
}

void Win32Port::noteMousePress(const MSG& message) {
    switch (message.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            break;
        default:
            return;
    }
    if (forms::TForm* form = message.hwnd != nullptr
                                 ? windows_.formOf(GetAncestor(message.hwnd, GA_ROOT))
                                 : nullptr) {
        form->MouseButtonDown();
    }
}

void Win32Port::moveFocus(forms::TForm& form, bool backwards) {
    if (const forms::TWinControl* next =
            form.NextTabStop(windows_.controlOf(GetFocus()), backwards)) {
        if (HWND window = windowOf(*next)) {
            SetFocus(window);
        }
    }
}

void Win32Port::focusOnShow(forms::TForm& form) {
    HWND focus = GetFocus();
    forms::TControl* focused = windows_.controlOf(focus);
    if (const forms::TControl* chosen = form.FocusOnShow(focused);
        chosen != nullptr && chosen != focused) {
        if (HWND window = windowOf(*chosen)) {
            SetFocus(window);
        }
    }
}

void Win32Port::runMessageLoop() {
    // quit() only sets the flag; it is looked at between messages, so the handler in progress,
    // nested loops and all, finishes first.
    while (!quitRequested_) {
        MSG message{};
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            break;
        }
        dispatch(message);
    }
}

void Win32Port::processMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Not ours to take: leave it for the outermost loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
}

void Win32Port::waitForEvents(std::uint32_t timeoutMs) {
    // MWMO_INPUTAVAILABLE also wakes for input that an earlier peek saw but left in the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32Port::quit() {
    quitRequested_ = true;
}

void Win32Port::destroyWindow(forms::TForm& form) {
    HWND window = windowOf(form);
    if (window == nullptr) {
        return;
    }
    for (auto slot = timers_.begin(); slot != timers_.end();) {
        if (slot->second.window == window) {
            KillTimer(window, slot->first);
            slot = timers_.erase(slot);
        } else {
            ++slot;
        }
    }
    DestroyWindow(window);
    if (window == mainWindow_) {
        mainWindow_ = nullptr;
        menuCommands_.clear();  // the program has one form, and its menu went with it
    }
    windows_.forgetDestroyed();
}

void Win32Port::captionChanged(forms::TControl& control) {
    HWND window = windowOf(control);
    // The memo's and the list box's text are their lines, not a caption.
    if (window == nullptr || dynamic_cast<forms::TMemo*>(&control) != nullptr ||
        dynamic_cast<forms::TListBox*>(&control) != nullptr) {
        return;
    }
    // An auto-sized label's new size follows as a change of its bounds.
    SetWindowTextW(window, toWide(control.Caption()).c_str());
}

void Win32Port::timerChanged(forms::TTimer& timer) {
    const auto slot = std::find_if(timers_.begin(), timers_.end(), [&timer](const auto& entry) {
        return entry.second.timer == &timer;
    });
    if (slot == timers_.end()) {
        return;  // its form has no window yet; createWindow starts it
    }
    if (timer.Enabled() && timer.Interval() > 0) {
        // Setting an existing timer again restarts its period, as switching it on should.
        SetTimer(slot->second.window, slot->first, timer.Interval(), nullptr);
    } else {
        KillTimer(slot->second.window, slot->first);
    }
}

void Win32Port::boundsChanged(forms::TControl& control) {
    if (HWND window = windowOf(control)) {
        const RECT bounds = scaledBounds(control, scale_.factor);
        SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool Win32Port::schedulePaint(forms::TPaintBox& paintBox) {
    HWND window = windowOf(paintBox);
    return window != nullptr && PostMessageW(window, kPendingPaintMessage, 0, 0) != FALSE;
}

forms::CanvasDevice* Win32Port::controlDevice(forms::TPaintBox& paintBox) {
    return windows_.surfaceOf(paintBox);
}

std::unique_ptr<forms::CanvasDevice> Win32Port::createBitmapDevice(int width, int height) {
    return std::make_unique<GdiSurface>(width, height, fonts_, scale_);
}

void Win32Port::messageBox(const std::string& text, const std::string& caption,
                           forms::MessageBoxIcon icon) {
    showMessageBox(boxOwner(), text, caption, icon);
}

bool Win32Port::executeFileDialog(forms::TFileDialog& dialog) {
    return runFileDialog(boxOwner(), dialog);
}

forms::TColor Win32Port::systemColor(int index) const {
    // The system's current colours, a high-contrast theme's included. COLORREF is 0x00BBGGRR,
    // as the component colours are.
    return static_cast<forms::TColor>(GetSysColor(index)) & 0xFFFFFF;
}

void Win32Port::focusControl(forms::TControl* control) {
    HWND window = control != nullptr ? windowOf(*control) : nullptr;
    if (window == nullptr) {
        window = boxOwner();  // no control: the window itself
    }
    if (window != nullptr) {
        // Also a paint box, which the Tab key passes by.
        SetFocus(window);
    }
}

void Win32Port::gridChanged(forms::TPaintBox& paintBox, const forms::TGridChanges& changes) {
    if (HWND window = windowOf(paintBox)) {
        if (changes.CursorChanged && cellFocusToTell_ == window) {
            cellFocusToTell_ = nullptr;  // told now, with the cursor's change
        }
        notifyGridChanged(window, paintBox.Grid, changes);
    }
}

forms::TControl* Win32Port::focusedControl() const {
    return windows_.controlOf(GetFocus());
}

}  // namespace win32port
