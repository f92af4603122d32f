// The Qt 6 Widgets port: native window and controls, message loop, timers, boxes and dialogs.
#include "platform/ports/qt/qt_port.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <exception>

#include "platform/ports/common/time_pattern.h"
#include "platform/ports/platform_port.h"
#include "platform/ports/qt/memo_widget.h"
#include "platform/ports/qt/screen_centre.h"
#include "platform/rtl/datetime.h"

namespace qtport {

using forms::TComponent;
using forms::TControl;
using forms::TForm;
using forms::TPaintBox;

namespace {

// Runs a callback into the program from a Qt callback. The components guard their handlers
// already; this is the last line that keeps any exception from unwinding through Qt's loop.
template <class Callback>
void deliver(const Callback& callback) noexcept {
    try {
        callback();
    } catch (const std::exception& error) {
        qWarning("Zellbild: unhandled exception in an event: %s", error.what());
    } catch (...) {
        qWarning("Zellbild: unhandled exception in an event");
    }
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QColor colorOf(forms::TColor color) {
    return QColor(toQRgb(forms::ColorToRGB(color)));
}

// Gives a widget a solid background of its own colour, as the classic controls have.
void setBackground(QWidget& widget, forms::TColor color, QPalette::ColorRole role) {
    QPalette palette = widget.palette();
    palette.setColor(role, colorOf(color));
    if (role != QPalette::Window) {
        palette.setColor(QPalette::Window, colorOf(color));
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setTextColor(QWidget& widget, forms::TColor color, QPalette::ColorRole role) {
    QPalette palette = widget.palette();
    palette.setColor(role, colorOf(color));
    widget.setPalette(palette);
}

// The Qt key as the Windows virtual-key code the shortcuts are given in; 0 for keys that no
// shortcut can name.
forms::TShortCut virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    forms::TShortCut code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        code = forms::vkReturn;
    } else if (key == Qt::Key_Escape) {
        code = forms::vkEscape;
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        code = 9;
    } else if (key == Qt::Key_Backspace) {
        code = 8;
    } else if (key == Qt::Key_Space) {
        code = 32;
    } else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        code = static_cast<forms::TShortCut>(key);  // Qt uses the ASCII codes, as Windows does
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        code = static_cast<forms::TShortCut>(0x70 + (key - Qt::Key_F1));
    }
    if (code == 0) {
        return 0;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier) {
        code |= forms::scShift;
    }
    if (modifiers & Qt::ControlModifier) {
        code |= forms::scCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        code |= forms::scAlt;
    }
    return code;
}

QEvent::Type paintRequestType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

// The paint box: shows its persistent face. Drawing on the paint box's canvas goes into the face
// and schedules a native repaint, which only copies the face to the screen. The program's paint
// handler never runs inside Qt's paint event (where it could neither open a message box nor run
// the loop): a repaint request is queued and runs the handler from the loop, once however often
// it was requested.
class PaintBoxWidget final : public QWidget {
  public:
    PaintBoxWidget(TPaintBox& box, int width, int height, QWidget* parent)
        : QWidget(parent), box_(box), face_(width, height) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        face_.setChangedCallback([this] { update(); });
    }

    ImageDevice& face() { return face_; }

    void requestPaint() {
        if (!paintRequested_) {
            paintRequested_ = true;
            QCoreApplication::postEvent(this, new QEvent(paintRequestType()));
        }
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == paintRequestType()) {
            paintRequested_ = false;
            deliver([this] { box_.Paint(); });
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect(), face_.image(), event->rect());
    }

    void mousePressEvent(QMouseEvent* event) override { press(*event, 0); }

    // Qt turns the second press of a double click into this event; for the board it is one
    // more press, as on Windows.
    void mouseDoubleClickEvent(QMouseEvent* event) override { press(*event, forms::ssDouble); }

  private:
    void press(const QMouseEvent& event, forms::TShiftState shift) {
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
        const Qt::KeyboardModifiers modifiers = event.modifiers();
        const Qt::MouseButtons held = event.buttons();
        shift |= (modifiers & Qt::ShiftModifier) ? forms::ssShift : 0u;
        shift |= (modifiers & Qt::AltModifier) ? forms::ssAlt : 0u;
        shift |= (modifiers & Qt::ControlModifier) ? forms::ssCtrl : 0u;
        shift |= (held & Qt::LeftButton) ? forms::ssLeft : 0u;
        shift |= (held & Qt::RightButton) ? forms::ssRight : 0u;
        shift |= (held & Qt::MiddleButton) ? forms::ssMiddle : 0u;
        const QPoint at = event.position().toPoint();
        deliver([&] { box_.MouseDown(button, shift, at.x(), at.y()); });
    }

    TPaintBox& box_;
    ImageDevice face_;
    bool paintRequested_ = false;
};

namespace {

// The top-level window. Its close box asks the form to close instead of closing by itself, so
// the end of the program always goes the same way as the quit command.
class FormWindow final : public QMainWindow {
  public:
    explicit FormWindow(TForm& form) : form_(form) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        deliver([this] { form_.Close(); });
    }

  private:
    TForm& form_;
};

}  // namespace

// Offers every key pressed in a form's window to the form's shortcuts before the focused control
// sees it: Enter starts a new game even on a focused button (which must not be pressed) and never
// breaks a line in the memo. Keys pressed in a modal box or dialog belong to that box.
class KeyShortcutFilter final : public QObject {
  public:
    void add(QWidget* window, TForm& form) { forms_[window] = &form; }
    void remove(QWidget* window) { forms_.erase(window); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const auto found = forms_.find(widget->window());
        if (found == forms_.end()) {
            return false;
        }
        // A key the focused control ignores travels on to its parents; it is offered once, on
        // its way to the first receiver.
        QWidget* firstReceiver = QApplication::focusWidget();
        if (firstReceiver == nullptr || firstReceiver->window() != widget->window()) {
            firstReceiver = widget->window();
        }
        if (widget != firstReceiver) {
            return false;
        }
        const forms::TShortCut code = virtualKeyOf(*static_cast<QKeyEvent*>(event));
        if (code == 0) {
            return false;
        }
        bool handled = false;
        TForm* form = found->second;
        deliver([&] { handled = form->IsShortCut(code); });
        return handled;
    }

  private:
    std::map<const QWidget*, TForm*> forms_;
};

void disableDensityScaling() {
    // The window is designed in pixels; Qt 6 would otherwise scale it on dense screens.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void useSystemTimeFormat() {
    const QLocale locale = QLocale::system();
    rtl::setLongTimeFormat(
        ports::parseLongTimeFormat(toUtf8(locale.timeFormat(QLocale::LongFormat)),
                                   toUtf8(locale.amText()), toUtf8(locale.pmText())));
}

namespace {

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

QtPort::QtPort(int& argc, char** argv) : keyFilter_(std::make_unique<KeyShortcutFilter>()) {
    if (QApplication::instance() == nullptr) {
        disableDensityScaling();
        ownedApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    // The program ends when its main form is closed, not when Qt sees no window left.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("zellbild"));
    useStyleWithoutOverflowIcon();
    QApplication::setWindowIcon(programIcon());
    qApp->installEventFilter(keyFilter_.get());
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
            QObject::connect(action, &QAction::triggered,
                             [item] { deliver([item] { item->Click(); }); });
        }
    }

    auto* client = new QWidget;
    client->setFixedSize(std::max(form.ClientWidth, 0), std::max(form.ClientHeight, 0));
    setBackground(*client, form.Color, QPalette::Window);
    window->setCentralWidget(client);
    // The window takes exactly the size of menu bar and client area and cannot be resized.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildControls(form, client, form.ClientWidth, form.ClientHeight);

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
}

void QtPort::buildControls(const forms::TWinControl& parent, QWidget* parentWidget, int clientWidth,
                           int clientHeight) {
    // Alignment as the component library does it: left-aligned controls take their width off
    // the left of what remains, a client-aligned control fills the rest.
    QRect remaining(0, 0, std::max(clientWidth, 0), std::max(clientHeight, 0));
    std::map<const TControl*, QRect> bounds;
    for (TControl* control : parent.Controls()) {
        if (control->Align == forms::TAlign::alLeft) {
            bounds[control] =
                QRect(remaining.left(), remaining.top(), control->Width, remaining.height());
            remaining.setLeft(remaining.left() + control->Width);
        } else if (control->Align == forms::TAlign::alNone) {
            bounds[control] = QRect(control->Left, control->Top, control->Width, control->Height);
        }
    }
    for (TControl* control : parent.Controls()) {
        if (control->Align == forms::TAlign::alClient) {
            bounds[control] = remaining;
        }
    }
    for (TControl* control : parent.Controls()) {
        const QRect rect = bounds[control];
        // The component keeps its aligned bounds, as the library's alignment leaves them.
        control->SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
        QWidget* widget = createControl(*control, parentWidget);
        widget->setGeometry(rect);
        widgets_[control] = widget;
        if (auto* label = dynamic_cast<forms::TLabel*>(control)) {
            captionChanged(*label);  // sizes an auto-sized label to its caption
        }
        if (!control->Visible) {
            widget->hide();
        }
        if (auto* container = dynamic_cast<forms::TWinControl*>(control)) {
            buildControls(*container, widget, rect.width(), rect.height());
        }
    }
}

QWidget* QtPort::createControl(TControl& control, QWidget* parentWidget) {
    const forms::FontState font = control.EffectiveFont().state();
    QWidget* widget = nullptr;
    if (auto* box = dynamic_cast<TPaintBox*>(&control)) {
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
        QObject::connect(push, &QPushButton::clicked,
                         [button] { deliver([button] { button->Click(); }); });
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
    return widget;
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
        detachedFaces_.erase(component);
    }
}

void QtPort::showWindow(TForm& form) {
    QMainWindow* window = windowOf(form);
    if (window == nullptr) {
        return;
    }
    window->adjustSize();
    if (form.Position == forms::TPosition::poScreenCenter && !window->isVisible()) {
        moveToScreenCentre(*window);
    }
    window->show();
    const auto tabOrder = form.TabOrderList();
    if (!tabOrder.empty()) {
        if (QWidget* first = widgetOf(*tabOrder.front())) {
            first->setFocus();
        }
    }
    for (const auto& [component, widget] : widgets_) {
        if (auto* box = dynamic_cast<PaintBoxWidget*>(widget.data());
            box != nullptr && box->window() == window) {
            box->requestPaint();
        }
    }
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
    delete window.data();
    if (mainForm_ == &form) {
        mainForm_ = nullptr;
    }
}

void QtPort::captionChanged(TControl& control) {
    QWidget* widget = widgetOf(control);
    const QString caption = fromUtf8(control.Caption());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(caption);
        auto* design = dynamic_cast<forms::TLabel*>(&control);
        if (design != nullptr && design->AutoSize) {
            // Auto-sized from its fixed left edge to the caption's extent.
            label->resize(label->sizeHint());
            control.Width = label->width();
            control.Height = label->height();
        }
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
        QObject::connect(native.get(), &QTimer::timeout,
                         [target] { deliver([target] { target->Timer(); }); });
    }
    const int interval = static_cast<int>(std::min<unsigned>(timer.Interval(), INT_MAX));
    if (!timer.Enabled() || interval == 0) {
        native->stop();  // a timer of interval 0 never ticks, as on Windows
    } else if (!native->isActive() || native->interval() != interval) {
        native->start(interval);
    }
}

void QtPort::invalidate(TControl& control) {
    QWidget* widget = widgetOf(control);
    if (auto* box = dynamic_cast<PaintBoxWidget*>(widget)) {
        box->requestPaint();
    } else if (widget != nullptr) {
        widget->update();
    }
}

forms::CanvasDevice& QtPort::controlDevice(TPaintBox& paintBox) {
    if (ImageDevice* face = faceOf(paintBox)) {
        return *face;
    }
    // Drawing before the window exists (or after it is gone) has nowhere to show; it goes to a
    // face of its own that nothing displays.
    std::unique_ptr<ImageDevice>& detached = detachedFaces_[&paintBox];
    if (!detached) {
        detached = std::make_unique<ImageDevice>(paintBox.Width, paintBox.Height);
    }
    return *detached;
}

std::unique_ptr<forms::CanvasDevice> QtPort::createBitmapDevice(int width, int height) {
    return std::make_unique<ImageDevice>(width, height);
}

QWidget* QtPort::dialogParent() const {
    return mainForm_ == nullptr ? nullptr : widgetOf(*mainForm_);
}

void QtPort::messageBox(const std::string& text, const std::string& caption,
                        forms::MessageBoxIcon icon) {
    ScreenCentredMessageBox box(dialogParent());
    box.setWindowTitle(fromUtf8(caption));
    box.setTextFormat(Qt::PlainText);  // an exception's text is shown as it is, never as markup
    box.setText(fromUtf8(text));
    box.setIcon(icon == forms::MessageBoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtPort::executeFileDialog(forms::TFileDialog& dialog) {
    QFileDialog chooser(dialogParent());
    // Qt's own dialog: the same on every desktop, and it also runs on the offscreen platform.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Any name is accepted: the open dialog takes a name that does not exist (the load then
    // reports it), and the save dialog replaces a file without asking.
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setAcceptMode(dialog.DialogKind == forms::TFileDialog::Kind::Save
                              ? QFileDialog::AcceptSave
                              : QFileDialog::AcceptOpen);
    // "Description|pattern|..." as Qt's "Description (pattern)" entries.
    QStringList filters;
    const QStringList parts = fromUtf8(dialog.Filter).split(QLatin1Char('|'));
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        const QString patterns = QString(parts[at + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString& description = parts[at];
        filters << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    if (!filters.isEmpty()) {
        chooser.setNameFilters(filters);
    }
    chooser.setDefaultSuffix(fromUtf8(dialog.DefaultExt));
    if (!dialog.FileName.empty()) {
        chooser.selectFile(fromUtf8(dialog.FileName));
    }
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = forms::applyDefaultExtension(toUtf8(chooser.selectedFiles().constFirst()),
                                                   dialog.DefaultExt);
    return true;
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
        default:
            return forms::Port::systemColor(index);
    }
    return static_cast<forms::TColor>(colour.red()) |
           static_cast<forms::TColor>(colour.green()) << 8 |
           static_cast<forms::TColor>(colour.blue()) << 16;
}

}  // namespace qtport

namespace ports {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // File names on Linux are bytes; they go to the file calls as they came.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::unique_ptr<forms::Port> createPlatformPort(int argc, char** argv) {
    // QApplication keeps a reference to argc and the argv array for its whole life, and reads
    // its own options (-style, -platform, -reverse, ...) from them: it gets the program's name
    // and nothing else.
    static int toolkitArgc = 1;
    static char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    auto port = std::make_unique<qtport::QtPort>(toolkitArgc, toolkitArgv);
    qtport::useSystemTimeFormat();
    return port;
}

}  // namespace ports
