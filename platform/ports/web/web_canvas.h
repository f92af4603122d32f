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

// A surface of width x height design pixels held at `scale` device pixels for each design pixel
// (forms::ScaledCoordinate), as the paint box shows on the screen: shapes and text are drawn at
// the device's resolution, so the browser shows them without stretching.
class PixelDevice final : public forms::CanvasDevice {
  public:
    PixelDevice(int width, int height, double scale = 1.0);

    // The pixels, row after row (deviceWidth() per row), and whether they changed since the last
    // markShown().
    const std::uint32_t* pixels() const { return pixels_.get(); }
    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    double scale() const { return scale_; }
    bool changed() const { return changed_; }
    void markShown() { changed_ = false; }
    // The colour of the device pixel where design pixel (x, y) starts.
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
    double scale_;
    int deviceWidth_;
    int deviceHeight_;
    std::unique_ptr<std::uint32_t[]> pixels_;
    ports::PixelRaster raster_{&pixelOf};
    bool changed_ = true;
};

}  // namespace webport
