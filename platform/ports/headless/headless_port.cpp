// The in-process window system of the tests: queue, virtual time, modal boxes, recorded drawing.
#include "platform/ports/headless/headless_port.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace headless {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TRect;

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

int utf8Length(const std::string& text) {
    int count = 0;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// ---- VirtualClock

void VirtualClock::advance(std::uint32_t milliseconds) {
    now_ += milliseconds / kMillisecondsPerDay;
    ticks_ += milliseconds;  // wraps like the real counter
}

// ---- RecordingDevice

RecordingDevice::RecordingDevice(int width, int height, bool rasterise)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (rasterise) {
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                       forms::clWhite);
    }
}

void RecordingDevice::record(DrawCall call) {
    ++totalCalls_;
    calls_.push_back(std::move(call));
}

void RecordingDevice::plot(int x, int y, TColor color) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = color;
}

void RecordingDevice::fillSpan(int x0, int x1, int y, TColor color) {
    for (int x = x0; x < x1; ++x) {
        plot(x, y, color);
    }
}

TColor RecordingDevice::pixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0xFFFFFFFFu;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

int RecordingDevice::characterAdvance(const forms::FontState& font) {
    return (font.height * 2 + 2) / 3;
}

namespace {

// The pixels a pen of the given width covers around an edge coordinate: a wide pen is centred on
// the outline, an even width reaching one pixel further up and to the left, as GDI draws it.
int penStart(int edge, int width) {
    return edge - width / 2;
}

}  // namespace

void RecordingDevice::rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    record(DrawCall{DrawCall::Op::Rectangle, bounds, 0, 0, {}, pen, brush, {}});
    if (pixels_.empty() || bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top) {
        return;
    }
    if (brush.style == TBrushStyle::bsSolid) {
        for (int y = bounds.Top; y < bounds.Bottom; ++y) {
            fillSpan(bounds.Left, bounds.Right, y, brush.color);
        }
    }
    const int w = std::max(pen.width, 1);
    const int left = penStart(bounds.Left, w);
    const int right = penStart(bounds.Right - 1, w);
    const int top = penStart(bounds.Top, w);
    const int bottom = penStart(bounds.Bottom - 1, w);
    for (int i = 0; i < w; ++i) {
        fillSpan(left, right + w, top + i, pen.color);
        fillSpan(left, right + w, bottom + i, pen.color);
        for (int y = top; y < bottom + w; ++y) {
            plot(left + i, y, pen.color);
            plot(right + i, y, pen.color);
        }
    }
}

namespace {

// Fills a shape given by an inside test over its bounds and outlines it: a pixel inside with a
// neighbour outside is outline.
template <class Inside>
void paintShape(const TRect& bounds, const PenState& pen, const BrushState& brush,
                const Inside& inside, const std::function<void(int, int, TColor)>& plot) {
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        for (int x = bounds.Left; x < bounds.Right; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge) {
                plot(x, y, pen.color);
            } else if (brush.style == TBrushStyle::bsSolid) {
                plot(x, y, brush.color);
            }
        }
    }
}

bool insideEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        return false;
    }
    const double dx = (px - cx) / rx;
    const double dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

void RecordingDevice::ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    record(DrawCall{DrawCall::Op::Ellipse, bounds, 0, 0, {}, pen, brush, {}});
    if (pixels_.empty()) {
        return;
    }
    const double cx = (bounds.Left + bounds.Right - 1) / 2.0;
    const double cy = (bounds.Top + bounds.Bottom - 1) / 2.0;
    const double rx = (bounds.Right - bounds.Left) / 2.0;
    const double ry = (bounds.Bottom - bounds.Top) / 2.0;
    auto inside = [&](int x, int y) {
        return x >= bounds.Left && x < bounds.Right && y >= bounds.Top && y < bounds.Bottom &&
               insideEllipse(x, y, cx, cy, rx, ry);
    };
    paintShape(bounds, pen, brush, inside, [this](int x, int y, TColor c) { plot(x, y, c); });
}

void RecordingDevice::roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                                const PenState& pen, const BrushState& brush) {
    record(
        DrawCall{DrawCall::Op::RoundRect, bounds, cornerWidth, cornerHeight, {}, pen, brush, {}});
    if (pixels_.empty()) {
        return;
    }
    const double rx = std::max(cornerWidth, 0) / 2.0;
    const double ry = std::max(cornerHeight, 0) / 2.0;
    auto inside = [&](int x, int y) {
        if (x < bounds.Left || x >= bounds.Right || y < bounds.Top || y >= bounds.Bottom) {
            return false;
        }
        // Only the four corner squares are cut by the corner ellipse.
        const double cx = x < bounds.Left + rx        ? bounds.Left + rx - 0.5
                          : x > bounds.Right - 1 - rx ? bounds.Right - 1 - rx + 0.5
                                                      : x;
        const double cy = y < bounds.Top + ry          ? bounds.Top + ry - 0.5
                          : y > bounds.Bottom - 1 - ry ? bounds.Bottom - 1 - ry + 0.5
                                                       : y;
        if (cx == x || cy == y) {
            return true;
        }
        return insideEllipse(x, y, cx, cy, rx, ry);
    };
    paintShape(bounds, pen, brush, inside, [this](int x, int y, TColor c) { plot(x, y, c); });
}

void RecordingDevice::line(forms::TPoint from, forms::TPoint to, const PenState& pen) {
    record(DrawCall{DrawCall::Op::Line, TRect{from.X, from.Y, to.X, to.Y}, 0, 0, {}, pen, {}, {}});
    if (pixels_.empty()) {
        return;
    }
    // Bresenham from the start point; the end point itself is left out.
    const int w = std::max(pen.width, 1);
    int x = from.X;
    int y = from.Y;
    const int dx = std::abs(to.X - from.X);
    const int dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1;
    const int sy = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    while (x != to.X || y != to.Y) {
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < w; ++j) {
                plot(penStart(x, w) + i, penStart(y, w) + j, pen.color);
            }
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void RecordingDevice::textOut(int x, int y, const std::string& utf8Text,
                              const forms::FontState& font, const BrushState& brush) {
    const int w = textWidth(utf8Text, font);
    record(DrawCall{DrawCall::Op::Text, TRect{x, y, x + w, y}, 0, 0, utf8Text, {}, brush, font});
}

int RecordingDevice::textWidth(const std::string& utf8Text, const forms::FontState& font) {
    return utf8Length(utf8Text) * characterAdvance(font);
}

void RecordingDevice::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto& source = dynamic_cast<RecordingDevice&>(bitmap);
    if (x <= 0 && y <= 0 && x + source.width_ >= width_ && y + source.height_ >= height_) {
        // The copy covers the whole surface: what was drawn before is gone.
        calls_ = source.calls_;
        ++totalCalls_;
    } else {
        record(DrawCall{DrawCall::Op::Draw,
                        TRect{x, y, x + source.width_, y + source.height_},
                        0,
                        0,
                        {},
                        {},
                        {},
                        {}});
    }
    if (!pixels_.empty() && !source.pixels_.empty()) {
        for (int sy = 0; sy < source.height_; ++sy) {
            for (int sx = 0; sx < source.width_; ++sx) {
                plot(x + sx, y + sy, source.pixel(sx, sy));
            }
        }
    }
}

// ---- HeadlessPort

HeadlessPort::HeadlessPort() : previousClock_(rtl::setClock(&clock_)) {}

HeadlessPort::~HeadlessPort() {
    rtl::setClock(previousClock_);
}

void HeadlessPort::enqueue(Event event) {
    if (event.paintTarget != nullptr || event.timerTarget != nullptr) {
        // The window system keeps at most one repaint and one tick of a timer waiting.
        for (const Event& waiting : queue_) {
            if ((event.paintTarget != nullptr && waiting.paintTarget == event.paintTarget) ||
                (event.timerTarget != nullptr && waiting.timerTarget == event.timerTarget)) {
                return;
            }
        }
    }
    queue_.push_back(std::move(event));
}

void HeadlessPort::postPress(forms::TPaintBox& box, forms::TMouseButton button, int x, int y,
                             forms::TShiftState shift) {
    enqueue(Event{true, nullptr, nullptr,
                  [&box, button, x, y, shift] { box.MouseDown(button, shift, x, y); }});
}

void HeadlessPort::postKey(forms::TShortCut key) {
    // Every key goes to the form's shortcuts before any control sees it.
    enqueue(Event{true, nullptr, nullptr, [this, key] {
                      if (form_ != nullptr) {
                          form_->IsShortCut(key);
                      }
                  }});
}

void HeadlessPort::postClick(forms::TButton& button) {
    enqueue(Event{true, nullptr, nullptr, [&button] { button.Click(); }});
}

void HeadlessPort::postMenu(forms::TMenuItem& item) {
    enqueue(Event{true, nullptr, nullptr, [&item] { item.Click(); }});
}

void HeadlessPort::postPaint(forms::TPaintBox& box) {
    enqueue(Event{false, &box, nullptr, [&box] { box.Paint(); }});
}

void HeadlessPort::postClose() {
    enqueue(Event{true, nullptr, nullptr, [this] {
                      if (form_ != nullptr) {
                          form_->Close();
                      }
                  }});
}

void HeadlessPort::postAfter(std::uint32_t delayMs, std::function<void()> post) {
    if (delayMs == 0) {
        post();
        return;
    }
    delayed_.push_back(Delayed{clock_.tickCount() + delayMs, std::move(post)});
}

namespace {

// Whether a due tick count has been reached, seen from `now`: distances are taken in 32-bit
// arithmetic, so a wrap of the counter does no harm.
bool reachedDue(std::uint32_t due, std::uint32_t now) {
    return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

std::uint32_t HeadlessPort::untilNextDue(std::uint32_t limit) const {
    const std::uint32_t now = clock_.ticks();
    std::uint32_t step = limit;
    auto consider = [&step, now](std::uint32_t due) {
        if (!reachedDue(due, now)) {
            step = std::min(step, due - now);
        }
    };
    for (const auto& entry : timerDue_) {
        consider(entry.second);
    }
    for (const Delayed& delayed : delayed_) {
        consider(delayed.due);
    }
    return step;
}

void HeadlessPort::queueDue() {
    // Also what came due while the clock was moved directly, bypassing advance().
    const std::uint32_t now = clock_.ticks();
    for (auto& [timer, due] : timerDue_) {
        if (reachedDue(due, now)) {
            forms::TTimer* target = timer;
            enqueue(Event{false, nullptr, target, [target] { target->Timer(); }});
            due = now + std::max(target->Interval(), 1u);
        }
    }
    std::vector<std::function<void()>> posts;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (reachedDue(it->due, now)) {
            posts.push_back(std::move(it->post));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& post : posts) {
        post();
    }
}

void HeadlessPort::advance(std::uint32_t milliseconds) {
    // Step from due time to due time, so ticks and delayed posts come in the order of time.
    queueDue();
    std::uint32_t left = milliseconds;
    while (left > 0) {
        const std::uint32_t step = untilNextDue(left);
        clock_.advance(step);
        left -= step;
        queueDue();
    }
}

void HeadlessPort::dispatchOne() {
    Event event = std::move(queue_.front());
    queue_.pop_front();
    if (event.isInput && modalDepth_ > 0) {
        ++droppedInput_;  // a window under a modal box takes no input
        return;
    }
    event.dispatch();
}

void HeadlessPort::createWindow(forms::TForm& form) {
    if (form_ == nullptr) {
        form_ = &form;
    }
}

namespace {

void collectPaintBoxes(const forms::TWinControl& parent, std::vector<forms::TPaintBox*>& out) {
    for (forms::TControl* control : parent.Controls()) {
        if (auto* box = dynamic_cast<forms::TPaintBox*>(control)) {
            out.push_back(box);
        }
        if (auto* child = dynamic_cast<forms::TWinControl*>(control)) {
            collectPaintBoxes(*child, out);
        }
    }
}

}  // namespace

void HeadlessPort::showWindow(forms::TForm& form) {
    visible_ = true;
    std::vector<forms::TPaintBox*> boxes;
    collectPaintBoxes(form, boxes);
    for (forms::TPaintBox* box : boxes) {
        postPaint(*box);
    }
}

void HeadlessPort::runMessageLoop() {
    quitRequested_ = false;
    while (!quitRequested_) {
        if (queue_.empty()) {
            if (!onIdle || !onIdle()) {
                break;
            }
            continue;
        }
        dispatchOne();
    }
}

void HeadlessPort::processMessages() {
    while (!queue_.empty()) {
        dispatchOne();
    }
}

void HeadlessPort::waitForEvents(std::uint32_t timeoutMs) {
    // Sleeping until the next event is moving the clock to it: stop as soon as something was
    // queued, or at the deadline.
    std::uint32_t waited = 0;
    while (waited < timeoutMs && queue_.empty()) {
        const std::uint32_t step = untilNextDue(timeoutMs - waited);
        advance(step);
        waited += step;
    }
}

void HeadlessPort::quit() {
    quitRequested_ = true;
}

void HeadlessPort::destroyWindow(forms::TForm& form) {
    if (&form == form_) {
        visible_ = false;
        form_ = nullptr;
        queue_.clear();
        delayed_.clear();
        timerDue_.clear();
        screens_.clear();
    }
}

void HeadlessPort::captionChanged(forms::TControl&) {}

void HeadlessPort::timerChanged(forms::TTimer& timer) {
    // Switching a timer off also takes its waiting tick out of the queue.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&timer](const Event& e) { return e.timerTarget == &timer; }),
                 queue_.end());
    if (timer.Enabled()) {
        timerDue_[&timer] = clock_.tickCount() + std::max(timer.Interval(), 1u);
    } else {
        timerDue_.erase(&timer);
    }
}

void HeadlessPort::invalidate(forms::TControl& control) {
    if (auto* box = dynamic_cast<forms::TPaintBox*>(&control)) {
        postPaint(*box);
    }
}

RecordingDevice& HeadlessPort::screen(forms::TPaintBox& box) {
    auto& device = screens_[&box];
    if (!device) {
        device = std::make_unique<RecordingDevice>(box.Width, box.Height, rasterise);
    }
    return *device;
}

forms::CanvasDevice& HeadlessPort::controlDevice(forms::TPaintBox& paintBox) {
    return screen(paintBox);
}

std::unique_ptr<forms::CanvasDevice> HeadlessPort::createBitmapDevice(int width, int height) {
    return std::make_unique<RecordingDevice>(width, height, rasterise);
}

void HeadlessPort::runModalPass() {
    processMessages();
}

void HeadlessPort::messageBox(const std::string& text, const std::string& caption,
                              forms::MessageBoxIcon icon) {
    messageBoxes_.push_back(MessageBoxRecord{text, caption, icon});
    ++modalDepth_;
    if (onMessageBox) {
        const MessageBoxRecord shown = messageBoxes_.back();  // the callback may show more boxes
        onMessageBox(shown);
    }
    runModalPass();
    --modalDepth_;
}

bool HeadlessPort::executeFileDialog(forms::TFileDialog& dialog) {
    ++modalDepth_;
    std::optional<std::string> typed;
    if (onFileDialog) {
        typed = onFileDialog(dialog);
    }
    runModalPass();
    --modalDepth_;
    if (!typed) {
        return false;
    }
    dialog.FileName = forms::applyDefaultExtension(*typed, dialog.DefaultExt);
    return true;
}

}  // namespace headless
