// The Qt port's drawing surface: shapes rasterised span by span into a QImage, text by QPainter.
#include "platform/ports/qt/qt_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qtport {

using forms::BrushState;
using forms::FontState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TRect;

QFont fontFor(const FontState& font) {
    QFont result(QString::fromUtf8(font.name));
    // Where the family is missing (Verdana on most Linux systems) fontconfig picks its usual
    // substitute; the hint keeps that a sans-serif face.
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(font.height, 1));
    result.setBold(font.bold);
    return result;
}

namespace {

// The first pixel a pen of the given width covers around an edge coordinate: a wide pen is
// centred on the outline, an even width reaching one pixel further up and to the left, as GDI
// draws it. The headless port rasterises by the same rule, and the tests compare the two.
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

}  // namespace

ImageDevice::ImageDevice(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ > 0 && height_ > 0) {
        image_ = QImage(width_, height_, QImage::Format_RGB32);
    }
    if (image_.isNull()) {
        // Nothing to draw on (an empty size, or more memory than the system gives): every
        // operation is clipped away.
        width_ = 0;
        height_ = 0;
        return;
    }
    image_.fill(Qt::white);
    pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = static_cast<int>(image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)));
    uniform_ = Uniform{image_.rect(), TColor{0xFFFFFF}};
    stride_ = static_cast<int>(image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)));
}

ImageDevice::~ImageDevice() {
    endTextPainter();
}

const QImage& ImageDevice::image() {
    endTextPainter();
    return image_;
}

TColor ImageDevice::pixel(int x, int y) {
    endTextPainter();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0xFFFFFFFFu;
    }
    const QRgb rgb = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qBlue(rgb)) << 16;
}

void ImageDevice::fillSpan(int x0, int x1, int y, TColor color) {
    if (y < 0 || y >= height_) {
        return;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 > x1) {
        return;
    }
    std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + x0, x1 - x0 + 1,
                toQRgb(color));
}

void ImageDevice::fillBlock(int x0, int y0, int x1, int y1, TColor color) {
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        fillSpan(x0, x1, y, color);
    }
}

void ImageDevice::rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    const std::optional<Uniform> before = uniform_;
    beginWrite();
    if (bounds.Right > bounds.Left && bounds.Bottom > bounds.Top) {
        const int w = std::max(pen.width, 1);
        const int left = penStart(bounds.Left, w);
        const int right = penStart(bounds.Right - 1, w);
        const int top = penStart(bounds.Top, w);
        const int bottom = penStart(bounds.Bottom - 1, w);
        if (brush.style == TBrushStyle::bsSolid) {
            // Only the pixels that the outline leaves: the same picture as filling the whole
            // rectangle first. A fill of what is known to have that colour already is left out:
            // the board's two frames are white on white, and skipping them saves a third of a
            // frame's memory traffic.
            const QRect inside = QRect(QPoint(left + w, top + w), QPoint(right - 1, bottom - 1))
                                     .intersected(QRect(0, 0, width_, height_));
            if (!before || before->color != brush.color || !before->area.contains(inside)) {
                fillBlock(inside.left(), inside.top(), inside.right(), inside.bottom(),
                          brush.color);
            }
            if (!inside.isEmpty()) {
                uniform_ = Uniform{inside, brush.color};
            }
        }
        fillBlock(left, top, right + w - 1, top + w - 1, pen.color);
        fillBlock(left, bottom, right + w - 1, bottom + w - 1, pen.color);
        fillBlock(left, top, left + w - 1, bottom + w - 1, pen.color);
        fillBlock(right, top, right + w - 1, bottom + w - 1, pen.color);
    }
    changed();
}

template <class RowSpan>
void ImageDevice::paintConvexShape(const TRect& bounds, const RowSpan& rowSpan, const PenState& pen,
                                   const BrushState& brush) {
    // Spans are only needed for the visible rows and their neighbours just outside the image.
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
        while (x <= to && !rowSpan(x, y)) {
            ++x;
        }
        if (x > to) {
            return span;
        }
        span.left = x;
        x = to;
        while (!rowSpan(x, y)) {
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

void ImageDevice::ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    beginWrite();
    const double cx = (bounds.Left + bounds.Right - 1) / 2.0;
    const double cy = (bounds.Top + bounds.Bottom - 1) / 2.0;
    const double rx = (bounds.Right - bounds.Left) / 2.0;
    const double ry = (bounds.Bottom - bounds.Top) / 2.0;
    auto inside = [&](int x, int y) {
        return x >= bounds.Left && x < bounds.Right && y >= bounds.Top && y < bounds.Bottom &&
               insideEllipse(x, y, cx, cy, rx, ry);
    };
    paintConvexShape(bounds, inside, pen, brush);
    changed();
}

void ImageDevice::roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                            const PenState& pen, const BrushState& brush) {
    beginWrite();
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
    changed();
}

void ImageDevice::line(forms::TPoint from, forms::TPoint to, const PenState& pen) {
    beginWrite();
    const int w = std::max(pen.width, 1);
    if (from.Y == to.Y && from.X != to.X) {
        // Horizontal: from the start up to, not including, the end.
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
    changed();
}

const ImageDevice::FontEntry& ImageDevice::fontEntry(const FontState& font) {
    // The board draws all its clues in one font: looking a font up once per frame, not once
    // per character, is most of what makes a frame cheap.
    if (!font_ || !(font_->state == font)) {
        QFont qfont = fontFor(font);
        font_.emplace(FontEntry{font, qfont, QFontMetrics(qfont)});
    }
    return *font_;
}

QPainter& ImageDevice::textPainter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
    }
    return painter_;
}

void ImageDevice::endTextPainter() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

void ImageDevice::textOut(int x, int y, const std::string& utf8Text, const FontState& font,
                          const BrushState& brush) {
    beginWrite();
    if (!image_.isNull() && !utf8Text.empty()) {
        const FontEntry& entry = fontEntry(font);
        const QString text = QString::fromUtf8(utf8Text);
        if (brush.style == TBrushStyle::bsSolid) {
            fillBlock(x, y, x + entry.metrics.horizontalAdvance(text) - 1,
                      y + entry.metrics.height() - 1, brush.color);
        }
        QPainter& painter = textPainter();
        if (painter.font() != entry.font) {
            painter.setFont(entry.font);
        }
        painter.setPen(QColor(toQRgb(font.color)));
        // Placed by the top-left corner of the character cell: the baseline is one ascent down.
        painter.drawText(x, y + entry.metrics.ascent(), text);
    }
    changed();
}

int ImageDevice::textWidth(const std::string& utf8Text, const FontState& font) {
    return fontEntry(font).metrics.horizontalAdvance(QString::fromUtf8(utf8Text));
}

void ImageDevice::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto* source = dynamic_cast<ImageDevice*>(&bitmap);
    if (source == nullptr || source == this) {
        return;  // only bitmaps of this port exist in this program
    }
    source->endTextPainter();
    if (x == 0 && y == 0 && source->width_ == width_ && source->height_ == height_ && width_ > 0 &&
        height_ > 0) {
        // The whole face at once, as every board render does: the image is shared instead of
        // copied, and whichever side is drawn on next gets its own copy then.
        endTextPainter();
        image_ = source->image_;
        uniform_ = source->uniform_;
        pixels_ = nullptr;  // only read through image_ until the next beginWrite()
        changed();
        return;
    }
    beginWrite();
    const QRgb* sourcePixels = reinterpret_cast<const QRgb*>(source->image_.constBits());
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + source->width_, width_);
    if (x0 < x1) {
        for (int row = std::max(y, 0); row < std::min(y + source->height_, height_); ++row) {
            std::memcpy(
                pixels_ + static_cast<std::ptrdiff_t>(row) * stride_ + x0,
                sourcePixels + static_cast<std::ptrdiff_t>(row - y) * source->stride_ + (x0 - x),
                static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
        }
    }
    changed();
}

void ImageDevice::beginWrite() {
    uniform_.reset();
    // The image may be shared (with the bitmap it was copied from, or a test reading it):
    // writing detaches ours first, as Qt's implicit sharing requires, and the pixel pointer
    // follows the detached buffer.
    if (!image_.isNull()) {
        pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    }
}

void ImageDevice::changed() {
    if (changed_) {
        changed_();
    }
}

}  // namespace qtport
