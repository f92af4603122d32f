// A top-level window (TForm) and the application that owns the windows and runs the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/port.h"
#include "platform/forms/screen.h"

namespace forms {

enum class TPosition { poDesigned, poScreenCenter };

// A top-level window.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner);

    int ClientWidth = 0;
    int ClientHeight = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;  // bsSingle: fixed size
    bool BorderIconsMinimize = false;
    bool BorderIconsMaximize = false;
    TPosition Position = TPosition::poScreenCenter;
    bool Scaled = false;  // sizes and fonts stay in pixels
    TMainMenu* Menu = nullptr;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;

    // The client area: ClientWidth x ClientHeight, below the menu bar.
    TRect ClientRect() const override { return TRect{0, 0, ClientWidth, ClientHeight}; }
    // Gives the client area a new size and realigns the controls on it.
    void SetClientSize(int width, int height);
    // Aligns the children of every container on the form, as before its window is made.
    void Realign();

    // Finds the menu item with this shortcut (visible or not) and clicks it; true if one acted.
    bool IsShortCut(TShortCut shortCut) noexcept;
    // Closes the window: the message loop ends once the handler in progress has returned.
    void Close() noexcept;
    // A key went down in the window while `focused` had the keyboard focus (nullptr for none):
    // the shortcuts come first, then the keys of the board cursor. True when the key was taken,
    // so the focused control must not see it.
    bool KeyDown(std::uint16_t key, TShiftState shift, TControl* focused) noexcept;
    // A mouse button went down anywhere in the window, before the control under it sees the
    // press: the board cursor goes, and the focus is left as it was before the cursor appeared.
    void MouseButtonDown() noexcept;
    // The paint box that shows a grid of cells (the board), or nullptr.
    TPaintBox* GridPaintBox() const;
    // The labels that name a control (their FocusControl), in the window's order: what each
    // port binds as the control's name for a screen reader.
    std::vector<TLabel*> NamingLabels() const;
    // The tab-stop controls in tab order.
    std::vector<TWinControl*> TabOrderList() const;
    // Where Tab (backwards: Shift+Tab) moves the focus from `from`, as on Windows: to the next
    // stop of the tab order, round the ends; from a control that is no tab stop (the memo), on
    // from its own place in the tab order; from none or from outside the tab order (the board),
    // to the first stop (backwards: the last). nullptr when the window has no tab stop.
    TWinControl* NextTabStop(const TControl* from, bool backwards) const;
    // The control that gets the keyboard focus when the window is shown: the one of this window
    // that has it already (`focused`), otherwise the first of the tab order; nullptr for none.
    TControl* FocusOnShow(TControl* focused) const;
};

class TApplication {
  public:
    explicit TApplication(Port& port);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    std::string Title;
    TForm* MainForm() const { return mainForm_; }

    // Creates a form from its design, then runs its OnCreate; the first is the main form.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(nullptr);
        reference = form.get();
        adoptForm(std::move(form));
    }

    // Shows the main form (OnShow), runs the message loop until it is closed, destroys the forms.
    void Run();
    // The two ends of Run, for a driver that runs the loop itself (the headless tests).
    void ShowMainForm();
    void DestroyForms();
    // Dispatches every waiting event, then returns.
    void ProcessMessages();
    // Sleeps until an event is waiting or timeoutMs have passed (see Port::waitForEvents).
    void WaitForEvents(std::uint32_t timeoutMs);
    // Ends the message loop.
    void Terminate();

    // Runs a handler; an exception becomes the error box and the loop goes on.
    void Guard(const std::function<void()>& handler) noexcept;
    // The error box: the text, "." added when its last character comes after ".", the title as
    // caption, the stop icon, OK.
    void ShowException(const std::string& message);
    // The plain message box with the title as caption.
    void ShowMessage(const std::string& text);

    Port& port() { return port_; }
    // A device of no size that measures text in the port's fonts, made once.
    CanvasDevice& measuringDevice();
    // Tells this application from any before it, however alike their addresses: a device made by
    // one application's port is never used under another's.
    std::uint64_t serialNumber() const { return serialNumber_; }

  private:
    friend class TBitmap;
    // The device of a bitmap: the one the last freed bitmap gave back when it has this size,
    // otherwise a new one from the port. Painting makes a bitmap the size of the paint box for
    // every paint, which so gets the same device each time instead of new pixels to fill.
    std::unique_ptr<CanvasDevice> takeBitmapDevice(int width, int height);
    // Keeps a freed bitmap's device, made white at once: a device whose pixels are shared with
    // the face it was drawn onto lets go of them, and the face is again their only owner.
    void keepBitmapDevice(std::unique_ptr<CanvasDevice> device) noexcept;

    void adoptForm(std::unique_ptr<TForm> form);
    Port& port_;
    const std::uint64_t serialNumber_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<CanvasDevice> freeBitmapDevice_;
    std::unique_ptr<CanvasDevice> measuringDevice_;
};

// The error box's text: the message, followed by "." when its last character comes after ".".
std::string exceptionBoxText(const std::string& message);

// The one application object of the process (set while a TApplication exists).
extern TApplication* Application;

}  // namespace forms
