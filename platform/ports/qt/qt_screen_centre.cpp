// Centring windows and message boxes on the screen.
#include "platform/ports/qt/qt_screen_centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    window.move(area.x() + (area.width() - frame.width()) / 2,
                area.y() + (area.height() - frame.height()) / 2);
}

void ScreenCentredMessageBox::showEvent(QShowEvent* event) {
    // The box has its final size only once QMessageBox laid it out for showing.
    QMessageBox::showEvent(event);
    moveToScreenCentre(*this);
}

}  // namespace qtport
