// The one interface through which the component layer talks to a window system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace forms {

class TControl;
class TFileDialog;
struct TGridChanges;
class TForm;
class TPaintBox;
class TTimer;

// A colour: 0x00BBGGRR, or a system colour (top byte 0xFF, the system colour index below).
using TColor = std::uint32_t;

// Shapes take (left, top, right, bottom) with right and bottom just outside the shape.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

enum class TBrushStyle { bsSolid, bsClear };

// The pen, brush and font a canvas operation is made with, colours already resolved to RGB.
struct PenState {
    TColor color = 0;
    int width = 1;
    bool operator==(const PenState&) const = default;
};

struct BrushState {
    TColor color = 0xFFFFFF;
    TBrushStyle style = TBrushStyle::bsSolid;
    bool operator==(const BrushState&) const = default;
};

struct FontState {
    std::string name;
    int height = 0;  // character height in pixels (the em size, without internal leading)
    bool bold = false;
    TColor color = 0;
    bool operator==(const FontState&) const = default;
};

// A drawing surface: an off-screen bitmap or the face of a paint box. Drawing follows the
// classic Windows rules: a shape is filled with the brush (unless clear) and outlined with the
// pen, a line leaves out its end point, text is placed by its top-left corner and has a
// background only while the brush is solid.
class CanvasDevice {
  public:
    virtual ~CanvasDevice() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) = 0;
    virtual void roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                           const PenState& pen, const BrushState& brush) = 0;
    virtual void ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) = 0;
    virtual void line(TPoint from, TPoint to, const PenState& pen) = 0;
    virtual void textOut(int x, int y, const std::string& utf8Text, const FontState& font,
                         const BrushState& brush) = 0;
    virtual int textWidth(const std::string& utf8Text, const FontState& font) = 0;
    // The height of a line of text in the font: its ascent and descent.
    virtual int textHeight(const FontState& font) = 0;
    // Copies a bitmap made by the same port, opaque, with its top-left corner at (x, y).
    virtual void draw(int x, int y, CanvasDevice& bitmap) = 0;
    // Makes the surface white throughout and forgets what was drawn, as a new device of its size
    // starts; the components hand out a freed bitmap's device again this way.
    virtual void clear() = 0;
};

enum class MessageBoxIcon { None, Stop };

// A window system: the one interface between the components and a toolkit. Each port implements
// it once (headless for the tests, Qt, Win32, the browser).
//
// The components call the port; the port calls back into them from its event loop:
// TButton::Click, TPaintBox::DispatchPendingPaint and MouseDown, TTimer::Timer,
// TMenuItem::Click, TForm::KeyDown, TForm::MouseButtonDown and TForm::Close. These callbacks are
// noexcept: each runs the program's handler inside TApplication::Guard, which turns an exception
// into the error box, so a port wraps them in no guard of its own.
//
// The decisions are the components' work, the port only realises them. Alignment is computed in
// forms before createWindow and again whenever a parent's size changes; the port places each
// native window at the control's Left, Top, Width and Height, and sizes the client area of a form
// to ClientWidth x ClientHeight. Every key pressed in the window goes first to TForm::KeyDown as
// a virtual-key code and its shift state: the form runs a menu item's shortcut (its TShortCut,
// kept from the toolkit) and the board cursor's keys, and what it leaves goes to the focused
// control; a mouse press anywhere goes first to TForm::MouseButtonDown. Where Tab moves the focus
// is TForm::NextTabStop, the focus of a window shown TForm::FocusOnShow, and which label names
// which control TForm::NamingLabels. A file dialog's filter is read with parseFileFilter; text is
// UTF-8, converted at the port's edge.
class Port {
  public:
    virtual ~Port() = default;

    // Creates the native window of the form and of every component, not yet visible, each at its
    // control's bounds.
    virtual void createWindow(TForm& form) = 0;
    // Makes the form visible, centred on the screen the first time.
    virtual void showWindow(TForm& form) = 0;
    // Dispatches events until quit() was called and the handler in progress has returned.
    virtual void runMessageLoop() = 0;
    // Dispatches every waiting event (paints, presses, keys, ticks), then returns.
    virtual void processMessages() = 0;
    // Sleeps until an event is waiting or timeoutMs have passed, whichever is first, so that a
    // polling loop around processMessages does not spin a processor core. A toolkit that cannot
    // wait without dispatching may handle the event that ended the wait.
    virtual void waitForEvents(std::uint32_t timeoutMs) = 0;
    // Ends the message loop once the handler in progress has returned.
    virtual void quit() = 0;
    // Destroys the native window of the form and its components.
    virtual void destroyWindow(TForm& form) = 0;

    // A control's caption changed.
    virtual void captionChanged(TControl& control) = 0;
    // A control's bounds changed after its native window was made (a realignment): the port
    // moves and sizes the native window to match. Controls without a native window are ignored.
    virtual void boundsChanged(TControl& control) = 0;
    // A timer was switched on or off, or its interval changed.
    virtual void timerChanged(TTimer& timer) = 0;
    // The paint box has a paint pending (TPaintBox::Invalidate keeps the flag and asks once,
    // however often it is invalidated): the port arranges for paintBox.DispatchPendingPaint() to
    // run from its event loop, never inside a native paint event, where the handler could neither
    // open a box nor run the loop. Returns false when the paint box has no native window, so
    // there is nothing to paint on and nothing was arranged.
    virtual bool schedulePaint(TPaintBox& paintBox) = 0;

    // The device that draws straight onto the face of a paint box, what is drawn showing at once;
    // nullptr while the paint box has no native window (TPaintBox then draws on a device of its
    // own, so a port keeps nothing for a paint box before its window is made or after it is gone).
    virtual CanvasDevice* controlDevice(TPaintBox& paintBox) = 0;
    // A new off-screen bitmap of the given size, white throughout. A zero size gives a device that
    // keeps nothing but measures text in the port's fonts. The components keep the device of a
    // freed bitmap and give it, cleared, to the next bitmap of its size, so a port is asked only
    // when none is free.
    virtual std::unique_ptr<CanvasDevice> createBitmapDevice(int width, int height) = 0;

    // A modal box with the text, the caption, the icon and one OK button; returns once closed.
    // While it is open the window takes no input but still repaints and its timers tick.
    virtual void messageBox(const std::string& text, const std::string& caption,
                            MessageBoxIcon icon) = 0;
    // Runs the dialog modally. On OK stores the chosen path (UTF-8, the default extension added
    // to a name typed without one) in dialog.FileName and returns true; on cancel returns false.
    // The dialog's Filter is read with parseFileFilter.
    virtual bool executeFileDialog(TFileDialog& dialog) = 0;

    // The RGB value of a system colour (index as in the Windows colour table) in the platform's
    // current theme, so that a high-contrast theme is followed. The default answers with the
    // classic values of the standard Windows theme, as a port without a theme of its own does.
    virtual TColor systemColor(int index) const;

    // Gives a control the keyboard focus; nullptr gives it to the window itself. A paint box
    // takes it although the Tab key never stops on it.
    virtual void focusControl(TControl* control) = 0;
    // The control that has the keyboard focus; nullptr when none of the window's has it.
    virtual TControl* focusedControl() const = 0;
    // What a screen reader is told about a paint box's grid of cells (its TCellGrid) changed:
    // the port passes it on to the platform's accessibility interface.
    virtual void gridChanged(TPaintBox& paintBox, const TGridChanges& changes);
};

}  // namespace forms
