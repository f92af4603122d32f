// The Qt port's drawing surface: a QImage painted with the classic Windows shape and text rules.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <functional>
#include <optional>

#include "platform/forms/port.h"
#include "platform/ports/common/raster.h"

namespace qtport {

// 0x00BBGGRR as Qt's opaque 0xAARRGGBB.
inline QRgb toQRgb(forms::TColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// The font of a font state, sized in pixels so that no screen density scales it; a window shown
// at a fit factor other than 1 gets its character height at that factor
// (forms::ScaledFontHeight).
QFont fontFor(const forms::FontState& font, double fit = 1.0);

// An image with the drawing rules of the program: shapes take (left, top, right, bottom) with
// right and bottom just outside, are filled with the brush unless it is clear and are outlined
// with the pen; a line leaves out its end point; text is placed by its top-left corner.
//
// Shapes and lines are rasterised by the software canvas straight into the image, without
// antialiasing: QPainter's own aliased rasteriser places wide pens and rounded corners by rules
// of its own, and one QPainter call per span would cost more than the whole board. Text goes
// through QPainter (glyphs are the font library's).
//
// On a dense screen the image has the screen's pixels: `scale` device pixels for each of the
// drawing's along an axis (Qt's device-pixel ratio). Every operation still takes the drawing's
// coordinates; each pixel of the drawing's shapes becomes the block of device pixels it covers
// (ports::deviceEdge), so shapes are the classic picture enlarged without blur, and text is drawn
// at the device's own resolution.
class ImageDevice final : public forms::CanvasDevice {
  public:
    ImageDevice(int width, int height, double scale = 1.0);
    ~ImageDevice() override;
    ImageDevice(const ImageDevice&) = delete;
    ImageDevice& operator=(const ImageDevice&) = delete;

    // Called after every drawing operation (the paint box uses it to schedule its repaint).
    void setChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }
    // The scale of the surface a bitmap goes onto, asked whenever the bitmap is drawn on again
    // after clear(): a bitmap kept for reuse across a change of the window's scale (another
    // screen, another fit) then takes the new scale, so it still goes onto the paint box's face
    // pixel for pixel.
    void setScaleSource(std::function<double()> source) { scaleSource_ = std::move(source); }

    // The pixels with every operation so far applied (ends the text painter, if one is open);
    // the image's device-pixel ratio is the scale.
    const QImage& image();
    // The colour of the drawing's pixel (x, y): that of the first device pixel it covers.
    forms::TColor pixel(int x, int y);
    double scale() const { return scale_; }
    // Goes over to another scale (the window moved to a screen of another density), keeping
    // the picture, enlarged or reduced, until it is drawn anew.
    void setScale(double scale);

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
    struct FontEntry {
        forms::FontState state;
        QFont font;
        QFontMetrics metrics;
    };

    const FontEntry& fontEntry(const forms::FontState& font);
    QPainter& textPainter();
    void endTextPainter();
    // Makes the image (white) if it was not made yet; false if there is nothing to draw on.
    bool ensurePixels();
    // Makes the image white throughout, as the raster then knows it to be.
    void fillWhite();
    // Makes sure the pixels written next belong to this image alone.
    void beginWrite();
    void changed();

    int width_;
    int height_;
    double scale_;
    QImage image_;
    std::uint32_t* attached_ = nullptr;  // image_'s pixels the raster writes, set by beginWrite()
    // Shapes and lines go into image_ as opaque 0xAARRGGBB pixels.
    ports::PixelRaster raster_{[](forms::TColor color) -> std::uint32_t { return toQRgb(color); }};
    QPainter painter_;
    std::optional<FontEntry> font_;
    std::function<void()> changed_;
    std::function<double()> scaleSource_;
    bool cleared_ = false;  // the scale source is asked before the next drawing
};

}  // namespace qtport
