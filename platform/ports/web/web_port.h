// The web port: the window as elements of a page, the board as a <canvas>, the message loop
// suspended to the browser between events (Emscripten's Asyncify).
//
// It realises one window as elements (its controls, the menu items as a bar of buttons, the
// board's grid for screen readers, a label's aria-labelledby), timers, the boxes and file
// dialogs as the page's own, and saving and loading through the browser's files. The page tells
// at once whether a key is the program's (the menu's shortcuts, the board cursor's keys) from
// the tables it is handed, and queues it for TForm::KeyDown; Tab follows the page's order of
// elements, set in the form's tab order. It leaves out a second window, native menus and the
// system's theme colours.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/web/web_canvas.h"
#include "platform/ports/web/web_page_contract.h"

namespace webport {

class WebPort final : public forms::Port {
  public:
    WebPort();
    ~WebPort() override;
    WebPort(const WebPort&) = delete;
    WebPort& operator=(const WebPort&) = delete;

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
    void focusControl(forms::TControl* control) override;
    forms::TControl* focusedControl() const override;
    void gridChanged(forms::TPaintBox& paintBox, const forms::TGridChanges& changes) override;

  private:
    int idOf(forms::TComponent& component);
    forms::TComponent* componentOf(std::int32_t id) const;
    void buildControls(const forms::TWinControl& parent, int parentId);
    void registerComponents(forms::TComponent& owner);
    // Shows what was drawn: every changed paint-box face goes to its canvas. Runs before each
    // return to the browser, which is the only time the page can show anything.
    void showDrawing();
    // Dispatches the events waiting in the page's queue; input is dropped under a modal box.
    void dispatchWaiting();
    void dispatch(const page::EventRecord& event);
    // The page shows the paint boxes at another scale: their faces are made anew at it and
    // painted again.
    void rescale();
    // Runs the loop of a modal box or dialog until the page reports its request answered.
    void runModal(int request);
    // After a handler: hands the files written by a confirmed save to the browser.
    void deliverSaves();

    std::vector<forms::TComponent*> components_;  // a component's number is its index
    std::map<const forms::TComponent*, int> ids_;
    std::map<const forms::TPaintBox*, std::unique_ptr<PixelDevice>> faces_;
    // Device pixels per design pixel of the paint boxes as the page shows them (its device-pixel
    // ratio times the window's scale on the page): faces and bitmaps are drawn at it.
    double paintScale_ = 1.0;
    forms::TForm* form_ = nullptr;
    bool quitRequested_ = false;
    int modalDepth_ = 0;
    struct PendingSave {
        std::string path;
        int request;
    };
    std::vector<PendingSave> pendingSaves_;
    bool timeFormatRead_ = false;
};

}  // namespace webport
