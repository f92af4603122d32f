// The Win32 window port: the form and its components as native windows, GDI drawing, the loop.
//
// It realises the form as native windows (static texts, buttons, an edit, a list box, window
// classes of its own for the panels and paint boxes), the top-level menu items as a menu bar,
// timers, message boxes and the common file dialogs, the system's colours, and for screen readers
// the board's MSAA table and the window order that names a control after its label. Keys go to
// the form before the controls; Tab moves where the form says, not by the dialog manager's
// z-order. The window is shown at the scale forms chooses for its monitor (forms::WindowScale):
// its client area, controls, fonts and the board at the device's pixels, chosen again when it
// moves to a monitor of another density; presses reach forms in design pixels. It leaves out
// sub-menus, resizing (the frame is fixed) and accelerator tables.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/port.h"
#include "platform/ports/win32/win32_accessible.h"
#include "platform/ports/win32/win32_canvas.h"
#include "platform/ports/win32/win32_controls.h"
#include "platform/ports/win32/win32_windows.h"

namespace win32port {

class Win32Port final : public forms::Port {
  public:
    explicit Win32Port(HINSTANCE instance);
    ~Win32Port() override;
    Win32Port(const Win32Port&) = delete;
    Win32Port& operator=(const Win32Port&) = delete;

    void createWindow(forms::TForm& form) override;
    void showWindow(forms::TForm& form) override;
    void runMessageLoop() override;
    void processMessages() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    void quit() override;
    void destroyWindow(forms::TForm& form) override;

    void captionChanged(forms::TControl& control) override;
    void timerChanged(forms::TTimer& timer) override;
    void boundsChanged(forms::TControl& control) override;
    bool schedulePaint(forms::TPaintBox& paintBox) override;

    forms::CanvasDevice* controlDevice(forms::TPaintBox& paintBox) override;
    std::unique_ptr<forms::CanvasDevice> createBitmapDevice(int width, int height) override;

    void messageBox(const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon) override;
    bool executeFileDialog(forms::TFileDialog& dialog) override;
    forms::TColor systemColor(int index) const override;
    void focusControl(forms::TControl* control) override;
    forms::TControl* focusedControl() const override;
    void gridChanged(forms::TPaintBox& paintBox, const forms::TGridChanges& changes) override;

    // The native window of a control, or nullptr before createWindow and after destroyWindow.
    HWND windowOf(const forms::TControl& control) const;
    // The factor the window is shown at: device pixels per design pixel.
    double scaleFactor() const { return scale_.factor; }

  private:
    static LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK paintBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    using Handler = LRESULT (Win32Port::*)(HWND, UINT, WPARAM, LPARAM);
    static LRESULT route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handler handler);
    LRESULT formMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT panelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT paintBoxMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND and WM_CTLCOLOR* of the controls, which arrive at their parent window.
    bool childNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    void startTimers(forms::TComponent& owner, HWND window);
    HMENU buildMenu(forms::TForm& form);
    void dispatch(MSG& message);
    bool keyBeforeControls(const MSG& message);
    // Tells the form of a mouse press in its window before the control under the pointer sees it.
    void noteMousePress(const MSG& message);
    // Tab and Shift+Tab: the focus goes where the form says.
    void moveFocus(forms::TForm& form, bool backwards);
    // The focus as the window is shown or activated: where the form says.
    void focusOnShow(forms::TForm& form);
    // The owner of message boxes and dialogs: the main window while it exists.
    HWND boxOwner() const;
    // Chooses the factor for the form's window on a monitor of the given DPI (forms decides from
    // what the monitor reports, returned).
    forms::TScreenReport chooseScale(const forms::TForm& form, HWND window, UINT dpi,
                                     HMONITOR monitor);
    // The form's client area at the factor, in device pixels.
    SIZE scaledClientSize(const forms::TForm& form) const;
    // The window moved to a monitor of another DPI: shown again at the factor chosen for it, at
    // the place the system suggests, fitted to that monitor's work area.
    void rescale(HWND window, UINT dpi, const RECT& suggested);

    HINSTANCE instance_;
    FontCache fonts_;
    NativeWindows windows_;
    // One factor for the port's surfaces and windows: the program has one form.
    DisplayScale scale_;
    ControlWindows controlWindows_{instance_, *this, fonts_, windows_, scale_};
    struct TimerSlot {
        HWND window;
        forms::TTimer* timer;
    };
    std::map<UINT_PTR, TimerSlot> timers_;  // by timer id
    std::map<UINT, forms::TMenuItem*> menuCommands_;
    BrushCache brushes_;
    HWND mainWindow_ = nullptr;
    UINT_PTR nextTimerId_ = 1;
    UINT nextMenuCommand_ = 100;  // above IDOK and IDCANCEL, which IsDialogMessage may send
    bool quitRequested_ = false;
    // The screen readers' tables of the paint boxes that were asked for one, by window; each
    // holds one reference, given up when its window goes.
    std::map<HWND, GridAccessible*> accessibles_;
    void releaseAccessible(HWND window);
    // The paint box that got the keyboard focus (by the cursor's key, back after a message box,
    // or with its window active again) and whose cursor's cell, if shown, the screen readers have
    // not yet been told of; nullptr when there is none.
    HWND cellFocusToTell_ = nullptr;
    bool comInitialised_ = false;
};

}  // namespace win32port
