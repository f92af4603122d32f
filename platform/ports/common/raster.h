// Shapes and lines drawn into 32-bit pixels by the classic Windows rules, without antialiasing;
// the software canvas that the ports without a GDI of their own draw with.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/forms/port.h"

namespace ports {

class PixelRaster {
  public:
    // How a colour (0x00BBGGRR) is stored in a pixel of the surface.
    using PixelOf = std::uint32_t (*)(forms::TColor color);

    explicit PixelRaster(PixelOf pixelOf) : pixelOf_(pixelOf) {}

    // Points the raster at rows of `stride` pixels; without pixels every operation is clipped
    // away. Forgets what was known to be uniform.
    void attach(std::uint32_t* pixels, int width, int height, int stride);

    // Shapes take (left, top, right, bottom) with right and bottom just outside; each is filled
    // with the brush unless it is clear and outlined with the pen.
    void rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                   const forms::BrushState& brush);
    void roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                   const forms::PenState& pen, const forms::BrushState& brush);
    void ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                 const forms::BrushState& brush);
    // From the start point up to, not including, the end point.
    void line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen);
    // Pixels x0..x1 of rows y0..y1 (all included), clipped to the surface.
    void fillBlock(int x0, int y0, int x1, int y1, forms::TColor color);

    // An area known to hold one colour throughout: a solid rectangle of that colour drawn over
    // it leaves its fill out (the board's frames are white on a white bitmap, and skipping them
    // saves a third of a frame's memory traffic). The raster's own operations keep it up to
    // date and attach() forgets it. A surface that writes its pixels in another way (text, a
    // copy) must set it anew or forget it; debug builds check the pixels whenever the knowledge
    // would leave a fill out, so a surface that forgets fails its tests instead of showing a
    // stale picture.
    struct Uniform {
        forms::TRect area;  // right and bottom just outside
        forms::TColor color;
    };
    const std::optional<Uniform>& uniform() const { return uniform_; }
    void setUniform(std::optional<Uniform> uniform) { uniform_ = uniform; }

  private:
    void fillSpan(int x0, int x1, int y, forms::TColor color);
    // Whether every pixel of the area (clipped to the surface) holds the colour.
    bool holds(const forms::TRect& area, forms::TColor color) const;
    template <class Inside>
    void paintConvexShape(const forms::TRect& bounds, const Inside& inside,
                          const forms::PenState& pen, const forms::BrushState& brush);

    PixelOf pixelOf_;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::optional<Uniform> uniform_;
};

}  // namespace ports
