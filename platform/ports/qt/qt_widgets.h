// The Qt widgets that stand for the components: the paint box, the form's window, the key filter
// that routes shortcuts through the form, and the making of each control's native widget.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/forms/forms.h"
#include "platform/ports/qt/qt_canvas.h"

namespace qtport {

QString fromUtf8(const std::string& text);
std::string toUtf8(const QString& text);

// The paint box: shows its persistent face. Drawing on the paint box's canvas goes into the face
// and schedules a native repaint, which only copies the face to the screen. The program's paint
// handler never runs inside Qt's paint event (where it could neither open a message box nor run
// the loop): a pending paint is a posted event that runs the handler from the loop.
class PaintBoxWidget final : public QWidget {
  public:
    PaintBoxWidget(forms::TPaintBox& box, int width, int height, QWidget* parent);

    ImageDevice& face() { return face_; }
    forms::TPaintBox& box() { return box_; }
    // Posts the event that runs the paint box's pending paint from the loop.
    void postPendingPaint();
    // Takes the face over to the widget's scale now (device-pixel ratio times the window's fit),
    // so that what the program draws from here on lands on it pixel for pixel.
    void followScale();

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Qt turns the second press of a double click into this event; for the board it is one
    // more press, as on Windows.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void press(const QMouseEvent& event, forms::TShiftState shift);

    forms::TPaintBox& box_;
    ImageDevice face_;
};

// The top-level window. Its close box asks the form to close instead of closing by itself, so
// the end of the program always goes the same way as the quit command.
//
// It is shown at a fit factor: what the port applies on top of Qt's device-pixel ratio, where the
// window at the screen's density would not fit the screen's work area (below 1 then; 1
// elsewhere). Every position, size and font of the design goes onto the widgets multiplied by it.
class FormWindow final : public QMainWindow {
  public:
    explicit FormWindow(forms::TForm& form) : form_(form) {}

    double fit() const { return fit_; }
    void setFit(double fit) { fit_ = fit; }
    // Where the port last centred the window on its screen: while it stands there, a new fit
    // centres it again; once moved by the user or the program, it stays where it was put.
    std::optional<QPoint> centredAt() const { return centredAt_; }
    void setCentredAt(QPoint place) { centredAt_ = place; }
    // Called whenever what decides the fit may have changed: the window was moved (by the window
    // manager's frame too, which the window learns of only once it is shown) or went over to
    // another screen.
    void setScreenCheck(std::function<void()> check) { screenCheck_ = std::move(check); }
    void checkScreen() {
        if (screenCheck_) {
            screenCheck_();
        }
    }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void checkScreenSoon();

    forms::TForm& form_;
    double fit_ = 1.0;
    std::optional<QPoint> centredAt_;
    std::function<void()> screenCheck_;
    bool watchingScreen_ = false;
    bool screenCheckPosted_ = false;
};

// The fit factor of the window a widget is in (1 outside a form's window).
double windowFit(const QWidget& widget);
// Device pixels per design pixel on a widget: Qt's device-pixel ratio times its window's fit.
double designScale(const QWidget& widget);

// Offers every key pressed in a form's window to the form (its shortcuts and the board cursor)
// before the focused control sees it: Enter starts a new game even on a focused button (which
// must not be pressed) and never breaks a line in the memo. Tells the form of every mouse press
// in its window before the control under the pointer sees it. Keys and presses in a modal box or
// dialog belong to that box.
class KeyShortcutFilter final : public QObject {
  public:
    // controlOf finds the component of a widget (nullptr for none of the form's).
    explicit KeyShortcutFilter(std::function<forms::TControl*(const QWidget*)> controlOf)
        : controlOf_(std::move(controlOf)) {}
    void add(QWidget* window, forms::TForm& form) { forms_[window] = &form; }
    void remove(QWidget* window) { forms_.erase(window); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<forms::TControl*(const QWidget*)> controlOf_;
    std::map<const QWidget*, forms::TForm*> forms_;
};

// Gives a widget a solid background of its own colour, as the classic controls have.
void setBackground(QWidget& widget, forms::TColor color, QPalette::ColorRole role);

// The native widget of a control (a paint box, label, button, memo, list box or container),
// made on parentWidget at the control's bounds with its font, colours, text and focus policy.
QWidget* createControlWidget(forms::TControl& control, QWidget* parentWidget);

}  // namespace qtport
