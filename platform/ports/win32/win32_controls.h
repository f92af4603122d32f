// The native windows of the controls: the classic controls for labels, buttons, memos and list
// boxes, and the port's own window classes for the form, panels and paint boxes.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/win32/win32_canvas.h"
#include "platform/ports/win32/win32_windows.h"

namespace win32port {

class Win32Port;

constexpr wchar_t kFormClass[] = L"ZellbildForm";
constexpr wchar_t kPanelClass[] = L"ZellbildPanel";
constexpr wchar_t kPaintBoxClass[] = L"ZellbildPaintBox";

// Handed to CreateWindowExW so that the window is known to the port from its first message on.
struct CreationContext {
    Win32Port* port;
    forms::TControl* control;
};

void registerWindowClasses(HINSTANCE instance, WNDPROC formProc, WNDPROC panelProc,
                           WNDPROC paintBoxProc);
void unregisterWindowClasses(HINSTANCE instance);

// Makes the native windows of controls, each at its control's bounds at the window's scale, and
// records them.
class ControlWindows {
  public:
    ControlWindows(HINSTANCE instance, Win32Port& port, FontCache& fonts, NativeWindows& windows,
                   const DisplayScale& scale)
        : instance_(instance), port_(port), fonts_(fonts), windows_(windows), scale_(scale) {}

    // Makes the window of control on parent, and those of its children.
    void make(forms::TControl& control, HWND parent);
    // Shows the window of control, and those of its children, at the scale's factor as it is
    // now: their bounds, their fonts, a paint box's picture (made again, for the program to draw
    // afresh).
    void rescale(forms::TControl& control);

    // Screen readers name a control without a caption after the static text just before it in
    // the windows' z-order, which is the order the controls were made in. Each control a label
    // names (its FocusControl) is moved in the z-order to follow that label, so that it is read
    // with its label and not with whatever label was made before it.
    void followLabels(const forms::TForm& form);

  private:
    HWND makeChild(forms::TControl& control, HWND parent, const wchar_t* windowClass, DWORD style,
                   DWORD exStyle, const std::string& text);

    HINSTANCE instance_;
    Win32Port& port_;
    FontCache& fonts_;
    NativeWindows& windows_;
    const DisplayScale& scale_;
    int nextControlId_ = 1000;
};

// Sets up a classic control's device context for its text and background colours (the answer to
// WM_CTLCOLOR*) and returns the brush of its background.
HBRUSH prepareControlColours(HDC dc, const forms::TControl& control, BrushCache& brushes);

}  // namespace win32port
