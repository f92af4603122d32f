// The in-process window system of the tests: queue, virtual time, modal boxes, recorded drawing.
#include "platform/ports/headless/headless_port.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace headlessport {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TRect;

namespace {

// Continuation bytes of UTF-8 have the form 10xxxxxx and are skipped, so the count is of code
// points: a two-byte "é" counts as 1. A combining mark still counts by itself.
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

// ---- RecordingDevice

RecordingDevice::RecordingDevice(int width, int height, bool rasterise)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // The raster gets memory only when pixels are wanted and the surface has an area. Otherwise
    // pixels_ stays empty, which the other methods take as the sign of a device that only records.
    if (rasterise && width_ > 0 && height_ > 0) {
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        raster_.attach(pixels_.data(), width_, height_, width_);
    }
    clear();
}

// Also called by the constructor, so a new surface starts out white. The total of calls starts
// again from zero here, together with the list.
void RecordingDevice::clear() {
    calls_.clear();
    totalCalls_ = 0;
    if (!pixels_.empty()) {
        std::fill(pixels_.begin(), pixels_.end(), forms::clWhite);
        // The fill wrote the pixels without the raster, so the raster is told that the whole
        // surface now has one colour.
        raster_.setUniform(
            ports::PixelRaster::Uniform{TRect{0, 0, width_, height_}, forms::clWhite});
    }
}

void RecordingDevice::record(DrawCall call) {
    ++totalCalls_;
    calls_.push_back(std::move(call));
}

// A point off the surface, or a device without pixels, gives 0xFFFFFFFF. Drawn colours are masked
// to 24 bits, so this value cannot be mistaken for one of them.
TColor RecordingDevice::pixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0xFFFFFFFFu;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

// Two thirds of the height, rounded up by the added 2: height 12 gives 26 / 3 = 8, and height 13
// gives 28 / 3 = 9.
int RecordingDevice::characterAdvance(const forms::FontState& font) {
    return (font.height * 2 + 2) / 3;
}

int RecordingDevice::lineHeight(const forms::FontState& font) {
    return font.height * 7 / 6;
}

void RecordingDevice::rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    record(DrawCall{DrawCall::Op::Rectangle, bounds, 0, 0, {}, pen, brush, {}});
    raster_.rectangle(bounds, pen, brush);
}

void RecordingDevice::ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    record(DrawCall{DrawCall::Op::Ellipse, bounds, 0, 0, {}, pen, brush, {}});
    raster_.ellipse(bounds, pen, brush);
}

void RecordingDevice::roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                                const PenState& pen, const BrushState& brush) {
    record(
        DrawCall{DrawCall::Op::RoundRect, bounds, cornerWidth, cornerHeight, {}, pen, brush, {}});
    raster_.roundRect(bounds, cornerWidth, cornerHeight, pen, brush);
}

void RecordingDevice::line(forms::TPoint from, forms::TPoint to, const PenState& pen) {
    record(DrawCall{DrawCall::Op::Line, TRect{from.X, from.Y, to.X, to.Y}, 0, 0, {}, pen, {}, {}});
    raster_.line(from, to, pen);
}

void RecordingDevice::textOut(int x, int y, const std::string& utf8Text,
                              const forms::FontState& font, const BrushState& brush) {
    const int w = textWidth(utf8Text, font);
    record(DrawCall{DrawCall::Op::Text, TRect{x, y, x + w, y}, 0, 0, utf8Text, {}, brush, font});
}

// Four characters at font height 12 are 4 * 8 = 32 wide. Bytes do not matter, so an umlaut is as
// wide as any other letter.
int RecordingDevice::textWidth(const std::string& utf8Text, const forms::FontState& font) {
    return utf8Length(utf8Text) * characterAdvance(font);
}

// The bitmap must itself be a RecordingDevice; the reference cast throws std::bad_cast for another
// kind of device.
void RecordingDevice::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto& source = dynamic_cast<RecordingDevice&>(bitmap);
    if (x <= 0 && y <= 0 && x + source.width_ >= width_ && y + source.height_ >= height_) {
        // The copy covers the whole surface: what was drawn before is gone.
        calls_ = source.calls_;
        // The copy counts as one call here, however many calls the source brings along. The calls
        // taken over keep the source's coordinates, which are also this surface's when x and y are
        // 0.
        ++totalCalls_;
    } else {
        // A partial copy leaves earlier drawing in view, so the list goes on and gets a single
        // Draw entry with the target rectangle. The source's own calls are not merged in.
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
        const int x0 = std::max(x, 0);
        const int x1 = std::min(x + source.width_, width_);
        // The copy is clipped to both surfaces. A source 10 wide drawn at x = -3 on a surface 20
        // wide gives x0 = 0 and x1 = 7: seven pixels per row, read from source column 3. With x0
        // >= x1 nothing overlaps and no row is copied.
        for (int ty = std::max(y, 0); x0 < x1 && ty < std::min(y + source.height_, height_); ++ty) {
            const auto from = source.pixels_.begin() +
                              static_cast<std::ptrdiff_t>(ty - y) * source.width_ + (x0 - x);
            std::copy(from, from + (x1 - x0),
                      pixels_.begin() + static_cast<std::ptrdiff_t>(ty) * width_ + x0);
        }
        // The pixels changed without the raster's knowledge, so what it was told about a uniform
        // area no longer holds.
        raster_.setUniform(std::nullopt);
    }
}

// ---- HeadlessPort

HeadlessPort::HeadlessPort() : previousClock_(rtl::setClock(&clock_)) {}

// Ports that exist at the same time must go in the reverse order of their creation, since each
// puts back the clock it found.
HeadlessPort::~HeadlessPort() {
    rtl::setClock(previousClock_);
}

// A second tick is dropped and the first keeps its place in the queue. Events without a timer
// target are always appended.
void HeadlessPort::enqueue(Event event) {
    if (event.timerTarget != nullptr) {
        // The window system keeps at most one tick of a timer waiting (a paint box's paints are
        // kept to one by its pending flag).
        for (const Event& waiting : queue_) {
            if (waiting.timerTarget == event.timerTarget) {
                return;
            }
        }
    }
    queue_.push_back(std::move(event));
}

void HeadlessPort::postPress(forms::TPaintBox& box, forms::TMouseButton button, int x, int y,
                             forms::TShiftState shift) {
    // The lambda holds the box by reference, so the box must live until the event is dispatched or
    // dropped. The form is looked up at dispatch, not when the press is posted.
    enqueue(Event{true, nullptr, [this, &box, button, x, y, shift] {
                      if (form_ != nullptr) {
                          form_->MouseButtonDown();
                      }
                      box.MouseDown(button, shift, x, y);
                  }});
}

void HeadlessPort::postMousePress(forms::TWinControl& control) {
    enqueue(Event{true, nullptr, [this, &control] {
                      if (form_ != nullptr) {
                          form_->MouseButtonDown();
                      }
                      // Buttons and the memo take the focus from a click, tab stops or not.
                      if (dynamic_cast<forms::TButton*>(&control) != nullptr ||
                          dynamic_cast<forms::TMemo*>(&control) != nullptr) {
                          // The focus moves before the click, so a click handler already finds the
                          // button focused.
                          focus_ = &control;
                      }
                      if (auto* button = dynamic_cast<forms::TButton*>(&control)) {
                          button->Click();
                      }
                  }});
}

void HeadlessPort::postKey(forms::TShortCut key) {
    // Every key goes to the form (its shortcuts and the board cursor) before the focused control.
    enqueue(Event{true, nullptr, [this, key] {
                      const std::uint16_t code = forms::ShortCutKey(key);
                      const forms::TShiftState shift = forms::ShortCutShiftState(key);
                      // KeyDown returns true for a key the form has used up, and then the focused
                      // control gets nothing. The focus is the one at dispatch, so earlier events
                      // in the queue may have moved it.
                      if (form_ != nullptr && !form_->KeyDown(code, shift, focus_)) {
                          keyForFocusedControl(code, shift);
                      }
                  }});
}

void HeadlessPort::keyForFocusedControl(std::uint16_t key, forms::TShiftState shift) {
    // The form's own key handling may just have destroyed the window, so it is checked again.
    if (form_ == nullptr) {
        return;
    }
    // Shift only chooses the direction. Tab with Ctrl or Alt does not move the focus, and without
    // a next tab stop the focus stays where it is.
    if (key == forms::vkTab && (shift & (forms::ssCtrl | forms::ssAlt)) == 0) {
        if (forms::TWinControl* next = form_->NextTabStop(focus_, (shift & forms::ssShift) != 0)) {
            focus_ = next;
        }
        return;
    }
    // Space counts only without Shift, Ctrl or Alt. With no focus the cast gives null and nothing
    // is clicked.
    if (key == forms::vkSpace && shift == 0) {
        if (auto* button = dynamic_cast<forms::TButton*>(focus_)) {
            button->Click();
        }
    }
}

void HeadlessPort::focusControl(forms::TControl* control) {
    focus_ = control;
}

void HeadlessPort::gridChanged(forms::TPaintBox&, const forms::TGridChanges& changes) {
    gridReports_.push_back(changes);
}

void HeadlessPort::postClick(forms::TButton& button) {
    // Unlike postMousePress, this neither tells the form of a mouse press nor moves the focus; it
    // only clicks.
    enqueue(Event{true, nullptr, [&button] { button.Click(); }});
}

void HeadlessPort::postMenu(forms::TMenuItem& item) {
    enqueue(Event{true, nullptr, [&item] { item.Click(); }});
}

void HeadlessPort::postPaint(forms::TPaintBox& box) {
    // The window system asks for the paint box to be painted: the same pending paint as the
    // program's own invalidation, so the two come out as one paint.
    box.Invalidate();
}

void HeadlessPort::postClose() {
    // A close counts as input, so one that is dispatched under a modal box is dropped, not put
    // off.
    enqueue(Event{true, nullptr, [this] {
                      if (form_ != nullptr) {
                          form_->Close();
                      }
                  }});
}

void HeadlessPort::postAfter(std::uint32_t delayMs, std::function<void()> post) {
    // Without a delay the function runs at once, inside this call. Otherwise it runs from
    // queueDue, outside the queue, and whatever it posts is queued then.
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
    // With due = 5 and now = 0xFFFFFFFB, shortly before the wrap, the difference is -10 as a
    // signed number: not reached yet. This holds for distances below 2^31 ms, about 24 days.
    return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

std::uint32_t HeadlessPort::untilNextDue(std::uint32_t limit) const {
    const std::uint32_t now = clock_.ticks();
    std::uint32_t step = limit;
    auto consider = [&step, now](std::uint32_t due) {
        // Entries already due are passed over, as due - now would wrap to a huge number. The
        // result is therefore above zero whenever limit is, which lets the loop in advance end.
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
            enqueue(Event{false, target, [target] { target->Timer(); }});
            // The next tick counts from now, not from the missed due time: with interval 100, due
            // 1100 and now 1350, one tick is queued and the next is due at 1450. An interval of 0
            // is taken as 1, so the new due time lies ahead.
            due = now + std::max(target->Interval(), 1u);
        }
    }
    // Due posts are taken out first and run after the loop, because a post may call postAfter and
    // so change delayed_ during the walk. Posts due in the same step run in the order they were
    // added, after the ticks are queued.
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
    // Nothing is dispatched between the steps. With a 100 ms timer just started, advance(250)
    // takes steps of 100, 100 and 50, but the second tick finds the first still waiting, so one
    // event is left.
    while (left > 0) {
        const std::uint32_t step = untilNextDue(left);
        clock_.advance(step);
        left -= step;
        queueDue();
    }
}

void HeadlessPort::dispatchOne() {
    // The queue must not be empty. The event is moved out before it runs, since its handler may
    // post more events, dispatch others or clear the queue by destroying the window.
    Event event = std::move(queue_.front());
    queue_.pop_front();
    if (event.isInput && modalDepth_ > 0) {
        ++droppedInput_;  // a window under a modal box takes no input
        return;
    }
    event.dispatch();
}

void HeadlessPort::createWindow(forms::TForm& form) {
    // The first form keeps the window until it is destroyed; further forms are ignored here.
    if (form_ == nullptr) {
        form_ = &form;
    }
}

void HeadlessPort::showWindow(forms::TForm& form) {
    visible_ = true;
    focus_ = form.FocusOnShow(focus_);
}

void HeadlessPort::runMessageLoop() {
    // An earlier quit request is forgotten when the loop starts. A quit during the loop takes
    // effect after the current event, and the rest of the queue stays.
    quitRequested_ = false;
    while (!quitRequested_) {
        if (queue_.empty()) {
            // After a true result the queue is looked at again, so an onIdle that posts nothing
            // and keeps returning true is called over and over.
            if (!onIdle || !onIdle()) {
                break;
            }
            continue;
        }
        dispatchOne();
    }
}

void HeadlessPort::processMessages() {
    // Events posted by the handlers are dispatched in the same call, and a quit request does not
    // stop it.
    while (!queue_.empty()) {
        dispatchOne();
    }
}

void HeadlessPort::waitForEvents(std::uint32_t timeoutMs) {
    // Sleeping until the next event is moving the clock to it: stop as soon as something was
    // queued, or at the deadline.
    std::uint32_t waited = 0;
    // With an event already waiting the clock does not move. With a timeout of 500 and a tick due
    // in 120, the clock moves by 120 and the wait ends. A delayed function that queues nothing
    // does not end it.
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
        focus_ = nullptr;
        // Waiting events, delayed functions and timer entries may point to the form's controls, so
        // they go with the window. Deleting the screens ends every reference handed out by screen.
        // The message boxes and grid reports stay for the test to read.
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
    // An enabled timer starts over: its waiting tick is already gone, and the next comes a full
    // interval from now.
    if (timer.Enabled()) {
        timerDue_[&timer] = clock_.tickCount() + std::max(timer.Interval(), 1u);
    } else {
        timerDue_.erase(&timer);
    }
}

void HeadlessPort::boundsChanged(forms::TControl&) {}

bool HeadlessPort::onWindow(const forms::TPaintBox& paintBox) const {
    const forms::TControl* top = &paintBox;
    // The climb ends at the control without a parent. A paint box not yet placed on a form ends at
    // itself and so is not on the window.
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return form_ != nullptr && top == form_;
}

bool HeadlessPort::schedulePaint(forms::TPaintBox& paintBox) {
    if (!onWindow(paintBox)) {
        return false;
    }
    // A paint is not input, so it still runs under a modal box.
    enqueue(Event{false, nullptr, [&paintBox] { paintBox.DispatchPendingPaint(); }});
    return true;
}

RecordingDevice& HeadlessPort::screen(forms::TPaintBox& box) {
    auto& device = screens_[&box];
    if (!device) {
        // Size and rasterise setting are read at first use and kept until the window is destroyed,
        // so rasterise must be set before that.
        device = std::make_unique<RecordingDevice>(box.Width, box.Height, rasterise);
    }
    return *device;
}

forms::CanvasDevice* HeadlessPort::controlDevice(forms::TPaintBox& paintBox) {
    return onWindow(paintBox) ? &screen(paintBox) : nullptr;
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
    // The depth goes up before the callback and down only after the pass, so input that was
    // waiting or that the callback posts is dropped and counted. It is a counter because boxes can
    // be nested.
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
    // No value means Cancel, as does a missing onFileDialog, and FileName stays as it was. An
    // empty string is still an answer.
    if (!typed) {
        return false;
    }
    // The name is set after the modal pass, so repaints and ticks run during the pass still see
    // the old FileName.
    dialog.FileName = forms::applyDefaultExtension(*typed, dialog.DefaultExt);
    return true;
}

}  // namespace headlessport
