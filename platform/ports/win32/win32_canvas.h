// Drawing surfaces on GDI: an off-screen bitmap in a memory device context, the persistent
// picture of a paint box, and the fonts they use.
#pragma once

#include <windows.h>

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

    HFONT font(const forms::FontState& font);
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

// A white 32-bit bitmap selected into its own memory device context, drawn on with GDI itself, so
// shapes, lines and text follow GDI's rules exactly (right and bottom edges outside the shape, the
// end point of a line left out, the pen centred on the outline).
class GdiSurface : public forms::CanvasDevice {
  public:
    GdiSurface(int width, int height, FontCache& fonts);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    HDC dc() const { return dc_; }
    // The colour of a pixel as 0x00BBGGRR; outside the surface CLR_INVALID.
    COLORREF pixel(int x, int y) const;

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
    // Runs after each operation with the area it may have changed (generous by the pen width).
    virtual void changed(const RECT& area) { (void)area; }

  private:
    FontCache& fonts_;
    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
};

// The persistent picture of a paint box. The program draws into it outside any paint message
// (the reveal, the renderer's copy), and what it draws goes to the screen at once; a paint
// message only copies it back.
class PaintBoxSurface : public GdiSurface {
  public:
    PaintBoxSurface(HWND window, int width, int height, FontCache& fonts)
        : GdiSurface(width, height, fonts), window_(window) {}
    void showOnScreen(HDC target, const RECT& area) const;

  protected:
    void changed(const RECT& area) override;

  private:
    HWND window_;
};

}  // namespace win32port
