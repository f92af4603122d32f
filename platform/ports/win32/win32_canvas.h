// Drawing surfaces on GDI: an off-screen bitmap in a memory device context, the persistent
// picture of a paint box, and the fonts they use; each drawn at the window's scale factor.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/forms/port.h"

namespace win32port {

// GDI fonts made once per (name, pixel height, weight) and kept until the cache goes; creating a
// font is slow and the board asks for the same two or three again and again.
class FontCache {
  public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at the window's scale factor: its height ScaledFontHeight pixels.
    HFONT font(const forms::FontState& font, double factor = 1.0);
    HFONT font(const std::string& name, int height, bool bold);

  private:
    std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

// Solid GDI brushes made once per colour and kept until the cache goes: the controls ask for
// their background brush on every repaint.
class BrushCache {
  public:
    BrushCache() = default;
    ~BrushCache();
    BrushCache(const BrushCache&) = delete;
    BrushCache& operator=(const BrushCache&) = delete;

    HBRUSH brush(COLORREF color);

  private:
    std::map<COLORREF, HBRUSH> brushes_;
};

// The factor the port shows its window at (forms::WindowScale): device pixels per design pixel.
// Every surface the port makes draws at it, and follows it when the window moves to a screen of
// another density.
struct DisplayScale {
    double factor = 1.0;
};

// A white 32-bit bitmap selected into its own memory device context, drawn on with GDI itself, so
// shapes, lines and text follow GDI's rules exactly (right and bottom edges outside the shape, the
// end point of a line left out, the pen centred on the outline).
//
// The program draws in design pixels; the bitmap holds device pixels, the design's size times the
// scale factor, and each operation is drawn at the device's resolution: its edges at the scaled
// coordinates (forms::ScaledCoordinate), pens as wide as the factor makes them, text in the scaled
// font. Nothing is drawn at the design's size and stretched, so the picture stays as sharp as at
// 96 dpi, and at a factor of 1 it is the design pixel for pixel.
class GdiSurface : public forms::CanvasDevice {
  public:
    // A surface at the design's size, whatever the window's scale.
    GdiSurface(int width, int height, FontCache& fonts);
    // A surface that draws at the scale's factor and follows it when it changes.
    GdiSurface(int width, int height, FontCache& fonts, const DisplayScale& scale);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    HDC dc() const { return dc_; }
    // The colour of a device pixel as 0x00BBGGRR; outside the surface CLR_INVALID.
    COLORREF pixel(int x, int y) const;
    // The factor the bitmap was made at, and its size in device pixels.
    double factor() const { return factor_; }
    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    // Where the scale's factor changed, makes the bitmap again at the new one, white; every
    // operation does this first.
    void followScale();

    // The design size.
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
    int textHeight(const forms::FontState& font) override;
    void draw(int x, int y, forms::CanvasDevice& bitmap) override;
    void clear() override;

  protected:
    // Runs after each operation with the area it may have changed (generous by the pen width), in
    // device pixels.
    virtual void changed(const RECT& area) { (void)area; }

  private:
    GdiSurface(int width, int height, FontCache& fonts, const DisplayScale* scale);
    void makeBitmap();
    void freeBitmap();
    // A shape's outline at the device's resolution: draws it with the pen, the brush and the
    // bounds scaled, and tells what it changed.
    void outline(const forms::TRect& bounds, const forms::PenState& pen,
                 const forms::BrushState& brush,
                 const std::function<void(HDC, const RECT&)>& drawShape);

    FontCache& fonts_;
    const DisplayScale* scale_ = nullptr;  // nullptr: always at the design's size
    int width_ = 0;
    int height_ = 0;
    double factor_ = 1.0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
};

// The persistent picture of a paint box. The program draws into it outside any paint message
// (the reveal, the renderer's copy), and what it draws goes to the screen at once; a paint
// message only copies it back.
class PaintBoxSurface : public GdiSurface {
  public:
    PaintBoxSurface(HWND window, int width, int height, FontCache& fonts, const DisplayScale& scale)
        : GdiSurface(width, height, fonts, scale), window_(window) {}
    // Copies the area (device pixels of the paint box's client area) to the screen.
    void showOnScreen(HDC target, const RECT& area) const;

  protected:
    void changed(const RECT& area) override;

  private:
    HWND window_;
};

}  // namespace win32port
