// The Win32 window port: the form and its components as native windows, GDI drawing, the loop.
#include "platform/ports/win32/win32_port.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/ports/win32/utf16.h"
#include "platform/rtl/sysutils.h"

namespace win32port {

namespace {

constexpr wchar_t kFormClass[] = L"ZellbildForm";
constexpr wchar_t kPanelClass[] = L"ZellbildPanel";
constexpr wchar_t kPaintBoxClass[] = L"ZellbildPaintBox";

// Posted to a paint box so that the program's paint handler runs from the loop and never inside
// WM_PAINT: the handler may open a message box and run nested loops, which BeginPaint forbids.
constexpr UINT kRenderMessage = WM_APP + 1;

// A single fixed border with the system menu and the close box only.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Handed to CreateWindowExW so that the window is known to the port from its first message on.
struct CreationContext {
    Win32Port* port;
    forms::TControl* control;
};

COLORREF rgb(forms::TColor color) {
    return forms::ColorToRGB(color) & 0xFFFFFF;
}

// The components guard every handler themselves; this only keeps anything unforeseen from
// unwinding through the system's own frames, which is undefined behaviour on Windows.
template <class Action>
void safely(Action&& action) noexcept {
    try {
        action();
    } catch (...) {
    }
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
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Kept on the screen when the screen is smaller than the window, so the caption stays in reach.
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring memoText(const forms::TStringList& lines) {
    std::string joined;
    for (int index = 0; index < lines.Count(); ++index) {
        if (index > 0) {
            joined += "\r\n";  // the edit control breaks lines at CR LF only
        }
        joined += lines[index];
    }
    return toWide(joined);
}

}  // namespace

void PaintBoxSurface::showOnScreen(HDC target, const RECT& area) const {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc(),
           area.left, area.top, SRCCOPY);
}

void PaintBoxSurface::changed(const RECT& area) {
    RECT visible{};
    const RECT whole{0, 0, width(), height()};
    if (!IntersectRect(&visible, &area, &whole)) {
        return;
    }
    // Straight to the screen rather than through InvalidateRect: an invalidation would come back
    // as WM_PAINT, which asks the program to render again, and the reveal would never show.
    HDC screen = GetDC(window_);
    if (screen != nullptr) {
        showOnScreen(screen, visible);
        ReleaseDC(window_, screen);
    }
}

Win32Port::Win32Port(HINSTANCE instance) : instance_(instance) {
    // Loads the common controls of the manifest's version 6, so the controls take the visual style.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerClasses();
}

Win32Port::~Win32Port() {
    if (mainWindow_ != nullptr && IsWindow(mainWindow_)) {
        DestroyWindow(mainWindow_);
    }
    paintBoxes_.clear();
    detachedSurface_.reset();
    for (auto& entry : brushes_) {
        DeleteObject(entry.second);
    }
    UnregisterClassW(kFormClass, instance_);
    UnregisterClassW(kPanelClass, instance_);
    UnregisterClassW(kPaintBoxClass, instance_);
}

void Win32Port::registerClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = &Win32Port::formProc;
    form.hInstance = instance_;
    form.hIcon = LoadIconW(instance_, L"MAINICON");
    form.hIconSm = static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = &Win32Port::panelProc;
    panel.hInstance = instance_;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);

    WNDCLASSEXW paintBox{};
    paintBox.cbSize = sizeof(paintBox);
    paintBox.style = CS_DBLCLKS;  // the second press of a double click carries its flag
    paintBox.lpfnWndProc = &Win32Port::paintBoxProc;
    paintBox.hInstance = instance_;
    paintBox.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    paintBox.lpszClassName = kPaintBoxClass;
    RegisterClassExW(&paintBox);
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
            context->port->remember(*context->control, window);
        }
    }
    auto* port = reinterpret_cast<Win32Port*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (port == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return (port->*handler)(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Port::remember(forms::TControl& control, HWND window) {
    windows_[&control] = window;
    controls_[window] = &control;
}

HWND Win32Port::windowOf(const forms::TControl& control) const {
    auto found = windows_.find(&control);
    return found == windows_.end() ? nullptr : found->second;
}

forms::TForm* Win32Port::formOfWindow(HWND window) const {
    if (window == nullptr) {
        return nullptr;
    }
    auto found = controls_.find(window);
    return found == controls_.end() ? nullptr : dynamic_cast<forms::TForm*>(found->second);
}

HBRUSH Win32Port::solidBrush(COLORREF color) {
    auto found = brushes_.find(color);
    if (found != brushes_.end()) {
        return found->second;
    }
    HBRUSH brush = CreateSolidBrush(color);
    brushes_.emplace(color, brush);
    return brush;
}

bool Win32Port::childNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND: {
            if (lParam == 0 || HIWORD(wParam) != BN_CLICKED) {
                return false;
            }
            auto found = controls_.find(reinterpret_cast<HWND>(lParam));
            if (found == controls_.end()) {
                return false;
            }
            if (auto* button = dynamic_cast<forms::TButton*>(found->second)) {
                safely([&] { button->Click(); });
            }
            result = 0;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            auto found = controls_.find(reinterpret_cast<HWND>(lParam));
            if (found == controls_.end()) {
                return false;
            }
            const forms::TControl& control = *found->second;
            forms::TColor background = control.Color;
            // A label is opaque on the colour of the panel it stands on.
            if (dynamic_cast<const forms::TLabel*>(&control) != nullptr &&
                control.Parent() != nullptr) {
                background = control.Parent()->Color;
            }
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, rgb(control.EffectiveFont().Color));
            SetBkColor(dc, rgb(background));
            SetBkMode(dc, OPAQUE);
            result = reinterpret_cast<LRESULT>(solidBrush(rgb(background)));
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
            if (forms::TForm* form = formOfWindow(window)) {
                safely([&] { form->Close(); });
            }
            return 0;
        case WM_COMMAND:
            if (lParam == 0) {
                auto found = menuCommands_.find(LOWORD(wParam));
                if (found != menuCommands_.end()) {
                    forms::TMenuItem* item = found->second;
                    safely([&] { item->Click(); });
                }
                return 0;
            }
            break;
        case WM_TIMER: {
            auto found = timers_.find(static_cast<UINT_PTR>(wParam));
            if (found != timers_.end()) {
                forms::TTimer* timer = found->second;
                safely([&] { timer->Timer(); });
                return 0;
            }
            break;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) {
                    lastFocus_[window] = focus;
                }
            } else if (forms::TForm* form = formOfWindow(window)) {
                // Back to the control that had the focus, or at first to the first in tab order,
                // as a dialog does; the default would leave the focus on the bare window.
                auto found = lastFocus_.find(window);
                if (found != lastFocus_.end() && IsWindow(found->second) &&
                    IsWindowVisible(found->second)) {
                    SetFocus(found->second);
                } else {
                    moveFocus(*form, false);
                }
                if (GetFocus() != nullptr && IsChild(window, GetFocus())) {
                    return 0;
                }
            }
            break;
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
            auto found = controls_.find(window);
            if (found == controls_.end()) {
                break;
            }
            RECT client{};
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, solidBrush(rgb(found->second->Color)));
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
    auto found = controls_.find(window);
    auto* paintBox =
        found == controls_.end() ? nullptr : dynamic_cast<forms::TPaintBox*>(found->second);
    if (paintBox == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const auto mouseDown = [&](forms::TMouseButton button, bool doubleClick) {
        const forms::TShiftState shift = mouseShift(wParam, doubleClick);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        safely([&] { paintBox->MouseDown(button, shift, x, y); });
        return 0;
    };
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the picture covers the whole paint box
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            auto surface = paintBoxes_.find(paintBox);
            if (surface != paintBoxes_.end()) {
                surface->second->showOnScreen(dc, paint.rcPaint);
            }
            EndPaint(window, &paint);
            // Exposed or invalidated: the program draws the board afresh, once however many
            // paint messages come before it gets to it.
            if (!renderQueued_[window]) {
                renderQueued_[window] = true;
                PostMessageW(window, kRenderMessage, 0, 0);
            }
            return 0;
        }
        case kRenderMessage:
            renderQueued_[window] = false;
            safely([&] { paintBox->Paint(); });
            return 0;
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
    fitClientArea(window, form.ClientWidth, form.ClientHeight);
    for (forms::TControl* child : form.Controls()) {
        createControl(*child, window);
    }
    startTimers(form, window);
}

HWND Win32Port::createChild(forms::TControl& control, HWND parent, const wchar_t* windowClass,
                            DWORD style, DWORD exStyle, const std::string& text) {
    CreationContext context{this, &control};
    const DWORD visible = control.Visible ? WS_VISIBLE : 0;
    HWND window = CreateWindowExW(
        exStyle, windowClass, toWide(text).c_str(), WS_CHILD | visible | style, control.Left,
        control.Top, control.Width, control.Height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId_++)), instance_, &context);
    if (window == nullptr) {
        throw rtl::Exception("Error creating window");
    }
    remember(control, window);
    return window;
}

void Win32Port::createControl(forms::TControl& control, HWND parent) {
    const auto setFont = [&](HWND window) {
        SendMessageW(window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_.font(control.EffectiveFont().state())), FALSE);
    };
    const DWORD tabStop = control.TabStop ? WS_TABSTOP : 0;

    if (auto* panel = dynamic_cast<forms::TPanel*>(&control)) {
        HWND window = createChild(control, parent, kPanelClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                  WS_EX_CONTROLPARENT, "");
        for (forms::TControl* child : panel->Controls()) {
            createControl(*child, window);
        }
    } else if (auto* label = dynamic_cast<forms::TLabel*>(&control)) {
        HWND window = createChild(control, parent, WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                  control.Caption());
        setFont(window);
        fitLabel(*label);
    } else if (dynamic_cast<forms::TButton*>(&control) != nullptr) {
        HWND window =
            createChild(control, parent, WC_BUTTONW, BS_PUSHBUTTON | tabStop, 0, control.Caption());
        setFont(window);
    } else if (auto* memo = dynamic_cast<forms::TMemo*>(&control)) {
        // No ES_WANTRETURN: Enter is the new-game shortcut and never breaks a line. Without
        // ES_AUTOHSCROLL the edit control wraps at its width.
        DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | tabStop;
        style |= memo->ReadOnly ? ES_READONLY : 0;
        style |= memo->WordWrap ? 0 : ES_AUTOHSCROLL;
        style |= memo->ScrollBars == forms::TScrollStyle::ssBoth ? WS_HSCROLL | WS_VSCROLL : 0;
        style |= memo->BorderStyle == forms::TBorderStyle::bsSingle ? WS_BORDER : 0;
        HWND window = createChild(control, parent, WC_EDITW, style, 0, "");
        setFont(window);
        SetWindowTextW(window, memoText(memo->Lines).c_str());
    } else if (auto* listBox = dynamic_cast<forms::TListBox*>(&control)) {
        DWORD style = LBS_NOINTEGRALHEIGHT | WS_VSCROLL | tabStop;
        style |= listBox->Sorted ? LBS_SORT : 0;
        HWND window = createChild(control, parent, WC_LISTBOXW, style, 0, "");
        setFont(window);
        for (const std::string& item : listBox->Items.Strings) {
            SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
        }
    } else if (auto* paintBox = dynamic_cast<forms::TPaintBox*>(&control)) {
        HWND window = createChild(control, parent, kPaintBoxClass, 0, 0, "");
        paintBoxes_[paintBox] =
            std::make_unique<PaintBoxSurface>(window, control.Width, control.Height, fonts_);
    }
}

void Win32Port::fitLabel(forms::TLabel& label) {
    HWND window = windowOf(label);
    if (window == nullptr || !label.AutoSize) {
        return;
    }
    const std::wstring text = toWide(label.Caption());
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return;
    }
    HGDIOBJ previous = SelectObject(dc, fonts_.font(label.EffectiveFont().state()));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    // Sized to the caption from its fixed left edge; the panel repaints what a shorter one
    // uncovers.
    SetWindowPos(window, nullptr, 0, 0, extent.cx, metrics.tmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Port::startTimers(forms::TComponent& owner, HWND window) {
    for (forms::TComponent* component : owner.Components()) {
        if (auto* timer = dynamic_cast<forms::TTimer*>(component)) {
            const UINT_PTR id = nextTimerId_++;
            timerSlots_[timer] = TimerSlot{window, id};
            timers_[id] = timer;
            timerChanged(*timer);
        }
    }
}

void Win32Port::showWindow(forms::TForm& form) {
    HWND window = windowOf(form);
    if (window == nullptr) {
        return;
    }
    if (!shownBefore_[window]) {
        shownBefore_[window] = true;
        if (form.Position == forms::TPosition::poScreenCenter) {
            centreOnScreen(window);
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    fitClientArea(window, form.ClientWidth, form.ClientHeight);
    SetForegroundWindow(window);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(window, focus)) {
        moveFocus(form, false);
    }
    UpdateWindow(window);
}

void Win32Port::dispatch(MSG& message) {
    if (keyBeforeControls(message)) {
        return;
    }
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (formOfWindow(root) != nullptr && IsDialogMessageW(root, &message)) {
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
        message.hwnd != nullptr ? formOfWindow(GetAncestor(message.hwnd, GA_ROOT)) : nullptr;
    if (form == nullptr) {
        return false;
    }
    const forms::TShiftState shift = keyboardShift();
    auto shortCut = static_cast<forms::TShortCut>(message.wParam & 0xFF);
    if (shift & forms::ssShift) {
        shortCut |= forms::scShift;
    }
    if (shift & forms::ssCtrl) {
        shortCut |= forms::scCtrl;
    }
    if (shift & forms::ssAlt) {
        shortCut |= forms::scAlt;
    }
    // Enter and Esc act for the whole window: a focused button must not be pressed by Enter, and
    // the memo must not get a line break from it.
    bool acted = false;
    safely([&] { acted = form->IsShortCut(shortCut); });
    if (acted) {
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

void Win32Port::moveFocus(forms::TForm& form, bool backwards) {
    std::vector<std::pair<HWND, int>> stops;  // window and tab order
    for (forms::TWinControl* control : form.TabOrderList()) {
        HWND window = windowOf(*control);
        if (window != nullptr && IsWindowVisible(window) && IsWindowEnabled(window)) {
            stops.emplace_back(window, control->TabOrder);
        }
    }
    if (stops.empty()) {
        return;
    }
    const size_t count = stops.size();
    HWND focus = GetFocus();
    auto current = std::find_if(stops.begin(), stops.end(),
                                [&](const auto& stop) { return stop.first == focus; });
    size_t next = backwards ? count - 1 : 0;
    if (current != stops.end()) {
        const auto index = static_cast<size_t>(current - stops.begin());
        next = backwards ? (index + count - 1) % count : (index + 1) % count;
    } else {
        // On a control that is no tab stop (the memo): go on from its place in the tab order.
        auto control = controls_.find(focus);
        if (control != controls_.end() && control->second->TabOrder >= 0) {
            const int order = control->second->TabOrder;
            if (backwards) {
                for (size_t index = count; index-- > 0;) {
                    if (stops[index].second < order) {
                        next = index;
                        break;
                    }
                }
            } else {
                for (size_t index = 0; index < count; ++index) {
                    if (stops[index].second > order) {
                        next = index;
                        break;
                    }
                }
            }
        }
    }
    SetFocus(stops[next].first);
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
    for (auto slot = timerSlots_.begin(); slot != timerSlots_.end();) {
        if (slot->second.window == window) {
            KillTimer(window, slot->second.id);
            timers_.erase(slot->second.id);
            slot = timerSlots_.erase(slot);
        } else {
            ++slot;
        }
    }
    DestroyWindow(window);
    if (window == mainWindow_) {
        mainWindow_ = nullptr;
        menuCommands_.clear();  // the program has one form, and its menu went with it
    }
    forgetDestroyedWindows();
}

void Win32Port::forgetDestroyedWindows() {
    for (auto entry = controls_.begin(); entry != controls_.end();) {
        if (IsWindow(entry->first)) {
            ++entry;
            continue;
        }
        windows_.erase(entry->second);
        if (auto* paintBox = dynamic_cast<forms::TPaintBox*>(entry->second)) {
            paintBoxes_.erase(paintBox);
        }
        renderQueued_.erase(entry->first);
        shownBefore_.erase(entry->first);
        lastFocus_.erase(entry->first);
        entry = controls_.erase(entry);
    }
}

void Win32Port::captionChanged(forms::TControl& control) {
    HWND window = windowOf(control);
    // The memo's and the list box's text are their lines, not a caption.
    if (window == nullptr || dynamic_cast<forms::TMemo*>(&control) != nullptr ||
        dynamic_cast<forms::TListBox*>(&control) != nullptr) {
        return;
    }
    SetWindowTextW(window, toWide(control.Caption()).c_str());
    if (auto* label = dynamic_cast<forms::TLabel*>(&control)) {
        fitLabel(*label);
    }
}

void Win32Port::timerChanged(forms::TTimer& timer) {
    auto slot = timerSlots_.find(&timer);
    if (slot == timerSlots_.end()) {
        return;  // its form has no window yet; createWindow starts it
    }
    if (timer.Enabled() && timer.Interval() > 0) {
        // Setting an existing timer again restarts its period, as switching it on should.
        SetTimer(slot->second.window, slot->second.id, timer.Interval(), nullptr);
    } else {
        KillTimer(slot->second.window, slot->second.id);
    }
}

void Win32Port::invalidate(forms::TControl& control) {
    HWND window = windowOf(control);
    if (window == nullptr) {
        return;
    }
    const bool paintBox = dynamic_cast<forms::TPaintBox*>(&control) != nullptr;
    InvalidateRect(window, nullptr, paintBox ? FALSE : TRUE);
}

forms::CanvasDevice& Win32Port::controlDevice(forms::TPaintBox& paintBox) {
    auto found = paintBoxes_.find(&paintBox);
    if (found != paintBoxes_.end()) {
        return *found->second;
    }
    if (!detachedSurface_) {
        detachedSurface_ = std::make_unique<GdiSurface>(0, 0, fonts_);
    }
    return *detachedSurface_;
}

std::unique_ptr<forms::CanvasDevice> Win32Port::createBitmapDevice(int width, int height) {
    return std::make_unique<GdiSurface>(width, height, fonts_);
}

void Win32Port::messageBox(const std::string& text, const std::string& caption,
                           forms::MessageBoxIcon icon) {
    const UINT type = MB_OK | (icon == forms::MessageBoxIcon::Stop ? MB_ICONSTOP : 0);
    // Owned by the main window, which the box disables while it is open; its paint messages and
    // timer ticks still arrive through the box's own loop.
    HWND owner = mainWindow_ != nullptr && IsWindow(mainWindow_) ? mainWindow_ : nullptr;
    MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(), type);
}

bool Win32Port::executeFileDialog(forms::TFileDialog& dialog) {
    // "Description|pattern|..." becomes the list of NUL-ended strings the dialog wants; the final
    // NUL of the wstring closes the list.
    std::wstring filter = toWide(dialog.Filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    if (!filter.empty()) {
        filter.push_back(L'\0');
    }
    const std::wstring defaultExt = toWide(dialog.DefaultExt);

    // Room for the longest path Windows knows; the name chosen last time is proposed again.
    std::vector<wchar_t> fileName(32768, L'\0');
    const std::wstring previous = toWide(dialog.FileName);
    std::copy_n(previous.begin(), std::min(previous.size(), fileName.size() - 1), fileName.begin());

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = mainWindow_ != nullptr && IsWindow(mainWindow_) ? mainWindow_ : nullptr;
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = fileName.data();
    request.nMaxFile = static_cast<DWORD>(fileName.size());
    request.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;

    const bool open = dialog.DialogKind == forms::TFileDialog::Kind::Open;
    const BOOL chosen = open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen) {
        return false;
    }
    dialog.FileName = toUtf8(std::wstring(fileName.data()));
    return true;
}

forms::TColor Win32Port::systemColor(int index) const {
    // The system's current colours, a high-contrast theme's included. COLORREF is 0x00BBGGRR,
    // as the component colours are.
    return static_cast<forms::TColor>(GetSysColor(index)) & 0xFFFFFF;
}

}  // namespace win32port
