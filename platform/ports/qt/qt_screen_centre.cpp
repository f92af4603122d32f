// Placing windows and message boxes on the screen by the rule of forms::ScreenCentredPosition.
#include "platform/ports/qt/qt_screen_centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/forms/forms.h"

namespace qtport {

void moveToScreenCentre(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QSize frame = window.frameGeometry().size();
    const QRect area = screen->availableGeometry();
    const forms::TPoint place = forms::ScreenCentredPosition(
        forms::TRect{area.left(), area.top(), area.left() + area.width(),
                     area.top() + area.height()},
        frame.width(), frame.height());
    window.move(place.X, place.Y);
}

void ScreenCentredMessageBox::showEvent(QShowEvent* event) {
    // The box has its final size only once QMessageBox laid it out for showing.
    QMessageBox::showEvent(event);
    moveToScreenCentre(*this);
}

}  // namespace qtport
