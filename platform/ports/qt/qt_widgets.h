// The Qt widgets that stand for the components: the paint box, the form's window, the key filter
// that routes shortcuts through the form, and the making of each control's native widget.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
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
class FormWindow final : public QMainWindow {
  public:
    explicit FormWindow(forms::TForm& form) : form_(form) {}

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    forms::TForm& form_;
};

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
