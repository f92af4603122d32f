// The in-process window system of the tests: a virtual clock, a queue of events the test fills,
// modal boxes and dialogs answered by the test, and drawing recorded (and rasterised on request).
//
// It realises the form's decisions as a window system would: keys through TForm::KeyDown, Tab and
// the first focus where the form says, Space on a focused button, one window's timers and paints.
// It leaves out native windows (bounds and captions are not kept apart from the components),
// fonts (every character is two thirds of the font height wide), themes (the classic system
// colours), screens and accessibility (the grid's reports are only recorded).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/common/raster.h"
#include "platform/rtl/datetime.h"

namespace headlessport {

// The port's clock: it moves only when the test (or a wait) moves it.
using VirtualClock = rtl::ManualClock;

// One canvas operation as it was made.
struct DrawCall {
    enum class Op { Rectangle, RoundRect, Ellipse, Line, Text, Draw };
    Op op = Op::Rectangle;
    forms::TRect
        rect;  // shapes; for a line (from.X, from.Y, to.X, to.Y); for text (x, y, x + w, y)
    int cornerWidth = 0;
    int cornerHeight = 0;
    std::string text;
    forms::PenState pen;
    forms::BrushState brush;
    forms::FontState font;
};

// A drawing surface that records every call and, when asked to, rasterises shapes and lines with
// the classic Windows rules (text is recorded only).
class RecordingDevice : public forms::CanvasDevice {
  public:
    RecordingDevice(int width, int height, bool rasterise);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                   const forms::BrushState& brush) override;
    void roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                   const forms::PenState& pen, const forms::BrushState& brush) override;
    void ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                 const forms::BrushState& brush) override;
    void line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen) override;
    void textOut(int x, int y, const std::string& utf8Text, const forms::FontState& font,
                 const forms::BrushState& brush) override;
    int textWidth(const std::string& utf8Text, const forms::FontState& font) override;
    int textHeight(const forms::FontState& font) override { return lineHeight(font); }
    void draw(int x, int y, forms::CanvasDevice& bitmap) override;
    void clear() override;

    // What the surface shows now: a full-size copy replaces everything drawn before it.
    const std::vector<DrawCall>& calls() const { return calls_; }
    // Every call ever made on this surface, the copies included.
    std::size_t totalCalls() const { return totalCalls_; }
    bool rasterised() const { return !pixels_.empty() || width_ * height_ == 0; }
    // The colour (0x00BBGGRR) of a pixel; only on a rasterising device.
    forms::TColor pixel(int x, int y) const;

    // The width the headless port gives a text: a fixed advance per character, derived from the
    // font height, so tests can compute placements exactly.
    static int characterAdvance(const forms::FontState& font);
    // The height the headless port gives a line of text: 7/6 of the font height, rounded down
    // (14 pixels at 12), about the ascent and descent of the faces the other ports use.
    static int lineHeight(const forms::FontState& font);

  private:
    void record(DrawCall call);

    int width_;
    int height_;
    std::vector<forms::TColor> pixels_;
    // Draws into pixels_; a pixel holds the colour value itself.
    ports::PixelRaster raster_{
        [](forms::TColor color) -> std::uint32_t { return color & 0xFFFFFF; }};
    std::vector<DrawCall> calls_;
    std::size_t totalCalls_ = 0;
};

// A message box as the program showed it.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    forms::MessageBoxIcon icon = forms::MessageBoxIcon::None;
};

// The port. Creating it puts its virtual clock in place of the real one; destroying it restores
// the real clock.
class HeadlessPort : public forms::Port {
  public:
    HeadlessPort();
    ~HeadlessPort() override;
    HeadlessPort(const HeadlessPort&) = delete;
    HeadlessPort& operator=(const HeadlessPort&) = delete;

    VirtualClock& clock() { return clock_; }

    // Rasterise the paint boxes and bitmaps created from now on (off by default: recording alone
    // is enough for most tests and much faster).
    bool rasterise = false;

    // ---- Events the test puts in the queue; they are dispatched by processMessages.
    // A mouse press on the paint box: the form hears of it first, as of every press.
    void postPress(forms::TPaintBox& box, forms::TMouseButton button, int x, int y,
                   forms::TShiftState shift = 0);
    // A mouse press on another control: the form hears of it, a control that takes the focus
    // from a click (a button, the memo) takes it, and a button is clicked.
    void postMousePress(forms::TWinControl& control);
    // A key (and its Shift, Ctrl and Alt) pressed while the focused control has the focus. What
    // the form leaves goes on as a window system takes it: Tab moves to the next control of the
    // tab order (Shift+Tab the previous), Space presses a focused button.
    void postKey(forms::TShortCut key);
    void postClick(forms::TButton& button);
    void postMenu(forms::TMenuItem& item);
    // An exposure: the window system asks for the paint box to be painted.
    void postPaint(forms::TPaintBox& box);
    void postClose();
    // Posts an event (one of the post* calls above) once the clock has advanced by delayMs.
    void postAfter(std::uint32_t delayMs, std::function<void()> post);
    // Moves the clock forward; timer ticks and delayed posts that fall due are queued.
    void advance(std::uint32_t milliseconds);
    std::size_t pendingEvents() const { return queue_.size(); }

    // ---- The test's answers to modal boxes and dialogs. Both run while the box is open: they
    // may post events and advance the clock; afterwards the box lets waiting repaints and ticks
    // through and drops waiting input, as a modal box does.
    std::function<void(const MessageBoxRecord&)> onMessageBox;
    // Returns the name the user typed, or nothing for Cancel.
    std::function<std::optional<std::string>(forms::TFileDialog&)> onFileDialog;
    // Called by runMessageLoop whenever the queue is empty; returning false ends the loop.
    std::function<bool()> onIdle;

    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    std::size_t droppedInput() const { return droppedInput_; }
    bool quitRequested() const { return quitRequested_; }
    bool visible() const { return visible_; }
    int modalDepth() const { return modalDepth_; }
    // Every report of a grid's changes for a screen reader, in order.
    const std::vector<forms::TGridChanges>& gridReports() const { return gridReports_; }
    // The face of a paint box (created on first use); the port draws on it once the paint box is
    // on the window.
    RecordingDevice& screen(forms::TPaintBox& box);

    // ---- forms::Port
    void createWindow(forms::TForm& form) override;
    void showWindow(forms::TForm& form) override;
    void runMessageLoop() override;
    void processMessages() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    void quit() override;
    void destroyWindow(forms::TForm& form) override;
    void captionChanged(forms::TControl& control) override;
    void timerChanged(forms::TTimer& timer) override;
    void boundsChanged(forms::TControl& control) override;
    bool schedulePaint(forms::TPaintBox& paintBox) override;
    forms::CanvasDevice* controlDevice(forms::TPaintBox& paintBox) override;
    std::unique_ptr<forms::CanvasDevice> createBitmapDevice(int width, int height) override;
    void messageBox(const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon) override;
    bool executeFileDialog(forms::TFileDialog& dialog) override;
    void focusControl(forms::TControl* control) override;
    forms::TControl* focusedControl() const override { return focus_; }
    void gridChanged(forms::TPaintBox& paintBox, const forms::TGridChanges& changes) override;

  private:
    struct Event {
        bool isInput = false;
        forms::TTimer* timerTarget = nullptr;  // set for ticks, which are coalesced
        std::function<void()> dispatch;
    };
    struct Delayed {
        std::uint32_t due;
        std::function<void()> post;
    };

    // Whether the paint box is on the form whose window was made: only such a paint box has a
    // face to draw on and paints to run.
    bool onWindow(const forms::TPaintBox& paintBox) const;
    void enqueue(Event event);
    void dispatchOne();
    // Lets waiting repaints and ticks through and drops waiting input, as a modal box does.
    void runModalPass();
    // Milliseconds until the next timer tick or delayed post, at most limit.
    std::uint32_t untilNextDue(std::uint32_t limit) const;
    // Queues the ticks and delayed posts whose time has come.
    void queueDue();
    // What the window system does with a key the form left.
    void keyForFocusedControl(std::uint16_t key, forms::TShiftState shift);

    VirtualClock clock_{46000.5, 1000};  // some afternoon in 2025
    rtl::Clock* previousClock_;
    std::deque<Event> queue_;
    std::vector<Delayed> delayed_;
    std::map<forms::TTimer*, std::uint32_t>
        timerDue_;  // tick count of each running timer's next tick
    std::map<forms::TPaintBox*, std::unique_ptr<RecordingDevice>> screens_;
    std::vector<MessageBoxRecord> messageBoxes_;
    forms::TForm* form_ = nullptr;
    forms::TControl* focus_ = nullptr;
    std::vector<forms::TGridChanges> gridReports_;
    std::size_t droppedInput_ = 0;
    bool quitRequested_ = false;
    bool visible_ = false;
    int modalDepth_ = 0;
};

}  // namespace headlessport
