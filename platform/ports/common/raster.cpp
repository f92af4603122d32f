// The software canvas: rectangles, rounded rectangles, ellipses and lines by GDI's rules.
#include "platform/ports/common/raster.h"

#include "platform/forms/screen.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace ports {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TPoint;
using forms::TRect;

namespace {

// The first pixel a pen of the given width covers around an edge coordinate: a wide pen is
// centred on the outline, an even width reaching one pixel further up and to the left, as GDI
// draws it.
int penStart(int edge, int width) {
    return edge - width / 2;
}

bool insideEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        return false;
    }
    const double dx = (px - cx) / rx;
    const double dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool contains(const TRect& outer, const TRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Scales are ratios such as 5/4 or 3/2, whose products land on whole numbers that a double may
// miss by a rounding error; the tolerance keeps those on the whole number.
constexpr double kEdgeTolerance = 1e-6;

// deviceEdge of 0 to size, included.
std::vector<int> deviceEdges(int size, double scale) {
    std::vector<int> edges(static_cast<std::size_t>(size) + 1);
    for (int index = 0; index <= size; ++index) {
        edges[static_cast<std::size_t>(index)] = deviceEdge(index, scale);
    }
    return edges;
}

}  // namespace

int deviceEdge(int drawingPixel, double scale) {
    return forms::ScaledCoordinate(drawingPixel, scale);
}

int drawingPixelAt(double position) {
    return static_cast<int>(std::floor(position + kEdgeTolerance));
}

void PixelRaster::attach(std::uint32_t* pixels, int width, int height, int stride, double scale) {
    const bool usable = pixels != nullptr && width > 0 && height > 0 && scale > 0 &&
                        stride >= deviceEdge(width, scale);
    pixels_ = usable ? pixels : nullptr;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    stride_ = usable ? stride : 0;
    const bool scaled = usable && scale != 1.0;
    columnEdges_ = scaled ? deviceEdges(width, scale) : std::vector<int>{};
    rowEdges_ = scaled ? deviceEdges(height, scale) : std::vector<int>{};
    reduced_ = scaled && scale < 1.0;
    uniform_.reset();
}

void PixelRaster::fillSpan(int x0, int x1, int y, TColor color) {
    if (y < 0 || y >= height_) {
        return;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 > x1) {
        return;
    }
    int left = columnEdge(x0);
    int count = columnEdge(x1 + 1) - left;
    int top = rowEdge(y);
    int bottom = rowEdge(y + 1);
    if (reduced_) {
        // A span without a device pixel of its own takes the one it stands on (the last one,
        // at the surface's right or bottom edge).
        if (count == 0) {
            left = std::min(left, columnEdge(width_) - 1);
            count = 1;
        }
        if (bottom == top) {
            top = std::min(top, rowEdge(height_) - 1);
            bottom = top + 1;
        }
    }
    const std::uint32_t pixel = pixelOf_(color);
    for (int row = top; row < bottom; ++row) {
        std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(row) * stride_ + left, count, pixel);
    }
}

bool PixelRaster::holds(const TRect& area, TColor color) const {
    const std::uint32_t pixel = pixelOf_(color);
    const int left = columnEdge(std::clamp(area.Left, 0, width_));
    const int right = columnEdge(std::clamp(area.Right, 0, width_));
    const int bottom = rowEdge(std::clamp(area.Bottom, 0, height_));
    for (int y = rowEdge(std::clamp(area.Top, 0, height_)); y < bottom; ++y) {
        const std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
        for (int x = left; x < right; ++x) {
            if (row[x] != pixel) {
                return false;
            }
        }
    }
    return true;
}

void PixelRaster::fillBlock(int x0, int y0, int x1, int y1, TColor color) {
    uniform_.reset();
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        fillSpan(x0, x1, y, color);
    }
}

void PixelRaster::rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    const std::optional<Uniform> before = uniform_;
    if (bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top) {
        return;
    }
    const int w = std::max(pen.width, 1);
    const int left = penStart(bounds.Left, w);
    const int right = penStart(bounds.Right - 1, w);
    const int top = penStart(bounds.Top, w);
    const int bottom = penStart(bounds.Bottom - 1, w);
    std::optional<Uniform> after;
    if (brush.style == TBrushStyle::bsSolid) {
        // Only the pixels the outline leaves: the same picture as filling the whole rectangle
        // first, and the inside is one colour afterwards.
        const TRect inside{std::max(left + w, 0), std::max(top + w, 0), std::min(right, width_),
                           std::min(bottom, height_)};
        if (!before || before->color != brush.color || !contains(before->area, inside)) {
            fillBlock(inside.Left, inside.Top, inside.Right - 1, inside.Bottom - 1, brush.color);
        } else {
            // The fill is left out on what is known of the pixels; whoever wrote them otherwise
            // and kept that knowledge would show a stale picture here.
            assert(holds(inside, brush.color));
        }
        if (inside.Left < inside.Right && inside.Top < inside.Bottom) {
            after = Uniform{inside, brush.color};
        }
    }
    fillBlock(left, top, right + w - 1, top + w - 1, pen.color);
    fillBlock(left, bottom, right + w - 1, bottom + w - 1, pen.color);
    fillBlock(left, top, left + w - 1, bottom + w - 1, pen.color);
    fillBlock(right, top, right + w - 1, bottom + w - 1, pen.color);
    // Reduced, an outline without device pixels of its own takes some of the inside's.
    uniform_ = reduced_ ? std::nullopt : after;
}

template <class Inside>
void PixelRaster::paintConvexShape(const TRect& bounds, const Inside& inside, const PenState& pen,
                                   const BrushState& brush) {
    uniform_.reset();
    // Spans are only needed for the visible rows and their neighbours just outside the surface.
    const int firstRow = std::max(bounds.Top, -1);
    const int lastRow = std::min(bounds.Bottom - 1, height_);
    if (firstRow > lastRow) {
        return;
    }
    struct Span {
        int left = 1;
        int right = 0;  // left > right: no pixel
    };
    auto spanOf = [&](int y) -> Span {
        if (y < firstRow || y > lastRow) {
            return Span{};
        }
        // Scanning only the visible columns and one beyond each side keeps a huge shape cheap
        // and still tells which visible pixels have a neighbour outside.
        const int from = std::max(bounds.Left, -1);
        const int to = std::min(bounds.Right - 1, width_);
        Span span;
        int x = from;
        while (x <= to && !inside(x, y)) {
            ++x;
        }
        if (x > to) {
            return span;
        }
        span.left = x;
        x = to;
        while (!inside(x, y)) {
            --x;
        }
        span.right = x;
        return span;
    };
    Span above = spanOf(firstRow - 1);
    Span current = spanOf(firstRow);
    for (int y = firstRow; y <= lastRow; ++y) {
        const Span below = spanOf(y + 1);
        if (current.left <= current.right) {
            // A pixel is outline when one of its four neighbours lies outside the shape.
            const int innerLeft = std::max({current.left + 1, above.left, below.left});
            const int innerRight = std::min({current.right - 1, above.right, below.right});
            if (innerLeft > innerRight) {
                fillSpan(current.left, current.right, y, pen.color);
            } else {
                fillSpan(current.left, innerLeft - 1, y, pen.color);
                if (brush.style == TBrushStyle::bsSolid) {
                    fillSpan(innerLeft, innerRight, y, brush.color);
                }
                fillSpan(innerRight + 1, current.right, y, pen.color);
            }
        }
        above = current;
        current = below;
    }
}

void PixelRaster::ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    const double cx = (bounds.Left + bounds.Right - 1) / 2.0;
    const double cy = (bounds.Top + bounds.Bottom - 1) / 2.0;
    const double rx = (bounds.Right - bounds.Left) / 2.0;
    const double ry = (bounds.Bottom - bounds.Top) / 2.0;
    auto inside = [&](int x, int y) {
        return x >= bounds.Left && x < bounds.Right && y >= bounds.Top && y < bounds.Bottom &&
               insideEllipse(x, y, cx, cy, rx, ry);
    };
    paintConvexShape(bounds, inside, pen, brush);
}

void PixelRaster::roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                            const PenState& pen, const BrushState& brush) {
    const double rx = std::max(cornerWidth, 0) / 2.0;
    const double ry = std::max(cornerHeight, 0) / 2.0;
    auto inside = [&](int x, int y) {
        if (x < bounds.Left || x >= bounds.Right || y < bounds.Top || y >= bounds.Bottom) {
            return false;
        }
        // Only the four corner squares are cut by the corner ellipse.
        const double cx = x < bounds.Left + rx        ? bounds.Left + rx - 0.5
                          : x > bounds.Right - 1 - rx ? bounds.Right - 1 - rx + 0.5
                                                      : x;
        const double cy = y < bounds.Top + ry          ? bounds.Top + ry - 0.5
                          : y > bounds.Bottom - 1 - ry ? bounds.Bottom - 1 - ry + 0.5
                                                       : y;
        if (cx == x || cy == y) {
            return true;
        }
        return insideEllipse(x, y, cx, cy, rx, ry);
    };
    paintConvexShape(bounds, inside, pen, brush);
}

void PixelRaster::line(TPoint from, TPoint to, const PenState& pen) {
    uniform_.reset();
    const int w = std::max(pen.width, 1);
    if (from.Y == to.Y && from.X != to.X) {
        const int x0 = from.X < to.X ? from.X : to.X + 1;
        const int x1 = from.X < to.X ? to.X - 1 : from.X;
        fillBlock(penStart(x0, w), penStart(from.Y, w), penStart(x1, w) + w - 1,
                  penStart(from.Y, w) + w - 1, pen.color);
    } else if (from.X == to.X && from.Y != to.Y) {
        const int y0 = from.Y < to.Y ? from.Y : to.Y + 1;
        const int y1 = from.Y < to.Y ? to.Y - 1 : from.Y;
        fillBlock(penStart(from.X, w), penStart(y0, w), penStart(from.X, w) + w - 1,
                  penStart(y1, w) + w - 1, pen.color);
    } else {
        // Bresenham from the start point; the end point itself is left out.
        int x = from.X;
        int y = from.Y;
        const int dx = std::abs(to.X - from.X);
        const int dy = -std::abs(to.Y - from.Y);
        const int sx = from.X < to.X ? 1 : -1;
        const int sy = from.Y < to.Y ? 1 : -1;
        int error = dx + dy;
        while (x != to.X || y != to.Y) {
            fillBlock(penStart(x, w), penStart(y, w), penStart(x, w) + w - 1,
                      penStart(y, w) + w - 1, pen.color);
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                x += sx;
            }
            if (doubled <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
}

}  // namespace ports
