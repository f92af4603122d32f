// The component layer: ownership, properties, canvas state and the guarded dispatch of events.
#include "platform/forms/forms.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace forms {

namespace {

// The port of the application; without an application there is none, and what would be told to
// it goes no further (see the rule in forms.h).
Port* applicationPort() {
    return Application == nullptr ? nullptr : &Application->port();
}

// The application for what only a window system can give.
TApplication& requireApplication(const char* what) {
    if (Application == nullptr) {
        throw std::logic_error(std::string(what) + " needs an application");
    }
    return *Application;
}

// An event's handler runs inside the application's guard; without an application it does not run.
void runEvent(const std::function<void()>& handler) noexcept {
    if (Application != nullptr) {
        Application->Guard(handler);
    }
}

// The system colours of the standard Windows theme.
TColor classicSystemColor(int index) {
    switch (index) {
        case 15:  // button face
            return 0xF0F0F0;
        case 13:  // highlight: RGB 0, 120, 215
            return 0xD77800;
        case 5:   // window
        case 14:  // highlight text
            return 0xFFFFFF;
        default:  // window text and the rest of the dark system colours
            return 0x000000;
    }
}

}  // namespace

TColor Port::systemColor(int index) const {
    return classicSystemColor(index);
}

void Port::gridChanged(TPaintBox&, const TGridChanges&) {}

TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) != clSystemColor) {
        return color & 0x00FFFFFF;
    }
    const int index = static_cast<int>(color & 0xFF);
    // Outside a running application (a design being checked) the classic values serve.
    const Port* port = applicationPort();
    const TColor rgb = port != nullptr ? port->systemColor(index) : classicSystemColor(index);
    return rgb & 0x00FFFFFF;
}

TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
    if (key > 0xFF) {
        return 0;
    }
    auto shortCut = static_cast<TShortCut>(key);
    if (shift & ssShift) {
        shortCut |= scShift;
    }
    if (shift & ssCtrl) {
        shortCut |= scCtrl;
    }
    if (shift & ssAlt) {
        shortCut |= scAlt;
    }
    return shortCut;
}

std::uint16_t ShortCutKey(TShortCut shortCut) {
    return shortCut & 0xFF;
}

TShiftState ShortCutShiftState(TShortCut shortCut) {
    return ((shortCut & scShift) ? ssShift : 0u) | ((shortCut & scCtrl) ? ssCtrl : 0u) |
           ((shortCut & scAlt) ? ssAlt : 0u);
}

// ---- TComponent

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    // Owned components go in reverse order of creation, children before their parents' owners.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_ != nullptr) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* component : components_) {
        if (component->Name == name) {
            return component;
        }
    }
    return nullptr;
}

// ---- TFont, TBrush

void TFont::SetSize(int points) {
    // Character height at 96 dots per inch, rounded as MulDiv does.
    Height = (points * 96 + 36) / 72;
}

int TFont::Size() const {
    return (Height * 72 + 48) / 96;
}

FontState TFont::state() const {
    return FontState{Name, Height, Bold, ColorToRGB(Color)};
}

void TBrush::SetColor(TColor color) {
    color_ = color;
    if (Style == TBrushStyle::bsClear) {
        Style = TBrushStyle::bsSolid;
    }
}

// ---- TCanvas, TBitmap

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    device_().rectangle(TRect{left, top, right, bottom}, Pen.state(), Brush.state());
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                        int cornerHeight) {
    device_().roundRect(TRect{left, top, right, bottom}, cornerWidth, cornerHeight, Pen.state(),
                        Brush.state());
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    device_().ellipse(TRect{left, top, right, bottom}, Pen.state(), Brush.state());
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    device_().line(penPos_, TPoint{x, y}, Pen.state());
    penPos_ = TPoint{x, y};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    device_().textOut(x, y, text, Font.state(), Brush.state());
}

int TCanvas::TextWidth(const std::string& text) {
    return device_().textWidth(text, Font.state());
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    device_().draw(x, y, bitmap.device());
}

TBitmap::~TBitmap() {
    releaseDevice();
}

void TBitmap::releaseDevice() {
    if (device_ && Application != nullptr && Application->serialNumber() == deviceApplication_) {
        Application->keepBitmapDevice(std::move(device_));
    }
    device_.reset();
}

void TBitmap::SetSize(int width, int height) {
    releaseDevice();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

CanvasDevice& TBitmap::device() {
    TApplication& application = requireApplication("Drawing on a bitmap");
    if (device_ && deviceApplication_ != application.serialNumber()) {
        device_.reset();  // made by a port that is gone
    }
    if (!device_) {
        device_ = application.takeBitmapDevice(width_, height_);
        deviceApplication_ = application.serialNumber();
    }
    return *device_;
}

// ---- TControl and the controls

TControl::TControl(TComponent* owner) : TComponent(owner) {}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ != nullptr) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == Left && top == Top && width == Width && height == Height) {
        return;
    }
    const bool resized = width != Width || height != Height;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (Port* port = applicationPort()) {
        port->boundsChanged(*this);
    }
    if (resized) {
        if (auto* container = dynamic_cast<TWinControl*>(this)) {
            container->AlignControls();
        }
    }
    // An aligned control sized from outside: its parent puts it back in line, as the library
    // does (the new width of a left-aligned control moves what stands right of it).
    if (Align != TAlign::alNone && parent_ != nullptr && !parent_->aligning_) {
        parent_->AlignControls();
    }
}

void ForEachControl(const TWinControl& parent, const std::function<void(TControl&)>& visit) {
    for (TControl* control : parent.Controls()) {
        visit(*control);
        if (const auto* child = dynamic_cast<const TWinControl*>(control)) {
            ForEachControl(*child, visit);
        }
    }
}

void TWinControl::AlignControls() {
    if (aligning_) {
        return;
    }
    aligning_ = true;
    const TRect client = ClientRect();
    TRect rest = client;
    std::vector<TControl*> leftAligned;
    for (TControl* control : controls_) {
        if (control->Visible && control->Align == TAlign::alLeft) {
            leftAligned.push_back(control);
        }
    }
    std::stable_sort(leftAligned.begin(), leftAligned.end(),
                     [](const TControl* a, const TControl* b) { return a->Left < b->Left; });
    for (TControl* control : leftAligned) {
        // A left-aligned control keeps its width even where the parent is narrower.
        const int width = control->Width;
        control->SetBounds(rest.Left, rest.Top, width, std::max(rest.Bottom - rest.Top, 0));
        rest.Left += std::max(width, 0);
    }
    for (TControl* control : controls_) {
        if (control->Visible && control->Align == TAlign::alClient) {
            control->SetBounds(rest.Left, rest.Top, std::max(rest.Right - rest.Left, 0),
                               std::max(rest.Bottom - rest.Top, 0));
        }
    }
    aligning_ = false;
}

const TFont& TControl::EffectiveFont() const {
    const TControl* control = this;
    while (control->ParentFont && control->parent_ != nullptr) {
        control = control->parent_;
    }
    return control->Font;
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    CaptionChanged();
}

void TControl::CaptionChanged() {
    if (Port* port = applicationPort()) {
        port->captionChanged(*this);
    }
}

void TLabel::CaptionChanged() {
    TControl::CaptionChanged();
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!AutoSize || Application == nullptr) {
        return;
    }
    CanvasDevice& device = Application->measuringDevice();
    const FontState font = EffectiveFont().state();
    const std::string& text = Caption().empty() ? std::string(" ") : Caption();
    SetBounds(Left, Top, device.textWidth(text, font), device.textHeight(font));
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
}

void TButton::Click() noexcept {
    if (OnClick) {
        runEvent([this] { OnClick(this); });
    }
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Color = clWhite;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Color = clWhite;
}

TPaintBox::TPaintBox(TComponent* owner)
    : TControl(owner), canvas_([this]() -> CanvasDevice& { return device(); }) {}

CanvasDevice& TPaintBox::device() {
    TApplication& application = requireApplication("Drawing on a paint box");
    if (CanvasDevice* face = application.port().controlDevice(*this)) {
        return *face;
    }
    if (!windowlessDevice_ || windowlessApplication_ != application.serialNumber()) {
        windowlessDevice_ = application.port().createBitmapDevice(0, 0);
        windowlessApplication_ = application.serialNumber();
    }
    return *windowlessDevice_;
}

void TPaintBox::Invalidate() {
    Port* port = applicationPort();
    if (!paintPending_ && port != nullptr) {
        paintPending_ = port->schedulePaint(*this);
    }
}

void TPaintBox::DispatchPendingPaint() noexcept {
    if (!paintPending_) {
        return;
    }
    // Cleared first: a paint handler that invalidates again asks for one more paint.
    paintPending_ = false;
    Paint();
}

void TPaintBox::Paint() noexcept {
    if (OnPaint) {
        runEvent([this] { OnPaint(this); });
    }
}

void TPaintBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) noexcept {
    if (OnMouseDown) {
        runEvent([&, this] { OnMouseDown(this, button, shift, x, y); });
    }
}

// ---- TTimer, TMenuItem, dialogs

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (Port* port = applicationPort()) {
        port->timerChanged(*this);
    }
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    if (Port* port = applicationPort()) {
        port->timerChanged(*this);
    }
}

void TTimer::Timer() noexcept {
    // A tick that was already queued when the timer went off is dropped, as the window system's
    // timer messages stop with the timer.
    if (enabled_ && OnTimer) {
        runEvent([this] { OnTimer(this); });
    }
}

void TMenuItem::Click() noexcept {
    if (OnClick) {
        runEvent([this] { OnClick(this); });
    }
}

bool TFileDialog::Execute() {
    return requireApplication("A file dialog").port().executeFileDialog(*this);
}

// ---- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

void TForm::SetClientSize(int width, int height) {
    if (width == ClientWidth && height == ClientHeight) {
        return;
    }
    ClientWidth = width;
    ClientHeight = height;
    AlignControls();
}

void TForm::Realign() {
    // Top down, whether or not a size changed: the bounds the design gave need not agree with
    // the alignment.
    AlignControls();
    ForEachControl(*this, [](TControl& control) {
        if (auto* container = dynamic_cast<TWinControl*>(&control)) {
            container->AlignControls();
        }
    });
}

bool TForm::IsShortCut(TShortCut shortCut) noexcept {
    if (Menu == nullptr) {
        return false;
    }
    // Invisible items keep their shortcuts: the new-game item is hidden but Enter still acts.
    for (TMenuItem* item : Menu->Items) {
        if (item->ShortCut != 0 && item->ShortCut == shortCut) {
            item->Click();
            return true;
        }
    }
    return false;
}

void TForm::Close() noexcept {
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    }
}

namespace {

// Every windowed control below parent in tab order: the children of each parent by their
// TabOrder, each followed by its own children.
void collectTabOrder(const TWinControl& parent, std::vector<TWinControl*>& out) {
    std::vector<TWinControl*> children;
    for (TControl* control : parent.Controls()) {
        if (auto* child = dynamic_cast<TWinControl*>(control)) {
            children.push_back(child);
        }
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (TWinControl* child : children) {
        out.push_back(child);
        collectTabOrder(*child, out);
    }
}

bool isTabStop(const TWinControl& control) {
    return control.TabStop && control.Visible;
}

}  // namespace

std::vector<TWinControl*> TForm::TabOrderList() const {
    std::vector<TWinControl*> order;
    collectTabOrder(*this, order);
    std::erase_if(order, [](const TWinControl* control) { return !isTabStop(*control); });
    return order;
}

std::vector<TLabel*> TForm::NamingLabels() const {
    std::vector<TLabel*> labels;
    ForEachControl(*this, [&labels](TControl& control) {
        auto* label = dynamic_cast<TLabel*>(&control);
        if (label != nullptr && label->FocusControl != nullptr) {
            labels.push_back(label);
        }
    });
    return labels;
}

TWinControl* TForm::NextTabStop(const TControl* from, bool backwards) const {
    std::vector<TWinControl*> order;
    collectTabOrder(*this, order);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    const auto at = std::find(order.begin(), order.end(), from);
    // From outside the tab order the search starts just before the first control (backwards:
    // just after the last).
    const std::ptrdiff_t start = at != order.end() ? at - order.begin() : backwards ? count : -1;
    const std::ptrdiff_t step = backwards ? -1 : 1;
    for (std::ptrdiff_t moved = 1; moved <= count; ++moved) {
        TWinControl* candidate =
            order[static_cast<std::size_t>(((start + step * moved) % count + count) % count)];
        if (isTabStop(*candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

TControl* TForm::FocusOnShow(TControl* focused) const {
    for (const TControl* control = focused; control != nullptr; control = control->Parent()) {
        if (control == this) {
            return focused;
        }
    }
    return NextTabStop(nullptr, false);
}

}  // namespace forms
