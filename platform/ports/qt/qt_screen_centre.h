// Placing windows and boxes in the middle of the screen on Qt.
#pragma once

#include <QMessageBox>
#include <QPoint>

class QWidget;

namespace qtport {

// Moves a window so that its frame is centred on the available area of its screen, or where it
// does not fit, so that its title bar stays on the screen (forms::ScreenCentredPosition). Where
// only the window manager knows the frame (X11, before the window is shown), the window's own
// size stands in for it and the frame lands off centre by half its border; the window manager
// then puts the frame's top-left corner where the window was moved.
// Returns where it moved the window.
QPoint moveToScreenCentre(QWidget& window);
// Moves a window as little as it takes for its frame to lie on the available area of its screen
// (forms::FittedPosition): a window the user placed stays where it is as far as it fits.
void moveOntoScreen(QWidget& window);

// The plain message box, centred on the screen as the classic box is. Qt would centre it on its
// parent window, which differs as soon as the main window was moved.
class ScreenCentredMessageBox final : public QMessageBox {
  public:
    explicit ScreenCentredMessageBox(QWidget* parent) : QMessageBox(parent) {}

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace qtport
