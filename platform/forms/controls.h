// The controls a window is made of (panels, labels, buttons, the memo, the list box, the paint
// box), its timers and its menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/cell_grid.h"
#include "platform/forms/classes.h"
#include "platform/forms/port.h"

namespace forms {

enum class TAlign { alNone, alLeft, alClient };
enum class TBevelCut { bvNone, bvRaised };
enum class TBorderStyle { bsNone, bsSingle };
enum class TScrollStyle { ssNone, ssBoth };

class TWinControl;

// Anything with a place in the window.
class TControl : public TComponent {
  public:
    explicit TControl(TComponent* owner);

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // Moves and sizes the control. A new size realigns its own children; an aligned control
    // moved from outside its parent's alignment has the parent realign; once the window exists
    // the port places the native window.
    void SetBounds(int left, int top, int width, int height);
    // The area the children are placed in, in the control's own coordinates.
    virtual TRect ClientRect() const { return TRect{0, 0, Width, Height}; }
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TAlign Align = TAlign::alNone;
    bool Visible = true;
    TColor Color = clBtnFace;
    bool ParentFont = true;
    TFont Font;
    // The font the control is drawn with: its own, or with ParentFont its parent's.
    const TFont& EffectiveFont() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    int TabOrder = -1;
    bool TabStop = false;

  protected:
    // The caption has changed: the port shows the new one.
    virtual void CaptionChanged();

  private:
    TWinControl* parent_ = nullptr;
    std::string caption_;
};

// A control that holds other controls.
class TWinControl : public TControl {
  public:
    using TControl::TControl;
    // The child controls, in the order they were given this parent.
    const std::vector<TControl*>& Controls() const { return controls_; }

    // Places the aligned children in the client area, as the component library does: the
    // visible left-aligned controls, by their Left, each take their width off the left of what
    // remains and the whole height; a client-aligned control fills the rest. Controls without
    // alignment keep their bounds. A child whose size changes aligns its own children.
    void AlignControls();

  private:
    friend class TControl;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
};

// Visits every control below parent, each before its own children.
void ForEachControl(const TWinControl& parent, const std::function<void(TControl&)>& visit);

class TPanel : public TWinControl {
  public:
    using TWinControl::TWinControl;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
};

class TLabel : public TControl {
  public:
    using TControl::TControl;
    // Sized to its caption in its font from its fixed top-left corner: whenever the caption
    // changes, and before the window is made (the font may have changed since the caption was
    // given). An empty caption measures as one space, so the label keeps a height and a width.
    bool AutoSize = true;
    bool Transparent = false;
    // The control the label names: a screen reader reads the caption as that control's name (a
    // memo has no caption of its own). Each port binds it in its own way.
    TWinControl* FocusControl = nullptr;

    // With AutoSize, sizes the label to its caption, measured in the port's fonts; without an
    // application the label keeps its bounds.
    void AdjustSize();

  protected:
    void CaptionChanged() override;
};

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* owner);
    TNotifyEvent OnClick;
    // A click by the user (or the keyboard); runs OnClick inside the application's guard.
    void Click() noexcept;
};

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* owner);
    TStringList Lines;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    bool WordWrap = true;
    bool ReadOnly = false;
};

class TListBox : public TWinControl {
  public:
    explicit TListBox(TComponent* owner);
    TStringList Items;
    int ItemHeight = 13;
    bool Sorted = false;
};

class TPaintBox : public TControl {
  public:
    explicit TPaintBox(TComponent* owner);
    // The canvas that draws straight onto the paint box; it keeps its pen, brush and font. Until
    // the paint box has a native window (and once it is gone) nothing drawn is kept: the canvas
    // draws on a device of no size that only measures text in the port's fonts. What shows is
    // what the paints from the loop draw once the window exists.
    TCanvas& Canvas() { return canvas_; }
    TNotifyEvent OnPaint;
    TMouseEvent OnMouseDown;
    // Requests a repaint: the paint is pending until the port runs it from its event loop. A
    // paint box invalidated again before then is painted once.
    void Invalidate();
    bool PaintPending() const { return paintPending_; }
    // Called by the port from its loop: runs the pending paint, if there still is one.
    void DispatchPendingPaint() noexcept;
    // Runs OnPaint inside the application's guard.
    void Paint() noexcept;
    // A mouse button went down at (x, y) relative to the paint box.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) noexcept;

    // The grid of cells it shows: the board cursor and the screen reader's table.
    TCellGrid Grid{*this};

  private:
    CanvasDevice& device();

    TCanvas canvas_;
    bool paintPending_ = false;
    // What the canvas draws on while the port has no face for the paint box.
    std::unique_ptr<CanvasDevice> windowlessDevice_;
    std::uint64_t windowlessApplication_ = 0;  // the serial number of the application it came from
};

class TTimer : public TComponent {
  public:
    using TComponent::TComponent;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    TNotifyEvent OnTimer;
    // A tick from the window system; runs OnTimer inside the guard while the timer is on.
    void Timer() noexcept;

  private:
    bool enabled_ = true;
    unsigned interval_ = 1000;
};

class TMenuItem : public TComponent {
  public:
    using TComponent::TComponent;
    std::string Caption;
    TShortCut ShortCut = 0;
    bool Visible = true;
    TNotifyEvent OnClick;
    // Chosen in the menu or by its shortcut; runs OnClick inside the guard.
    void Click() noexcept;
};

class TMainMenu : public TComponent {
  public:
    using TComponent::TComponent;
    // The top-level items, in menu-bar order.
    std::vector<TMenuItem*> Items;
};

}  // namespace forms
