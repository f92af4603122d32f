// The Win32 window port: the form and its components as native windows, GDI drawing, the loop.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/port.h"
#include "platform/ports/win32/gdi_canvas.h"

namespace win32port {

// The persistent picture of a paint box. The program draws into it outside any paint message
// (the reveal, the renderer's copy), and what it draws goes to the screen at once; a paint
// message only copies it back.
class PaintBoxSurface : public GdiSurface {
  public:
    PaintBoxSurface(HWND window, int width, int height, FontCache& fonts)
        : GdiSurface(width, height, fonts), window_(window) {}
    void showOnScreen(HDC target, const RECT& area) const;

  protected:
    void changed(const RECT& area) override;

  private:
    HWND window_;
};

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
    void invalidate(forms::TControl& control) override;

    forms::CanvasDevice& controlDevice(forms::TPaintBox& paintBox) override;
    std::unique_ptr<forms::CanvasDevice> createBitmapDevice(int width, int height) override;

    void messageBox(const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon) override;
    bool executeFileDialog(forms::TFileDialog& dialog) override;
    forms::TColor systemColor(int index) const override;

    // The native window of a control, or nullptr before createWindow and after destroyWindow.
    HWND windowOf(const forms::TControl& control) const;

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

    void registerClasses();
    void createControl(forms::TControl& control, HWND parent);
    HWND createChild(forms::TControl& control, HWND parent, const wchar_t* windowClass, DWORD style,
                     DWORD exStyle, const std::string& text);
    void fitLabel(forms::TLabel& label);
    void startTimers(forms::TComponent& owner, HWND window);
    HMENU buildMenu(forms::TForm& form);
    void dispatch(MSG& message);
    bool keyBeforeControls(const MSG& message);
    void moveFocus(forms::TForm& form, bool backwards);
    forms::TForm* formOfWindow(HWND window) const;
    HBRUSH solidBrush(COLORREF color);
    void remember(forms::TControl& control, HWND window);
    // Drops every record of windows that no longer exist.
    void forgetDestroyedWindows();

    HINSTANCE instance_;
    FontCache fonts_;
    std::map<const forms::TControl*, HWND> windows_;
    std::map<HWND, forms::TControl*> controls_;
    std::map<const forms::TPaintBox*, std::unique_ptr<PaintBoxSurface>> paintBoxes_;
    struct TimerSlot {
        HWND window;
        UINT_PTR id;
    };
    std::map<const forms::TTimer*, TimerSlot> timerSlots_;
    std::map<UINT_PTR, forms::TTimer*> timers_;
    std::map<UINT, forms::TMenuItem*> menuCommands_;
    std::map<COLORREF, HBRUSH> brushes_;
    std::map<HWND, HWND> lastFocus_;  // per form window, to give the focus back on activation
    std::map<HWND, bool> renderQueued_;
    std::map<HWND, bool> shownBefore_;
    HWND mainWindow_ = nullptr;
    UINT_PTR nextTimerId_ = 1;
    UINT nextMenuCommand_ = 100;  // above IDOK and IDCANCEL, which IsDialogMessage may send
    int nextControlId_ = 1000;
    bool quitRequested_ = false;
    // What controlDevice gives for a paint box without a native window: drawing goes nowhere.
    std::unique_ptr<GdiSurface> detachedSurface_;
};

}  // namespace win32port
