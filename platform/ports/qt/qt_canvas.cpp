// The Qt port's drawing surface: shapes rasterised span by span into a QImage, text by QPainter.
#include "platform/ports/qt/qt_canvas.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/forms/screen.h"
#include "platform/ports/qt/qt_resident_pages.h"

namespace qtport {

using forms::BrushState;
using forms::FontState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TRect;

QFont fontFor(const FontState& font, double fit) {
    QFont result(QString::fromUtf8(font.name));
    // Where the family is missing (Verdana on most Linux systems) fontconfig picks its usual
    // substitute; the hint keeps that a sans-serif face.
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(forms::ScaledFontHeight(font.height, fit));
    result.setBold(font.bold);
    return result;
}

namespace {

// An image of the given size, its pixels not yet set. The board's images are about 2.2 MB each;
// the first two made (the first two paints' bitmaps, which the paint box's face shares) get their
// pages in place at once (platform/ports/qt/qt_resident_pages.cpp). Later ones come from the
// allocator as before: the renderer makes a bitmap on every paint, and the allocator hands the
// next bitmap the memory the last one freed, where a fresh mapping would cost every paint its
// page faults again. The image is the same either way.
QImage newImage(int width, int height) {
    static int residentImagesLeft = 2;  // the window system's thread makes every image
    if (residentImagesLeft > 0) {
        --residentImagesLeft;
        const std::size_t bytesPerLine = static_cast<std::size_t>(width) * 4;
        const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
        if (bytesPerLine <= static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()) &&
            bytes / bytesPerLine == static_cast<std::size_t>(height)) {
            if (void* memory = mapResidentPages(bytes)) {
                struct Mapping {
                    void* memory;
                    std::size_t bytes;
                };
                auto* mapping = new Mapping{memory, bytes};
                QImage image(
                    static_cast<uchar*>(memory), width, height,
                    static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32,
                    [](void* info) {
                        auto* unmapped = static_cast<Mapping*>(info);
                        unmapResidentPages(unmapped->memory, unmapped->bytes);
                        delete unmapped;
                    },
                    mapping);
                if (!image.isNull()) {
                    return image;
                }
                unmapResidentPages(memory, bytes);  // QImage took nothing it would give back
                delete mapping;
            }
        }
    }
    return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace

ImageDevice::ImageDevice(int width, int height, double scale)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), scale_(scale > 0 ? scale : 1.0) {
    if (width_ == 0 || height_ == 0) {
        width_ = 0;
        height_ = 0;
    }
    // The pixels are made when they are first needed: a paint box's face is usually first given
    // a whole bitmap, which it shares (see draw()), and a white face made before that would
    // write 2.2 MB for nothing before the first paint.
}

bool ImageDevice::ensurePixels() {
    if (!image_.isNull()) {
        return true;
    }
    if (width_ > 0 && height_ > 0) {
        image_ = newImage(ports::deviceEdge(width_, scale_), ports::deviceEdge(height_, scale_));
        // QPainter then takes the drawing's coordinates, and a widget shows the image at its
        // size in the drawing's pixels.
        image_.setDevicePixelRatio(scale_);
    }
    if (image_.isNull()) {
        // Nothing to draw on (an empty size, or more memory than the system gives): every
        // operation is clipped away.
        width_ = 0;
        height_ = 0;
        return false;
    }
    fillWhite();
    return true;
}

void ImageDevice::fillWhite() {
    image_.fill(Qt::white);
    beginWrite();
    raster_.setUniform(ports::PixelRaster::Uniform{forms::TRect{0, 0, width_, height_}, 0xFFFFFF});
}

ImageDevice::~ImageDevice() {
    endTextPainter();
}

const QImage& ImageDevice::image() {
    endTextPainter();
    ensurePixels();
    return image_;
}

TColor ImageDevice::pixel(int x, int y) {
    endTextPainter();
    ensurePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0xFFFFFFFFu;
    }
    const QRgb rgb = reinterpret_cast<const QRgb*>(
        image_.constScanLine(ports::deviceEdge(y, scale_)))[ports::deviceEdge(x, scale_)];
    return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qBlue(rgb)) << 16;
}

void ImageDevice::rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    beginWrite();
    raster_.rectangle(bounds, pen, brush);
    changed();
}

void ImageDevice::ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) {
    beginWrite();
    raster_.ellipse(bounds, pen, brush);
    changed();
}

void ImageDevice::roundRect(const TRect& bounds, int cornerWidth, int cornerHeight,
                            const PenState& pen, const BrushState& brush) {
    beginWrite();
    raster_.roundRect(bounds, cornerWidth, cornerHeight, pen, brush);
    changed();
}

void ImageDevice::line(forms::TPoint from, forms::TPoint to, const PenState& pen) {
    beginWrite();
    raster_.line(from, to, pen);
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
        // QPainter takes an image's device-pixel ratio into its transform only above 1 (Qt 6.4):
        // a reduced image (a window fitted to a small screen) gets the drawing's coordinates
        // onto its device pixels by a transform of its own.
        const double applied = painter_.deviceTransform().m11();
        if (applied > 0 && applied != scale_) {
            painter_.setWorldTransform(QTransform::fromScale(scale_ / applied, scale_ / applied));
        }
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
    raster_.setUniform(std::nullopt);  // glyphs are written by QPainter, not the raster
    if (!image_.isNull() && !utf8Text.empty()) {
        const FontEntry& entry = fontEntry(font);
        const QString text = QString::fromUtf8(utf8Text);
        if (brush.style == TBrushStyle::bsSolid) {
            raster_.fillBlock(x, y, x + entry.metrics.horizontalAdvance(text) - 1,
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

int ImageDevice::textHeight(const FontState& font) {
    const QFontMetrics& metrics = fontEntry(font).metrics;
    return metrics.ascent() + metrics.descent();
}

void ImageDevice::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto* source = dynamic_cast<ImageDevice*>(&bitmap);
    if (source == nullptr || source == this) {
        return;  // only bitmaps of this port exist in this program
    }
    source->endTextPainter();
    const bool sourceHasPixels = source->ensurePixels();
    if (source->scale_ != scale_) {
        // A bitmap made for another density (the window has just changed screens): enlarged or
        // reduced by nearest pixels, until the next drawing at the new density.
        beginWrite();
        if (sourceHasPixels && !image_.isNull()) {
            QPainter& painter = textPainter();
            painter.drawImage(QRectF(x, y, source->width_, source->height_), source->image_);
        }
        raster_.setUniform(std::nullopt);
        changed();
        return;
    }
    if (x == 0 && y == 0 && source->width_ == width_ && source->height_ == height_ && width_ > 0 &&
        height_ > 0) {
        // The whole face at once, as every board render does: the image is shared instead of
        // copied, and whichever side is drawn on next gets its own copy then.
        endTextPainter();
        image_ = source->image_;
        attached_ = nullptr;  // only read through image_ until the next beginWrite()
        raster_.setUniform(source->raster_.uniform());
        changed();
        return;
    }
    beginWrite();
    // Device pixels onto device pixels: the bitmap's top-left corner lands on the first device
    // pixel of the drawing's (x, y).
    const auto* sourcePixels = reinterpret_cast<const QRgb*>(source->image_.constBits());
    const auto sourceStride = source->image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const auto stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const int left = ports::deviceEdge(x, scale_);
    const int top = ports::deviceEdge(y, scale_);
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + source->image_.width(), image_.width());
    if (sourceHasPixels && x0 < x1) {
        const int lastRow = std::min(top + source->image_.height(), image_.height());
        for (int row = std::max(top, 0); row < lastRow; ++row) {
            std::memcpy(attached_ + row * stride + x0,
                        sourcePixels + (row - top) * sourceStride + (x0 - left),
                        static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
        }
    }
    raster_.setUniform(std::nullopt);
    changed();
}

void ImageDevice::clear() {
    endTextPainter();
    cleared_ = true;
    if (!image_.isNull() && image_.isDetached()) {
        fillWhite();
    } else {
        // Pixels shared with the face they were drawn onto stay the face's: this device makes
        // white pixels of its own when next drawn on, where filling the shared ones would first
        // copy them.
        image_ = QImage();
        attached_ = nullptr;
    }
    changed();
}

void ImageDevice::beginWrite() {
    if (cleared_) {
        cleared_ = false;
        const double wanted = scaleSource_ ? scaleSource_() : 0.0;
        if (wanted > 0 && wanted != scale_) {
            // Nothing drawn since the clear: white pixels are made at the new scale.
            endTextPainter();
            image_ = QImage();
            attached_ = nullptr;
            scale_ = wanted;
            raster_.setUniform(std::nullopt);
        }
    }
    // The image may be shared (with the bitmap it was copied from, or a test reading it):
    // writing detaches ours first, as Qt's implicit sharing requires, and the raster follows
    // the detached buffer. Detaching copies the pixels, so what was uniform stays uniform.
    if (!ensurePixels()) {
        return;
    }
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    if (bits != attached_) {
        const auto uniform = raster_.uniform();
        raster_.attach(
            bits, width_, height_,
            static_cast<int>(image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))), scale_);
        raster_.setUniform(uniform);
        attached_ = bits;
    }
}

void ImageDevice::setScale(double scale) {
    if (scale <= 0 || scale == scale_) {
        return;
    }
    endTextPainter();
    const QImage before = image_;
    image_ = QImage();
    attached_ = nullptr;
    scale_ = scale;
    if (before.isNull() || !ensurePixels()) {
        return;  // made when first needed, at the new scale
    }
    QPainter& painter = textPainter();
    painter.drawImage(QRectF(0, 0, width_, height_), before);
    raster_.setUniform(std::nullopt);
    changed();
}

void ImageDevice::changed() {
    if (changed_) {
        changed_();
    }
}

}  // namespace qtport
