// Drawing: colours, the pen, brush and font, the canvas that draws with them on a device of the
// port, and off-screen bitmaps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

}  // namespace forms
