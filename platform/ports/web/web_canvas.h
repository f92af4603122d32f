// The web port's drawing surface: 32-bit pixels in the program's memory, shapes by the shared
// software raster, text from the browser's canvas text in the font the page ships.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/forms/port.h"
#include "platform/ports/common/raster.h"

namespace webport {

// Pixels are stored as the browser's ImageData keeps them (bytes R, G, B, A), so the face of a
// paint box goes to its <canvas> without conversion.
constexpr std::uint32_t pixelOf(forms::TColor color) {
    return (color & 0x00FFFFFFu) | 0xFF000000u;
}

class PixelDevice final : public forms::CanvasDevice {
  public:
    PixelDevice(int width, int height);

    // The pixels, row after row (width() per row), and whether they changed since the last
    // markShown().
    const std::uint32_t* pixels() const { return pixels_.get(); }
    bool changed() const { return changed_; }
    void markShown() { changed_ = false; }
    forms::TColor pixel(int x, int y) const;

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

  private:
    // Pixels written behind the raster's back (glyphs, copies) end what it knew to be uniform.
    void forgetUniform();

    int width_;
    int height_;
    std::unique_ptr<std::uint32_t[]> pixels_;
    ports::PixelRaster raster_{&pixelOf};
    bool changed_ = true;
};

}  // namespace webport
