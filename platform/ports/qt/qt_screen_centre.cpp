// Placing windows and message boxes on the screen by the rule of forms::ScreenCentredPosition.
#include "platform/ports/qt/qt_screen_centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

#include "platform/forms/forms.h"

namespace qtport {

namespace {

// The available area of the window's screen (the primary one before it has a screen), if any.
std::optional<forms::TRect> workAreaOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return std::nullopt;
    }
    const QRect area = screen->availableGeometry();
    return forms::TRect{area.left(), area.top(), area.left() + area.width(),
                        area.top() + area.height()};
}

}  // namespace

QPoint moveToScreenCentre(QWidget& window) {
    const std::optional<forms::TRect> area = workAreaOf(window);
    if (!area) {
        return window.pos();
    }
    const QSize frame = window.frameGeometry().size();
    const forms::TPoint place = forms::ScreenCentredPosition(*area, frame.width(), frame.height());
    window.move(place.X, place.Y);
    return QPoint(place.X, place.Y);
}

void moveOntoScreen(QWidget& window) {
    const std::optional<forms::TRect> area = workAreaOf(window);
    if (!area) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const forms::TPoint place = forms::FittedPosition(
        *area, forms::TRect{frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height()});
    if (place.X != frame.left() || place.Y != frame.top()) {
        window.move(place.X, place.Y);
    }
}

void ScreenCentredMessageBox::showEvent(QShowEvent* event) {
    // The box has its final size only once QMessageBox laid it out for showing.
    QMessageBox::showEvent(event);
    moveToScreenCentre(*this);
}

}  // namespace qtport
