// The Qt widgets that stand for the components, and the making of each control's widget.
#include "platform/ports/qt/qt_widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QWindow>

#include "platform/ports/common/raster.h"
#include "platform/ports/qt/qt_accessible.h"
#include "platform/ports/qt/qt_memo_widget.h"

namespace qtport {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

namespace {

QColor colorOf(forms::TColor color) {
    return QColor(toQRgb(forms::ColorToRGB(color)));
}

void setTextColor(QWidget& widget, forms::TColor color, QPalette::ColorRole role) {
    QPalette palette = widget.palette();
    palette.setColor(role, colorOf(color));
    widget.setPalette(palette);
}

forms::TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers) {
    forms::TShiftState shift = 0;
    shift |= (modifiers & Qt::ShiftModifier) ? forms::ssShift : 0u;
    shift |= (modifiers & Qt::AltModifier) ? forms::ssAlt : 0u;
    shift |= (modifiers & Qt::ControlModifier) ? forms::ssCtrl : 0u;
    return shift;
}

// The Windows virtual-key code of a Qt key; 0 for keys that no shortcut can name.
std::uint16_t virtualKeyOf(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return forms::vkReturn;
    }
    if (key == Qt::Key_Escape) {
        return forms::vkEscape;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return forms::vkTab;
    }
    if (key == Qt::Key_Backspace) {
        return forms::vkBack;
    }
    if (key == Qt::Key_Space) {
        return forms::vkSpace;
    }
    switch (key) {
        case Qt::Key_PageUp:
            return forms::vkPrior;
        case Qt::Key_PageDown:
            return forms::vkNext;
        case Qt::Key_End:
            return forms::vkEnd;
        case Qt::Key_Home:
            return forms::vkHome;
        case Qt::Key_Left:
            return forms::vkLeft;
        case Qt::Key_Up:
            return forms::vkUp;
        case Qt::Key_Right:
            return forms::vkRight;
        case Qt::Key_Down:
            return forms::vkDown;
        case Qt::Key_Menu:
            return forms::vkApps;
        default:
            break;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::uint16_t>(key);  // Qt uses the ASCII codes, as Windows does
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<std::uint16_t>(forms::vkF1 + (key - Qt::Key_F1));
    }
    return 0;
}

QEvent::Type pendingPaintType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

void setBackground(QWidget& widget, forms::TColor color, QPalette::ColorRole role) {
    QPalette palette = widget.palette();
    palette.setColor(role, colorOf(color));
    if (role != QPalette::Window) {
        palette.setColor(QPalette::Window, colorOf(color));
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// ---- PaintBoxWidget

PaintBoxWidget::PaintBoxWidget(forms::TPaintBox& box, int width, int height, QWidget* parent)
    : QWidget(parent), box_(box), face_(width, height, devicePixelRatio()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    face_.setChangedCallback([this] { update(); });
}

void PaintBoxWidget::postPendingPaint() {
    QCoreApplication::postEvent(this, new QEvent(pendingPaintType()));
}

bool PaintBoxWidget::event(QEvent* event) {
    if (event->type() == pendingPaintType()) {
        box_.DispatchPendingPaint();
        return true;
    }
    return QWidget::event(event);
}

namespace {

// The window's device pixel that holds the widget's top-left corner, given where that corner
// falls on the window's device pixels (a fraction into one at scales such as 1.25).
QPoint firstDevicePixel(QPointF corner) {
    return QPoint(ports::drawingPixelAt(corner.x()), ports::drawingPixelAt(corner.y()));
}

}  // namespace

void PaintBoxWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Qt tells a screen reader that the board (the table) has the focus, after this event. With
    // the cursor shown, the focus inside it is the cursor's cell, told after that (as when the
    // window is active again once a message box has closed); an arrow's first paint tells it too.
    if (box_.Grid.CursorCell() && QAccessible::isActive()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* table =
                    dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this));
                if (table != nullptr) {
                    table->tellFocusedCell();
                }
            },
            Qt::QueuedConnection);
    }
}

void PaintBoxWidget::followScale() {
    const double scale = designScale(*this);
    if (face_.scale() != scale) {
        // The window is on a screen of another density now, or shown at another fit: the face
        // goes over to it, and the program draws the picture anew at the new scale.
        face_.setScale(scale);
        box_.Invalidate();
    }
}

void PaintBoxWidget::paintEvent(QPaintEvent* event) {
    followScale();
    QPainter painter(this);
    // The face has the screen's pixels and goes onto it pixel for pixel, its first one on the
    // device pixel that holds the widget's corner: coordinates of the painter from here on are
    // the face's device pixels (a press is read back the same way).
    const double ratio = devicePixelRatio();
    const QPointF corner = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF shift = corner - QPointF(firstDevicePixel(corner));
    painter.setWorldTransform(
        QTransform(1 / ratio, 0, 0, 1 / ratio, -shift.x() / ratio, -shift.y() / ratio));
    // The device pixels of the face under the part to paint, one more on each side for the
    // corner's fraction; the painter clips them to the part.
    const QRect area = event->rect();
    const QRect pixels = QRect(QPoint(ports::deviceEdge(area.left(), ratio) - 1,
                                      ports::deviceEdge(area.top(), ratio) - 1),
                               QPoint(ports::deviceEdge(area.right() + 1, ratio),
                                      ports::deviceEdge(area.bottom() + 1, ratio)))
                             .intersected(face_.image().rect());
    painter.drawImage(QRectF(pixels), face_.image(), QRectF(pixels));
}

void PaintBoxWidget::mousePressEvent(QMouseEvent* event) {
    press(*event, 0);
}

void PaintBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    press(*event, forms::ssDouble);
}

void PaintBoxWidget::press(const QMouseEvent& event, forms::TShiftState shift) {
    forms::TMouseButton button;
    switch (event.button()) {
        case Qt::LeftButton:
            button = forms::TMouseButton::mbLeft;
            break;
        case Qt::RightButton:
            button = forms::TMouseButton::mbRight;
            break;
        case Qt::MiddleButton:
            button = forms::TMouseButton::mbMiddle;
            break;
        default:
            return;  // the classic mouse-down event knows these three buttons only
    }
    const Qt::MouseButtons held = event.buttons();
    shift |= shiftStateOf(event.modifiers());
    shift |= (held & Qt::LeftButton) ? forms::ssLeft : 0u;
    shift |= (held & Qt::RightButton) ? forms::ssRight : 0u;
    shift |= (held & Qt::MiddleButton) ? forms::ssMiddle : 0u;
    // The press is on the pixel of the drawing that the screen shows under the pointer. On a
    // dense screen, or a window shown at a fit, the pointer's device pixel is read back as the
    // face was put on the screen (see paintEvent): a position between two of the drawing's pixels
    // belongs to the one whose device pixels it is on, not to the nearest, as rounding would have
    // it. Only design pixels reach the form.
    const double ratio = window()->devicePixelRatio();
    const QPointF corner = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const QPointF onFace =
        (event.position() * ratio + (corner - QPointF(firstDevicePixel(corner)))) / face_.scale();
    box_.MouseDown(button, shift, ports::drawingPixelAt(onFace.x()),
                   ports::drawingPixelAt(onFace.y()));
}

// ---- FormWindow

double windowFit(const QWidget& widget) {
    const auto* form = dynamic_cast<const FormWindow*>(widget.window());
    return form == nullptr ? 1.0 : form->fit();
}

double designScale(const QWidget& widget) {
    return widget.devicePixelRatio() * windowFit(widget);
}

bool FormWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // On X11 the window manager's frame becomes known only after the window is shown, when the
    // frame moves the window; the screen's work area is asked again on every move.
    if (event->type() == QEvent::Show && !watchingScreen_ && windowHandle() != nullptr) {
        // The native window exists from the first show on.
        watchingScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { checkScreenSoon(); });
    }
    if (event->type() == QEvent::Move) {
        checkScreenSoon();
    }
    return handled;
}

void FormWindow::checkScreenSoon() {
    // Asked from the loop, after Qt has taken in the whole of the window's new place: a size set
    // while Qt is still handling the window system's move or change of screen is overwritten by
    // the window's old size. Moves come many to a drag; one check serves them all.
    if (!screenCheckPosted_) {
        screenCheckPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                screenCheckPosted_ = false;
                checkScreen();
            },
            Qt::QueuedConnection);
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    form_.Close();
}

// ---- KeyShortcutFilter

bool KeyShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if ((type != QEvent::KeyPress && !press) || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const auto found = forms_.find(widget->window());
    if (found == forms_.end()) {
        return false;
    }
    if (press) {
        // A press a child ignores travels on to its parents and comes here again; the second
        // time finds the cursor gone and changes nothing.
        found->second->MouseButtonDown();
        return false;
    }
    // A key the focused control ignores travels on to its parents; it is offered once, on its
    // way to the first receiver. That is the window's own focus widget, to which Qt sends a key
    // given to the window, whether or not the window is the active one (a Wayland compositor
    // without a keyboard activates none).
    QWidget* firstReceiver = widget->window()->focusWidget();
    if (firstReceiver == nullptr) {
        firstReceiver = widget->window();
    }
    if (widget != firstReceiver) {
        return false;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    const std::uint16_t virtualKey = virtualKeyOf(key.key());
    if (virtualKey == 0) {
        return false;
    }
    // The control the key is for is that first receiver: where no window is active (as under
    // that compositor) the application has no focus widget at all.
    return found->second->KeyDown(
        virtualKey, shiftStateOf(key.modifiers()),
        firstReceiver != widget->window() ? controlOf_(firstReceiver) : nullptr);
}

// ---- The controls' widgets

QWidget* createControlWidget(forms::TControl& control, QWidget* parentWidget) {
    const forms::FontState font = control.EffectiveFont().state();
    QWidget* widget = nullptr;
    if (auto* box = dynamic_cast<forms::TPaintBox*>(&control)) {
        widget = new PaintBoxWidget(*box, control.Width, control.Height, parentWidget);
    } else if (dynamic_cast<forms::TLabel*>(&control) != nullptr) {
        auto* label = new QLabel(parentWidget);
        label->setTextFormat(Qt::PlainText);  // a caption is text, never markup
        label->setMargin(0);
        label->setIndent(0);
        label->setFocusPolicy(Qt::NoFocus);
        setBackground(*label, control.Color, QPalette::Window);
        setTextColor(*label, font.color, QPalette::WindowText);
        widget = label;
    } else if (auto* button = dynamic_cast<forms::TButton*>(&control)) {
        auto* push = new QPushButton(fromUtf8(control.Caption()), parentWidget);
        push->setAutoDefault(false);
        push->setFocusPolicy(control.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        QObject::connect(push, &QPushButton::clicked, [button] { button->Click(); });
        widget = push;
    } else if (auto* memo = dynamic_cast<forms::TMemo*>(&control)) {
        auto* edit = new MemoWidget(parentWidget);
        QStringList lines;
        for (const std::string& line : memo->Lines.Strings) {
            lines << fromUtf8(line);
        }
        edit->setPlainText(lines.join(QLatin1Char('\n')));
        edit->setReadOnly(memo->ReadOnly);
        if (memo->BorderStyle == forms::TBorderStyle::bsNone) {
            edit->setFrameStyle(QFrame::NoFrame);
        }
        edit->setLineWrapMode(memo->WordWrap ? QPlainTextEdit::WidgetWidth
                                             : QPlainTextEdit::NoWrap);
        if (memo->ScrollBars == forms::TScrollStyle::ssNone) {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // Tab moves on instead of typing a tab; a memo that is no tab stop still takes the
        // focus from a click, so it stays editable.
        edit->setTabChangesFocus(true);
        edit->setFocusPolicy(control.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        // The classic memo keeps its text about a pixel from its edge, Qt about four.
        edit->document()->setDocumentMargin(1);
        setBackground(*edit, control.Color, QPalette::Base);
        setTextColor(*edit, font.color, QPalette::Text);
        widget = edit;
    } else if (auto* list = dynamic_cast<forms::TListBox*>(&control)) {
        auto* items = new QListWidget(parentWidget);
        // A list box the design hides stays hidden (no port call shows a control later), so its
        // lines, read by the program from the component, would only cost time at start-up.
        if (control.Visible) {
            QStringList lines;
            lines.reserve(list->Items.Count());
            for (const std::string& line : list->Items.Strings) {
                lines << fromUtf8(line);
            }
            items->addItems(lines);
        }
        items->setFocusPolicy(control.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        setBackground(*items, control.Color, QPalette::Base);
        widget = items;
    } else {
        // Panels, and any other container: a plain area of its colour.
        widget = new QWidget(parentWidget);
        setBackground(*widget, control.Color, QPalette::Window);
    }
    widget->setFont(fontFor(font));
    widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
    return widget;
}

}  // namespace qtport
