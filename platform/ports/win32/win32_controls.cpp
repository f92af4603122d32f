// The native windows of the controls: the classic controls for labels, buttons, memos and list
// boxes, and the port's own window classes for the form, panels and paint boxes.
#include "platform/ports/win32/win32_controls.h"

#include <commctrl.h>

#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"

namespace win32port {

namespace {

// Separators go only between lines, so the text never gains a trailing break: "a", "b" becomes
// "a\r\nb", an empty line in the middle leaves two breaks in a row, and an empty list gives an
// empty string.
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

// Must run before the first form, panel or paint box is created, since CreateWindowExW finds these
// classes by name. Panels and paint boxes get no background brush because their procedures answer
// WM_ERASEBKGND themselves.
void registerWindowClasses(HINSTANCE instance, WNDPROC formProc, WNDPROC panelProc,
                           WNDPROC paintBoxProc) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = formProc;
    form.hInstance = instance;
    form.hIcon = LoadIconW(instance, L"MAINICON");
    // LR_SHARED leaves the icon to the system, so nothing here destroys it.
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour is passed as its index plus one, so that index 0 can be told from a null
    // brush.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = panelProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);

    WNDCLASSEXW paintBox{};
    paintBox.cbSize = sizeof(paintBox);
    paintBox.style = CS_DBLCLKS;  // the second press of a double click carries its flag
    paintBox.lpfnWndProc = paintBoxProc;
    paintBox.hInstance = instance;
    paintBox.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    paintBox.lpszClassName = kPaintBoxClass;
    RegisterClassExW(&paintBox);
}

// A class can be unregistered only once none of its windows exist, which is why the port's
// destructor destroys the main window first.
void unregisterWindowClasses(HINSTANCE instance) {
    UnregisterClassW(kFormClass, instance);
    UnregisterClassW(kPanelClass, instance);
    UnregisterClassW(kPaintBoxClass, instance);
}

HWND ControlWindows::makeChild(forms::TControl& control, HWND parent, const wchar_t* windowClass,
                               DWORD style, DWORD exStyle, const std::string& text) {
    // A local is enough: the port's window procedures read it during WM_NCCREATE, which arrives
    // before CreateWindowExW returns.
    CreationContext context{&port_, &control};
    const DWORD visible = control.Visible ? WS_VISIBLE : 0;
    const RECT bounds = scaledBounds(control, scale_.factor);
    // For a child window the menu argument carries the control's id, a new one for each. The port
    // itself looks controls up by window handle, not by this id.
    HWND window = CreateWindowExW(
        exStyle, windowClass, toWide(text).c_str(), WS_CHILD | visible | style, bounds.left,
        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId_++)), instance_, &context);
    if (window == nullptr) {
        throw rtl::Exception("Error creating window");
    }
    // The classic controls run the system's own procedures, which ignore the context, so this is
    // where they get recorded. Panels and paint boxes were already added in WM_NCCREATE.
    windows_.add(control, window);
    return window;
}

// Picks the window class by the control's runtime type; a control of no type listed here gets no
// window. A panel's children are made on the panel's window, recursively, so their bounds count
// from the panel.
void ControlWindows::make(forms::TControl& control, HWND parent) {
    // WM_SETFONT hands over no ownership: the control goes on using the cached font, which must
    // outlive that use.
    const auto setFont = [&](HWND window) {
        SendMessageW(
            window, WM_SETFONT,
            reinterpret_cast<WPARAM>(fonts_.font(control.EffectiveFont().state(), scale_.factor)),
            FALSE);
    };
    const DWORD tabStop = control.TabStop ? WS_TABSTOP : 0;

    if (auto* panel = dynamic_cast<forms::TPanel*>(&control)) {
        // WS_EX_CONTROLPARENT lets dialog-style keyboard navigation reach the controls inside the
        // panel.
        HWND window = makeChild(control, parent, kPanelClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                WS_EX_CONTROLPARENT, "");
        for (forms::TControl* child : panel->Controls()) {
            make(*child, window);
        }
    } else if (dynamic_cast<forms::TLabel*>(&control) != nullptr) {
        // SS_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next
        // letter.
        HWND window = makeChild(control, parent, WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                control.Caption());
        setFont(window);
    } else if (dynamic_cast<forms::TButton*>(&control) != nullptr) {
        HWND window =
            makeChild(control, parent, WC_BUTTONW, BS_PUSHBUTTON | tabStop, 0, control.Caption());
        setFont(window);
    } else if (auto* memo = dynamic_cast<forms::TMemo*>(&control)) {
        // No ES_WANTRETURN: Enter is the new-game shortcut and never breaks a line. Without
        // ES_AUTOHSCROLL the edit control wraps at its width.
        DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | tabStop;
        style |= memo->ReadOnly ? ES_READONLY : 0;
        style |= memo->WordWrap ? 0 : ES_AUTOHSCROLL;
        // Scroll bars come only with ssBoth; with other values the memo has neither.
        style |= memo->ScrollBars == forms::TScrollStyle::ssBoth ? WS_HSCROLL | WS_VSCROLL : 0;
        style |= memo->BorderStyle == forms::TBorderStyle::bsSingle ? WS_BORDER : 0;
        HWND window = makeChild(control, parent, WC_EDITW, style, 0, "");
        setFont(window);
        SetWindowTextW(window, memoText(memo->Lines).c_str());
    } else if (auto* listBox = dynamic_cast<forms::TListBox*>(&control)) {
        // Without LBS_NOINTEGRALHEIGHT the list box would shrink to a whole number of rows and
        // miss its control's bounds.
        DWORD style = LBS_NOINTEGRALHEIGHT | WS_VSCROLL | tabStop;
        // With LBS_SORT, LB_ADDSTRING puts each item at its sorted place, so a row's index can
        // differ from the item's index in Items.
        style |= listBox->Sorted ? LBS_SORT : 0;
        HWND window = makeChild(control, parent, WC_LISTBOXW, style, 0, "");
        setFont(window);
        for (const std::string& item : listBox->Items.Strings) {
            // The list box copies the string during the call, so the temporary may go right after.
            SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
        }
    } else if (auto* paintBox = dynamic_cast<forms::TPaintBox*>(&control)) {
        HWND window = makeChild(control, parent, kPaintBoxClass, 0, 0, "");
        // The surface gets the unscaled design size along with the scale, and belongs to the
        // window's record.
        windows_.add(*paintBox, window).surface = std::make_unique<PaintBoxSurface>(
            window, control.Width, control.Height, fonts_, scale_);
    }
}

// Reads the factor afresh, so scale_ must hold the new one before the call. A control without a
// window is skipped together with its children.
void ControlWindows::rescale(forms::TControl& control) {
    HWND window = windows_.windowOf(control);
    if (window == nullptr) {
        return;
    }
    const RECT bounds = scaledBounds(control, scale_.factor);
    // SWP_NOZORDER keeps the order that followLabels set up.
    SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (auto* paintBox = dynamic_cast<forms::TPaintBox*>(&control)) {
        // The surface takes the new scale before Invalidate asks the program to draw on it.
        if (PaintBoxSurface* surface = windows_.surfaceOf(*paintBox)) {
            surface->followScale();
        }
        paintBox->Invalidate();
    } else if (auto* panel = dynamic_cast<forms::TPanel*>(&control)) {
        for (forms::TControl* child : panel->Controls()) {
            rescale(*child);
        }
    } else {
        // The classic controls: their text in the font at the new factor, redrawn.
        SendMessageW(
            window, WM_SETFONT,
            reinterpret_cast<WPARAM>(fonts_.font(control.EffectiveFont().state(), scale_.factor)),
            TRUE);
    }
}

// Needs the windows to exist already, so it runs after make has gone through the form's controls.
// With windows in the order label A, label B, memo, and A naming the memo, the result is A, memo,
// B.
void ControlWindows::followLabels(const forms::TForm& form) {
    // MSAA names a control without a caption (the memo) by the static text just before it in the
    // window order, so each control goes right after the label that names it.
    for (const forms::TLabel* label : form.NamingLabels()) {
        HWND labelWindow = windows_.windowOf(*label);
        // Relies on NamingLabels giving only labels whose FocusControl is set.
        HWND window = windows_.windowOf(*label->FocusControl);
        if (window != nullptr && labelWindow != nullptr) {
            SetWindowPos(window, labelWindow, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
}

// The brush stays with the cache; the system paints with it and does not delete it.
HBRUSH prepareControlColours(HDC dc, const forms::TControl& control, BrushCache& brushes) {
    forms::TColor background = control.Color;
    // A label is opaque on the colour of the panel it stands on.
    if (dynamic_cast<const forms::TLabel*>(&control) != nullptr && control.Parent() != nullptr) {
        background = control.Parent()->Color;
    }
    // ColorToRGB gives 0x00BBGGRR, which is a COLORREF.
    const COLORREF backgroundRgb = forms::ColorToRGB(background);
    SetTextColor(dc, forms::ColorToRGB(control.EffectiveFont().Color));
    // The text's background and the returned brush share one colour, so the text does not stand
    // out as a patch on the control.
    SetBkColor(dc, backgroundRgb);
    SetBkMode(dc, OPAQUE);
    return brushes.brush(backgroundRgb);
}

}  // namespace win32port
