// The components the main window is made of: plain objects holding their design properties and
// events, realised on a window system through the Port.
//
// A component reaches the window system only through the application's port. Without an
// application (none made yet, or the last one destroyed) it is a plain object: it keeps every
// property it is given and what it would tell a port (a caption, bounds, a timer, an
// invalidation) goes nowhere; its events run no handler, as no window system sends them and no
// error box could report an exception; what only a window system can give (a device to draw on,
// a file dialog's answer) throws std::logic_error; system colours take their classic values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/port.h"

namespace forms {

// Colours. System colours carry 0xFF in the top byte and the system colour index below.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clNavy = 0x800000;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clBtnFace = clSystemColor | 15;

// The RGB value of a colour; system colours get the platform's current colours through the
// application's port (on the standard Windows theme button face 240, 240, 240, window text black).
TColor ColorToRGB(TColor color);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during an event, and the double-click flag.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

// A keyboard shortcut: a Windows virtual-key code in the low byte, plus modifier bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// The virtual-key codes the ports translate; letters and digits are their ASCII codes.
constexpr std::uint16_t vkBack = 8;
constexpr std::uint16_t vkTab = 9;
constexpr std::uint16_t vkReturn = 13;
constexpr std::uint16_t vkEscape = 27;
constexpr std::uint16_t vkSpace = 32;
constexpr std::uint16_t vkPrior = 0x21;  // Page Up
constexpr std::uint16_t vkNext = 0x22;   // Page Down
constexpr std::uint16_t vkEnd = 0x23;
constexpr std::uint16_t vkHome = 0x24;
constexpr std::uint16_t vkLeft = 0x25;
constexpr std::uint16_t vkUp = 0x26;
constexpr std::uint16_t vkRight = 0x27;
constexpr std::uint16_t vkDown = 0x28;
constexpr std::uint16_t vkApps = 0x5D;  // the context-menu key
constexpr std::uint16_t vkF1 = 0x70;
constexpr std::uint16_t vkF10 = 0x79;

// The shortcut of a key pressed with the Shift, Ctrl and Alt of a shift state (the mouse
// buttons and the double-click flag play no part); 0, which names no shortcut, for a key code
// beyond one byte.
TShortCut ShortCut(std::uint16_t key, TShiftState shift);
// The key and the shift state (Shift, Ctrl and Alt) a shortcut is made of: ShortCut's inverse.
std::uint16_t ShortCutKey(TShortCut shortCut);
TShiftState ShortCutShiftState(TShortCut shortCut);

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

// A list of text lines.
class TStringList {
  public:
    int Count() const { return static_cast<int>(Strings.size()); }
    const std::string& operator[](int index) const {
        return Strings.at(static_cast<size_t>(index));
    }
    void Add(std::string line) { Strings.push_back(std::move(line)); }
    void Assign(const TStringList& source) { Strings = source.Strings; }
    void Clear() { Strings.clear(); }

    std::vector<std::string> Strings;
};

// A component owns the components created with it as owner and frees them with itself.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    // The owned components, in the order they were created.
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;

    std::string Name;

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

class TFont {
  public:
    std::string Name = "Tahoma";
    int Height = 13;  // character height in pixels
    bool Bold = false;
    TColor Color = clWindowText;

    // The size in points at the design density of 96 dots per inch (positive: character height).
    void SetSize(int points);
    int Size() const;
    FontState state() const;
};

class TPen {
  public:
    TColor Color = clBlack;
    int Width = 1;
    PenState state() const { return PenState{ColorToRGB(Color), Width}; }
};

class TBrush {
  public:
    TColor Color() const { return color_; }
    // Giving a clear brush a colour makes it solid again.
    void SetColor(TColor color);
    TBrushStyle Style = TBrushStyle::bsSolid;
    BrushState state() const { return BrushState{ColorToRGB(color_), Style}; }

  private:
    TColor color_ = clWhite;
};

class TApplication;
class TBitmap;

// Drawing operations with a pen, a brush and a font, on a device of the port.
class TCanvas {
  public:
    explicit TCanvas(std::function<CanvasDevice&()> device) : device_(std::move(device)) {}

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    void Draw(int x, int y, TBitmap& bitmap);

  private:
    std::function<CanvasDevice&()> device_;
    TPoint penPos_;
};

// An off-screen bitmap, white throughout when sized.
class TBitmap {
  public:
    TBitmap() = default;
    // Gives the device back to the application, which hands it to the next bitmap of this size.
    ~TBitmap();
    // The canvas refers to its bitmap, so a bitmap stays where it was made.
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    // A new size, white throughout; the device is taken when the bitmap is first drawn on.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    TCanvas& Canvas() { return canvas_; }
    CanvasDevice& device();

  private:
    void releaseDevice();

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<CanvasDevice> device_;
    std::uint64_t deviceApplication_ = 0;  // the serial number of the application it came from
    TCanvas canvas_{[this]() -> CanvasDevice& { return device(); }};
};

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
    bool AutoSize = true;
    bool Transparent = false;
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

// A cell of a grid; column and row each count from 1.
struct TGridCell {
    int Column = 1;
    int Row = 1;
    bool operator==(const TGridCell&) const = default;
};

// What a key of the board cursor does.
enum class TCursorAction {
    Left,
    Right,
    Up,
    Down,
    FirstColumn,
    LastColumn,
    FirstRow,
    LastRow,
    PressLeft,   // a left press on the cursor's cell
    PressRight,  // a right press on the cursor's cell
    LeaveForward,
    LeaveBackward,
};

// A key of the board cursor. The arrows bring the cursor up wherever the focus is, except in a
// control that keeps its caret keys (the memo); the other keys act only while it is shown.
struct TCursorKey {
    std::uint16_t Key;
    TShiftState Shift;  // exactly these of Shift, Ctrl and Alt
    TCursorAction Action;
    bool WithCursorOnly;
    // Taken wherever the focus is, also where it does nothing: the system would otherwise give it
    // a meaning of its own there (Windows opens the menu bar for Shift+F10, from which the next
    // Enter chooses "Beenden").
    bool TakenEverywhere = false;
};

// Every key of the board cursor, for a port that must tell at once whether a key is the
// program's (the page, which cannot ask the program while the key's event runs).
const std::vector<TCursorKey>& CursorKeys();
// The cursor key for a key and the Shift, Ctrl and Alt of a shift state; nullptr for none.
const TCursorKey* FindCursorKey(std::uint16_t key, TShiftState shift);

// Whether a control keeps the caret keys for itself (a memo, a list box): the arrows pressed in
// it move its caret, not the board cursor.
bool KeepsCaretKeys(const TControl* control);

using TCellPressEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift,
                                           int column, int row)>;

// What changed of a grid for a screen reader since the port was last told.
struct TGridChanges {
    std::vector<TGridCell> RenamedCells;
    bool HeadersChanged = false;
    bool CursorChanged = false;  // shown, hidden or moved
    // The cell a press went to since, whose new state is to be said.
    std::optional<TGridCell> Pressed;
};

class TPaintBox;

// The grid of cells a paint box shows (the board): the keyboard cursor that moves over it and
// presses its cells, and what a screen reader is told about it. A paint box with no columns or
// rows shows no grid and takes no keys.
class TCellGrid {
  public:
    explicit TCellGrid(TPaintBox& paintBox) : paintBox_(paintBox) {}
    TCellGrid(const TCellGrid&) = delete;
    TCellGrid& operator=(const TCellGrid&) = delete;

    int Columns = 0;
    int Rows = 0;
    std::string Name;  // of the table a screen reader sees
    // The texts a screen reader is told: a cell's name, and the headers of a column and a row.
    std::function<std::string(int column, int row)> OnCellName;
    std::function<std::string(int column)> OnColumnHeader;
    std::function<std::string(int row)> OnRowHeader;
    // Where a cell lies on the paint box, for a screen reader's highlight and hit test.
    std::function<TRect(int column, int row)> OnCellBounds;
    // A key of the cursor pressed its cell.
    TCellPressEvent OnCellPress;

    bool Active() const { return Columns > 0 && Rows > 0; }
    bool CursorVisible() const { return cursorVisible_; }
    TGridCell Cursor() const { return cursor_; }

    // A press (the mouse's or the cursor's) went to this cell: the cursor, shown or not, moves
    // there, and the cell's new state is to be said once the grid has been drawn again.
    void CellPressed(TGridCell cell);
    // Shows the cursor and gives the paint box the keyboard focus; `focusBefore` (nullptr for
    // none) gets the focus back when a mouse press hides the cursor.
    void ShowCursor(TControl* focusBefore);
    // Hides the cursor; with restoreFocus, and while the paint box still has the focus, the
    // control that had it before the cursor appeared gets it back.
    void HideCursor(bool restoreFocus);
    // Carries out a cursor key's action while the cursor is shown; the Tab keys only hide it,
    // the form then gives the focus on.
    void Act(TCursorAction action, TShiftState shift);

    // The texts a screen reader is told; an empty text where the program gives none and for a
    // cell, column or row outside the grid.
    std::string CellName(TGridCell cell) const noexcept;
    std::string ColumnHeader(int column) const noexcept;
    std::string RowHeader(int row) const noexcept;
    // The cell's bounds on the paint box; empty where the program gives none.
    TRect CellBounds(TGridCell cell) const noexcept;
    // The cell of a point of the paint box, if a cell's bounds hold it.
    std::optional<TGridCell> CellAt(int x, int y) const noexcept;

    // The grid has been drawn: tells the port what changed for a screen reader since last time.
    void Painted() noexcept;

  private:
    void moveCursor(TGridCell cell);

    TPaintBox& paintBox_;
    TGridCell cursor_;
    bool cursorVisible_ = false;
    TControl* focusBefore_ = nullptr;
    std::optional<TGridCell> pressed_;
    // What the port was told last.
    std::vector<std::string> toldNames_;    // row by row
    std::vector<std::string> toldHeaders_;  // columns, then rows
    TGridCell toldCursor_;
    bool toldCursorVisible_ = false;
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

class TFileDialog : public TComponent {
  public:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, Kind kind) : TComponent(owner), DialogKind(kind) {}
    const Kind DialogKind;
    std::string DefaultExt;  // without the dot
    std::string Filter;      // "Description|masks" pairs joined by "|", masks joined by ";"
    std::string FileName;    // the name last chosen, proposed again
    // Runs the dialog modally; true when the user confirmed a name (then in FileName).
    bool Execute();
};

class TOpenDialog : public TFileDialog {
  public:
    explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, Kind::Open) {}
    // How far into the chosen file the program reads. A port that copies the file before the
    // program can read it (the browser's) copies no more than this.
    std::uint64_t ReadLimit = UINT64_MAX;
};

class TSaveDialog : public TFileDialog {
  public:
    explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, Kind::Save) {}
};

// One entry of a file dialog's filter: "Zellbild (*.zbd)" with the masks {"*.zbd"}.
struct TFileFilterEntry {
    std::string Description;
    std::vector<std::string> Masks;
    bool operator==(const TFileFilterEntry&) const = default;
};

// Reads "Description|masks|Description|masks...": the masks of an entry are separated by ";"
// and stripped of blanks; an entry without a mask, and a description without its masks at the
// end, are left out.
std::vector<TFileFilterEntry> parseFileFilter(const std::string& filter);

// "name" with ".ext" added when the last path segment has no extension; ext without its dot.
std::string applyDefaultExtension(const std::string& name, const std::string& ext);

enum class TPosition { poDesigned, poScreenCenter };

// Where a window of the given outer size (its frame included) goes on a screen whose work area is
// workArea (right and bottom just outside): centred along each axis where it fits, and where it
// does not, at the work area's left or top edge, so that its title bar and top-left corner stay on
// the screen and the window can still be moved. Every port places its screen-centred windows by
// this rule.
TPoint ScreenCentredPosition(const TRect& workArea, int width, int height);

// A top-level window.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner);

    int ClientWidth = 0;
    int ClientHeight = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;  // bsSingle: fixed size
    bool BorderIconsMinimize = false;
    bool BorderIconsMaximize = false;
    TPosition Position = TPosition::poScreenCenter;
    bool Scaled = false;  // sizes and fonts stay in pixels
    TMainMenu* Menu = nullptr;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;

    // The client area: ClientWidth x ClientHeight, below the menu bar.
    TRect ClientRect() const override { return TRect{0, 0, ClientWidth, ClientHeight}; }
    // Gives the client area a new size and realigns the controls on it.
    void SetClientSize(int width, int height);
    // Aligns the children of every container on the form, as before its window is made.
    void Realign();

    // Finds the menu item with this shortcut (visible or not) and clicks it; true if one acted.
    bool IsShortCut(TShortCut shortCut) noexcept;
    // Closes the window: the message loop ends once the handler in progress has returned.
    void Close() noexcept;
    // A key went down in the window while `focused` had the keyboard focus (nullptr for none):
    // the shortcuts come first, then the keys of the board cursor. True when the key was taken,
    // so the focused control must not see it.
    bool KeyDown(std::uint16_t key, TShiftState shift, TControl* focused) noexcept;
    // A mouse button went down anywhere in the window, before the control under it sees the
    // press: the board cursor goes, and the focus is left as it was before the cursor appeared.
    void MouseButtonDown() noexcept;
    // The paint box that shows a grid of cells (the board), or nullptr.
    TPaintBox* GridPaintBox() const;
    // The tab-stop controls in tab order.
    std::vector<TWinControl*> TabOrderList() const;
};

class TApplication {
  public:
    explicit TApplication(Port& port);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    std::string Title;
    TForm* MainForm() const { return mainForm_; }

    // Creates a form from its design, then runs its OnCreate; the first is the main form.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(nullptr);
        reference = form.get();
        adoptForm(std::move(form));
    }

    // Shows the main form (OnShow), runs the message loop until it is closed, destroys the forms.
    void Run();
    // The two ends of Run, for a driver that runs the loop itself (the headless tests).
    void ShowMainForm();
    void DestroyForms();
    // Dispatches every waiting event, then returns.
    void ProcessMessages();
    // Sleeps until an event is waiting or timeoutMs have passed (see Port::waitForEvents).
    void WaitForEvents(std::uint32_t timeoutMs);
    // Ends the message loop.
    void Terminate();

    // Runs a handler; an exception becomes the error box and the loop goes on.
    void Guard(const std::function<void()>& handler) noexcept;
    // The error box: the text, "." added when its last character comes after ".", the title as
    // caption, the stop icon, OK.
    void ShowException(const std::string& message);
    // The plain message box with the title as caption.
    void ShowMessage(const std::string& text);

    Port& port() { return port_; }
    // Tells this application from any before it, however alike their addresses: a device made by
    // one application's port is never used under another's.
    std::uint64_t serialNumber() const { return serialNumber_; }

  private:
    friend class TBitmap;
    // The device of a bitmap: the one the last freed bitmap gave back when it has this size,
    // otherwise a new one from the port. Painting makes a bitmap the size of the paint box for
    // every paint, which so gets the same device each time instead of new pixels to fill.
    std::unique_ptr<CanvasDevice> takeBitmapDevice(int width, int height);
    // Keeps a freed bitmap's device, made white at once: a device whose pixels are shared with
    // the face it was drawn onto lets go of them, and the face is again their only owner.
    void keepBitmapDevice(std::unique_ptr<CanvasDevice> device) noexcept;

    void adoptForm(std::unique_ptr<TForm> form);
    Port& port_;
    const std::uint64_t serialNumber_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<CanvasDevice> freeBitmapDevice_;
};

// The error box's text: the message, followed by "." when its last character comes after ".".
std::string exceptionBoxText(const std::string& message);

// The one application object of the process (set while a TApplication exists).
extern TApplication* Application;

}  // namespace forms
