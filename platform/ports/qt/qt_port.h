// The Qt 6 Widgets port: the window, its controls, the message loop, dialogs and drawing on Qt.
//
// It realises the form as widgets (panels, labels, buttons, the memo, the list box, the paint
// box), the top-level menu items as commands of the menu bar, timers, the boxes and file dialogs,
// the palette's system colours, and for screen readers the board's table and each label as its
// control's buddy. Keys go through a filter to the form before the widgets; Tab follows Qt's
// focus chain, set in the form's tab order. It leaves out sub-menus, resizing (the frame is
// fixed) and Qt's own shortcuts.
#pragma once

#include <QFont>
#include <QPointer>
#include <map>
#include <memory>

#include "platform/forms/forms.h"
#include "platform/ports/qt/qt_canvas.h"
#include "platform/ports/qt/qt_widgets.h"

class QApplication;
class QEventLoop;
class QLabel;
class QMainWindow;
class QTimer;
class QWidget;

namespace qtport {

// Realises forms on Qt. Needs a QApplication: the port makes one when none exists (and then owns
// it), so tests can keep one application for many ports.
class QtPort final : public forms::Port {
  public:
    QtPort(int& argc, char** argv);
    ~QtPort() override;
    QtPort(const QtPort&) = delete;
    QtPort& operator=(const QtPort&) = delete;

    // The native widget of a control or form (nullptr before createWindow or after destroyWindow).
    QWidget* widgetOf(const forms::TComponent& component) const;
    // The top-level window of a form.
    QMainWindow* windowOf(const forms::TForm& form) const;
    // The native timer of a timer component (nullptr if it never ran).
    QTimer* timerOf(const forms::TTimer& timer) const;
    // The persistent face of a paint box: what its native paint copies to the screen.
    ImageDevice* faceOf(const forms::TPaintBox& paintBox) const;

    // ---- forms::Port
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

    // The component whose native widget this is, or nullptr.
    forms::TControl* controlOf(const QWidget* widget) const;

    // Decides the scale of a form's window on the screen it is on now (forms::WindowScale, from
    // the screen's density, work area and the window's frame) and shows the window at it, if it
    // changed. The program's window asks by itself when it is shown, moved or changes screens.
    void fitToScreen(forms::TForm& form);

  private:
    // The design of a window's menu bar, taken before any fit: its height and its font.
    struct MenuDesign {
        int height = 0;
        QFont font;
    };

    // Shows a form's window at the fit: every control's bounds and font, the client area, the
    // menu bar; the paint boxes draw their pictures anew at the device pixels.
    void applyFit(forms::TForm& form, FormWindow& window, double fit);
    // Puts a control's widget at its bounds at the fit of its window.
    void placeControl(const forms::TControl& control, QWidget& widget) const;
    const MenuDesign& menuDesign(const forms::TForm& form, QMainWindow& window);

    void buildControls(const forms::TWinControl& parent, QWidget* parentWidget);
    // Makes each label the buddy of the control it names (its FocusControl).
    void bindLabels(const forms::TForm& form);
    void registerTimers(const forms::TComponent& owner);
    void forgetComponents(const forms::TComponent& owner);
    QWidget* dialogParent() const;

    std::unique_ptr<QApplication> ownedApplication_;
    std::map<const forms::TComponent*, QPointer<QWidget>> widgets_;
    std::map<const forms::TComponent*, std::unique_ptr<QTimer>> timers_;
    std::unique_ptr<KeyShortcutFilter> keyFilter_;
    std::map<const forms::TForm*, MenuDesign> menuDesigns_;
    forms::TForm* mainForm_ = nullptr;
    QEventLoop* mainLoop_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace qtport
