// Shapes and lines drawn into 32-bit pixels by the classic Windows rules, without antialiasing;
// the software canvas that the ports without a GDI of their own draw with.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/port.h"

namespace ports {

// Where a pixel of the drawing starts on a device that has `scale` pixels for each of the
// drawing's along an axis: the first device pixel whose start is not before the drawing pixel's,
// by the rule of forms::ScaledCoordinate, which the ports' window scale follows too.
// Drawing pixel p covers the device pixels from deviceEdge(p) up to deviceEdge(p + 1), so device
// pixel d shows the drawing's pixel drawingPixelAt(d), and deviceEdge(size) is the device's size.
int deviceEdge(int drawingPixel, double scale);
// The drawing's pixel that a device position (in drawing units, device pixel d at d / scale)
// lies on.
int drawingPixelAt(double position);

class PixelRaster {
  public:
    // How a colour (0x00BBGGRR) is stored in a pixel of the surface.
    using PixelOf = std::uint32_t (*)(forms::TColor color);

    explicit PixelRaster(PixelOf pixelOf) : pixelOf_(pixelOf) {}

    // Points the raster at rows of `stride` pixels; without pixels every operation is clipped
    // away. Forgets what was known to be uniform. Operations take the drawing's coordinates on a
    // surface of width x height; a scale other than 1 draws them on a denser device, whose
    // deviceEdge(width) x deviceEdge(height) pixels the rows hold: every drawing pixel becomes
    // the block of device pixels it covers, so the picture is the drawing's, enlarged without
    // blur. Below scale 1 a span of pixels that covers no device pixel (a line one pixel wide
    // between two device pixels' edges) still takes the device pixel where it stands, so that
    // no line of the picture drops out when it is reduced.
    void attach(std::uint32_t* pixels, int width, int height, int stride, double scale = 1.0);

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
    // The device column or row where a drawing column or row starts.
    int columnEdge(int x) const { return columnEdges_.empty() ? x : columnEdges_[x]; }
    int rowEdge(int y) const { return rowEdges_.empty() ? y : rowEdges_[y]; }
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
    // deviceEdge of every drawing column and row up to the size, included; empty at scale 1.
    std::vector<int> columnEdges_;
    std::vector<int> rowEdges_;
    // Below scale 1, where some drawing pixels cover no device pixel of their own.
    bool reduced_ = false;
    std::optional<Uniform> uniform_;
};

}  // namespace ports
