// The Qt 6 Widgets port: native window and controls, message loop, timers, boxes and dialogs.
#include "platform/ports/qt/qt_port.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/forms/screen.h"
#include "platform/ports/qt/qt_accessible.h"
#include "platform/ports/qt/qt_dialogs.h"
#include "platform/ports/qt/qt_resident_pages.h"
#include "platform/ports/qt/qt_screen_centre.h"
#include "platform/ports/qt/qt_widgets.h"

namespace qtport {

using forms::TComponent;
using forms::TControl;
using forms::TForm;
using forms::TPaintBox;

namespace {

// The board's table for screen readers, asked for by Qt for each widget. Installed once for the
// process, however many ports the tests make.
void installGridAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&gridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

// The window icon from its raw pixels. Loading it from an image file would make Qt probe every
// image-format plugin (and load the JPEG library) before the first paint.
QIcon programIcon() {
    constexpr int kSize = 64;
    const QResource pixels(QStringLiteral(":/zellbild/zellbild-64.rgba"));
    const QByteArray bytes = pixels.uncompressedData();
    if (bytes.size() != kSize * kSize * 4) {
        return {};
    }
    const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), kSize, kSize, kSize * 4,
                       QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image.copy()));
}

// The style of the application, less one icon: a menu bar asks the style for the icon of its
// overflow button when it is made, and the style loads it from an image file, which makes Qt
// probe every image-format plugin before the first paint. The window's menu bar has one item
// and never overflows.
class StyleWithoutOverflowIcon final : public QProxyStyle {
  public:
    // The same style as the application's (the desktop's, or the user's QT_STYLE_OVERRIDE).
    explicit StyleWithoutOverflowIcon(const QString& styleName) : QProxyStyle(styleName) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton ||
            icon == SP_ToolBarVerticalExtensionButton) {
            return {};
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

void useStyleWithoutOverflowIcon() {
    if (dynamic_cast<StyleWithoutOverflowIcon*>(QApplication::style()) == nullptr) {
        // The application owns the style.
        QApplication::setStyle(new StyleWithoutOverflowIcon(QApplication::style()->name()));
    }
}

}  // namespace

QtPort::QtPort(int& argc, char** argv)
    : keyFilter_(std::make_unique<KeyShortcutFilter>(
          [this](const QWidget* widget) { return controlOf(widget); })) {
    if (QApplication::instance() == nullptr) {
        ownedApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    // The program ends when its main form is closed, not when Qt sees no window left.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("zellbild"));
    // Menu bars stay in their windows (see createWindow). Said before the first menu bar is made,
    // it also keeps Qt from asking the session bus, by a call that waits for the answer, whether
    // the desktop offers a global menu bar.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    useStyleWithoutOverflowIcon();
    QApplication::setWindowIcon(programIcon());
    makeBackingStoresResident(*qApp);
    qApp->installEventFilter(keyFilter_.get());
    installGridAccessibleFactory();
}

QtPort::~QtPort() {
    qApp->removeEventFilter(keyFilter_.get());
    timers_.clear();
    for (auto& [component, widget] : widgets_) {
        if (widget != nullptr && widget->isWindow()) {
            delete widget.data();
        }
    }
    widgets_.clear();
}

QWidget* QtPort::widgetOf(const TComponent& component) const {
    const auto found = widgets_.find(&component);
    return found == widgets_.end() ? nullptr : found->second.data();
}

TControl* QtPort::controlOf(const QWidget* widget) const {
    for (const auto& [component, native] : widgets_) {
        if (native.data() == widget) {
            // Every widget the port makes is a control's or a form's, and a form is a control.
            return const_cast<TControl*>(dynamic_cast<const TControl*>(component));
        }
    }
    return nullptr;
}

QMainWindow* QtPort::windowOf(const TForm& form) const {
    return static_cast<QMainWindow*>(widgetOf(form));
}

QTimer* QtPort::timerOf(const forms::TTimer& timer) const {
    const auto found = timers_.find(&timer);
    return found == timers_.end() ? nullptr : found->second.get();
}

ImageDevice* QtPort::faceOf(const TPaintBox& paintBox) const {
    auto* widget = dynamic_cast<PaintBoxWidget*>(widgetOf(paintBox));
    return widget == nullptr ? nullptr : &widget->face();
}

void QtPort::createWindow(TForm& form) {
    if (mainForm_ == nullptr) {
        mainForm_ = &form;
    }
    auto* window = new FormWindow(form);
    // A fixed frame: title, system menu and close box only, no minimise or maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(fromUtf8(form.Caption()));
    widgets_[&form] = window;

    if (form.Menu != nullptr) {
        QMenuBar* bar = window->menuBar();
        // A global menu bar (as some desktops offer) would take the menu out of the window and
        // change the height above the client area; the design has it in the window.
        bar->setNativeMenuBar(false);
        for (forms::TMenuItem* item : form.Menu->Items) {
            // A top-level item without sub-items is a command of its own in the bar. Shortcuts
            // are not given to Qt: the key filter routes them through the form.
            QAction* action = bar->addAction(fromUtf8(item->Caption));
            action->setVisible(item->Visible);
            QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
        }
    }

    auto* client = new QWidget;
    client->setFixedSize(std::max(form.ClientWidth, 0), std::max(form.ClientHeight, 0));
    setBackground(*client, form.Color, QPalette::Window);
    window->setCentralWidget(client);
    // The window takes exactly the size of menu bar and client area and cannot be resized.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildControls(form, client);
    bindLabels(form);

    QWidget* previous = nullptr;
    for (forms::TWinControl* control : form.TabOrderList()) {
        QWidget* widget = widgetOf(*control);
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
    registerTimers(form);
    keyFilter_->add(window, form);
    window->setScreenCheck([this, &form] { fitToScreen(form); });
}

void QtPort::buildControls(const forms::TWinControl& parent, QWidget* parentWidget) {
    // Every control is placed where the components' alignment put it.
    for (TControl* control : parent.Controls()) {
        QWidget* widget = createControlWidget(*control, parentWidget);
        widgets_[control] = widget;
        if (auto* label = dynamic_cast<forms::TLabel*>(control)) {
            captionChanged(*label);  // sizes an auto-sized label to its caption
        }
        if (!control->Visible) {
            widget->hide();
        }
        if (auto* container = dynamic_cast<forms::TWinControl*>(control)) {
            buildControls(*container, widget);
        }
    }
}

void QtPort::bindLabels(const TForm& form) {
    // A widget without an accessible name of its own is named by the label whose buddy it is, so
    // a screen reader reads the memo as "Regeln".
    for (forms::TLabel* label : form.NamingLabels()) {
        if (auto* labelWidget = qobject_cast<QLabel*>(widgetOf(*label))) {
            labelWidget->setBuddy(widgetOf(*label->FocusControl));
        }
    }
}

void QtPort::registerTimers(const TComponent& owner) {
    for (TComponent* component : owner.Components()) {
        if (auto* timer = dynamic_cast<forms::TTimer*>(component)) {
            timerChanged(*timer);
        }
        registerTimers(*component);
    }
}

void QtPort::forgetComponents(const TComponent& owner) {
    for (TComponent* component : owner.Components()) {
        forgetComponents(*component);
        timers_.erase(component);
        widgets_.erase(component);
    }
}

void QtPort::showWindow(TForm& form) {
    auto* window = dynamic_cast<FormWindow*>(widgetOf(form));
    if (window == nullptr) {
        return;
    }
    fitToScreen(form);
    window->adjustSize();
    if (form.Position == forms::TPosition::poScreenCenter && !window->isVisible()) {
        window->setCentredAt(moveToScreenCentre(*window));
    }
    window->show();
    // A window the program shows comes to the front with the keyboard focus, as on Windows. A
    // window manager usually does so by itself; where none does (a bare X server), the window
    // would otherwise take no keys at all. On Wayland only the compositor decides.
    window->activateWindow();
    if (TControl* focus = form.FocusOnShow(focusedControl())) {
        if (QWidget* widget = widgetOf(*focus)) {
            widget->setFocus();
        }
    }
}

namespace {

// A length of the screen's logical pixels in its device pixels.
int devicePixels(int logical, double ratio) {
    return static_cast<int>(std::lround(logical * ratio));
}

}  // namespace

const QtPort::MenuDesign& QtPort::menuDesign(const TForm& form, QMainWindow& window) {
    auto found = menuDesigns_.find(&form);
    if (found == menuDesigns_.end()) {
        MenuDesign design;
        if (form.Menu != nullptr) {
            // Taken before the first fit, while the bar still has its own font and height.
            QMenuBar* bar = window.menuBar();
            design.height = bar->sizeHint().height();
            design.font = bar->font();
        }
        found = menuDesigns_.emplace(&form, design).first;
    }
    return found->second;
}

void QtPort::fitToScreen(TForm& form) {
    auto* window = dynamic_cast<FormWindow*>(widgetOf(form));
    const QScreen* screen = window == nullptr ? nullptr : window->screen();
    if (screen == nullptr) {
        return;
    }
    // Qt's logical pixels are the design's at the screen's device-pixel ratio, which is the
    // density; forms weighs the screen in its device pixels.
    const double ratio = window->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    // Only known once the window system has framed the shown window (a Move event follows).
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    forms::TScreenReport report;
    report.density = ratio;
    report.workArea =
        forms::TRect{devicePixels(area.left(), ratio), devicePixels(area.top(), ratio),
                     devicePixels(area.left() + area.width(), ratio),
                     devicePixels(area.top() + area.height(), ratio)};
    report.frameWidth = devicePixels(frame.left() + frame.right(), ratio);
    // The menu bar counts as frame at its height at the design's font: its font is scaled with
    // the rest, but the style's margins around the text are not, so it shrinks less than the
    // client area and never grows.
    report.frameHeight =
        devicePixels(frame.top() + frame.bottom() + menuDesign(form, *window).height, ratio);
    const double scale = forms::WindowScale(report, form.ClientWidth, form.ClientHeight);
    // Where the window fits at the density, scale / ratio is exactly 1 and nothing changes.
    const double fit = scale / ratio;
    if (fit != window->fit()) {
        applyFit(form, *window, fit);
    }
}

void QtPort::applyFit(TForm& form, FormWindow& window, double fit) {
    // Set first: what the changes below set off (moves, a new screen) finds the fit decided.
    window.setFit(fit);
    for (const auto& [component, widget] : widgets_) {
        const auto* control = dynamic_cast<const TControl*>(component);
        if (widget == nullptr || widget == &window || widget->window() != &window ||
            control == nullptr) {
            continue;
        }
        widget->setFont(fontFor(control->EffectiveFont().state(), fit));
        placeControl(*control, *widget);
        if (auto* paintBox = dynamic_cast<PaintBoxWidget*>(widget.data())) {
            // Before the program's next drawing, whose bitmaps are made at the new scale.
            paintBox->followScale();
        }
    }
    if (QWidget* client = window.centralWidget()) {
        client->setFixedSize(forms::ScaledCoordinate(std::max(form.ClientWidth, 0), fit),
                             forms::ScaledCoordinate(std::max(form.ClientHeight, 0), fit));
    }
    if (form.Menu != nullptr) {
        // The bar takes the height its font needs: one fixed at the scaled height would be too
        // low for the style's margins, and the bar would hide its command.
        const MenuDesign& design = menuDesign(form, window);
        QFont font = design.font;
        if (fit != 1.0) {
            font.setPixelSize(forms::ScaledFontHeight(QFontInfo(design.font).pixelSize(), fit));
        }
        window.menuBar()->setFont(font);
    }
    // The fixed size follows at once, not at the layout's next turn: the window is placed by
    // its new size below.
    window.layout()->invalidate();
    window.layout()->activate();
    window.adjustSize();
    // Centred again while it stands where it was centred (the window manager's frame, known
    // only after the first show, changes the fit at once); a window moved since stays where it
    // is, as far as it fits the work area.
    if (form.Position == forms::TPosition::poScreenCenter && window.centredAt() == window.pos()) {
        window.setCentredAt(moveToScreenCentre(window));
    } else {
        moveOntoScreen(window);
    }
}

void QtPort::placeControl(const TControl& control, QWidget& widget) const {
    const double fit = windowFit(widget);
    const forms::TRect bounds =
        forms::ScaledRect(forms::TRect{control.Left, control.Top, control.Left + control.Width,
                                       control.Top + control.Height},
                          fit);
    QRect place(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    const auto* label = dynamic_cast<const forms::TLabel*>(&control);
    if (fit != 1.0 && label != nullptr && label->AutoSize) {
        // Text at a scaled font does not shrink exactly with its box; an auto-sized label keeps
        // all of its caption.
        place.setSize(place.size().expandedTo(widget.sizeHint()));
    }
    widget.setGeometry(place);
}

void QtPort::runMessageLoop() {
    if (!quitRequested_) {
        QEventLoop loop;
        mainLoop_ = &loop;
        loop.exec();
        mainLoop_ = nullptr;
    }
    quitRequested_ = false;
}

void QtPort::processMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // What the dispatched handlers posted (the repaint of what they drew) goes out too, so a
    // drawing shows by the time this returns.
    QCoreApplication::sendPostedEvents();
}

void QtPort::waitForEvents(std::uint32_t timeoutMs) {
    if (timeoutMs == 0) {
        return;
    }
    // Qt can block only while dispatching: this sleeps in the event dispatcher until an event
    // arrives or the deadline timer fires, and dispatches what woke it. Such an event is handled
    // inside the caller's wait just as its next processMessages would have handled it.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtPort::quit() {
    quitRequested_ = true;
    // The loop object ends only after the event being dispatched, and the handler it runs,
    // has returned.
    if (mainLoop_ != nullptr) {
        mainLoop_->exit();
    }
}

void QtPort::destroyWindow(TForm& form) {
    QPointer<QWidget> window = widgetOf(form);
    if (window != nullptr) {
        keyFilter_->remove(window);
    }
    forgetComponents(form);
    widgets_.erase(&form);
    menuDesigns_.erase(&form);
    delete window.data();
    if (mainForm_ == &form) {
        mainForm_ = nullptr;
    }
}

void QtPort::captionChanged(TControl& control) {
    QWidget* widget = widgetOf(control);
    const QString caption = fromUtf8(control.Caption());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // An auto-sized label's new size follows as a change of its bounds.
        label->setText(caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(caption);
    } else if (widget != nullptr && widget->isWindow()) {
        widget->setWindowTitle(caption);
    }
    // A panel's caption is covered by its children in this window and is not drawn.
}

void QtPort::timerChanged(forms::TTimer& timer) {
    std::unique_ptr<QTimer>& native = timers_[&timer];
    if (!native) {
        native = std::make_unique<QTimer>();
        native->setTimerType(Qt::PreciseTimer);
        forms::TTimer* target = &timer;
        QObject::connect(native.get(), &QTimer::timeout, [target] { target->Timer(); });
    }
    const int interval = static_cast<int>(std::min<unsigned>(timer.Interval(), INT_MAX));
    if (!timer.Enabled() || interval == 0) {
        native->stop();  // a timer of interval 0 never ticks, as on Windows
    } else if (!native->isActive() || native->interval() != interval) {
        native->start(interval);
    }
}

void QtPort::boundsChanged(TControl& control) {
    if (QWidget* widget = widgetOf(control)) {
        placeControl(control, *widget);
    }
}

bool QtPort::schedulePaint(TPaintBox& paintBox) {
    auto* widget = dynamic_cast<PaintBoxWidget*>(widgetOf(paintBox));
    if (widget == nullptr) {
        return false;
    }
    widget->postPendingPaint();
    return true;
}

forms::CanvasDevice* QtPort::controlDevice(TPaintBox& paintBox) {
    return faceOf(paintBox);
}

std::unique_ptr<forms::CanvasDevice> QtPort::createBitmapDevice(int width, int height) {
    // A bitmap is drawn for the main window's screen, so that it goes onto a paint box's face
    // pixel for pixel.
    const QPointer<QWidget> window = dialogParent();
    auto device = std::make_unique<ImageDevice>(
        width, height, window != nullptr ? designScale(*window) : qApp->devicePixelRatio());
    device->setScaleSource([window] { return window != nullptr ? designScale(*window) : 0.0; });
    return device;
}

QWidget* QtPort::dialogParent() const {
    return mainForm_ == nullptr ? nullptr : widgetOf(*mainForm_);
}

void QtPort::messageBox(const std::string& text, const std::string& caption,
                        forms::MessageBoxIcon icon) {
    showMessageBox(dialogParent(), text, caption, icon);
}

bool QtPort::executeFileDialog(forms::TFileDialog& dialog) {
    return runFileDialog(dialogParent(), dialog);
}

forms::TColor QtPort::systemColor(int index) const {
    // The application palette carries the desktop's theme, a high-contrast one included.
    const QPalette palette = QApplication::palette();
    QColor colour;
    switch (index) {
        case 8:  // window text
            colour = palette.color(QPalette::Active, QPalette::WindowText);
            break;
        case 15:  // button face
            colour = palette.color(QPalette::Active, QPalette::Button);
            break;
        case 13:  // highlight
            colour = palette.color(QPalette::Active, QPalette::Highlight);
            break;
        default:
            return forms::Port::systemColor(index);
    }
    return static_cast<forms::TColor>(colour.red()) |
           static_cast<forms::TColor>(colour.green()) << 8 |
           static_cast<forms::TColor>(colour.blue()) << 16;
}

void QtPort::focusControl(TControl* control) {
    QWidget* widget = control != nullptr ? widgetOf(*control) : nullptr;
    if (widget != nullptr) {
        // Also a paint box, whose policy keeps Tab and clicks from giving it the focus.
        widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focus = QApplication::focusWidget()) {
        focus->clearFocus();
    }
}

void QtPort::gridChanged(TPaintBox& paintBox, const forms::TGridChanges& changes) {
    auto* widget = dynamic_cast<PaintBoxWidget*>(widgetOf(paintBox));
    // Nobody listens while no screen reader (or other assistive tool) has asked.
    if (widget == nullptr || !QAccessible::isActive()) {
        return;
    }
    if (auto* table =
            dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(widget))) {
        table->gridChanged(changes);
    }
}

TControl* QtPort::focusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    // Where no window is active (a Wayland compositor without a keyboard activates none), the
    // main window's own focus widget is the one its keys go to.
    if (focus == nullptr && QApplication::activeWindow() == nullptr && mainForm_ != nullptr) {
        if (QWidget* window = widgetOf(*mainForm_)) {
            focus = window->focusWidget();
        }
    }
    return focus != nullptr ? controlOf(focus) : nullptr;
}

}  // namespace qtport
