// The web port's drawing surface: shapes by the software raster, glyphs blended in by the page.
#include "platform/ports/web/web_canvas.h"

#include "platform/forms/screen.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

namespace webport {

// clang-format off
// The page's text renderer (web_page_text.js): draws the text with the browser's canvas text in
// the shipped font and blends its coverage into the pixels; a solid brush fills the text cell first.
EM_JS(void, zb_text_out, (std::uint32_t* pixels, int width, int height, int x, int y,
                          const char* text, const char* fontName, int fontHeight, int bold,
                          std::uint32_t color, int solid, std::uint32_t background), {
    ZellbildPage.textOut(pixels, width, height, x, y, UTF8ToString(text), UTF8ToString(fontName),
                         fontHeight, bold, color, solid, background);
});
EM_JS(int, zb_text_width, (const char* text, const char* fontName, int fontHeight, int bold), {
    return ZellbildPage.textWidth(UTF8ToString(text), UTF8ToString(fontName), fontHeight, bold);
});
EM_JS(int, zb_text_height, (int fontHeight), {
    return ZellbildPage.lineHeight(fontHeight);
});
// clang-format on

// A new surface is white, filled with one memset: the program is built for size without inlining,
// where a vector filled element by element calls a function per pixel, and the board's bitmap
// and the paint box's face (half a million pixels each) held back the first board that way.
static_assert(pixelOf(0xFFFFFF) == 0xFFFFFFFFu, "white is all bits set");

PixelDevice::PixelDevice(int width, int height, double scale)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(scale > 0 ? scale : 1.0),
      deviceWidth_(forms::ScaledCoordinate(width_, scale_)),
      deviceHeight_(forms::ScaledCoordinate(height_, scale_)),
      pixels_(new std::uint32_t[static_cast<std::size_t>(deviceWidth_) *
                                static_cast<std::size_t>(deviceHeight_)]) {
    clear();
}

void PixelDevice::clear() {
    std::memset(pixels_.get(), 0xFF,
                static_cast<std::size_t>(deviceWidth_) * static_cast<std::size_t>(deviceHeight_) *
                    sizeof(std::uint32_t));
    forgetUniform();
    changed_ = true;
}

forms::TColor PixelDevice::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0xFFFFFFFFu;
    }
    return pixels_[static_cast<std::size_t>(forms::ScaledCoordinate(y, scale_)) *
                       static_cast<std::size_t>(deviceWidth_) +
                   static_cast<std::size_t>(forms::ScaledCoordinate(x, scale_))] &
           0x00FFFFFFu;
}

void PixelDevice::forgetUniform() {
    raster_.attach(pixels_.get(), width_, height_, deviceWidth_, scale_);
}

void PixelDevice::rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                            const forms::BrushState& brush) {
    raster_.rectangle(bounds, pen, brush);
    changed_ = true;
}

void PixelDevice::roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                            const forms::PenState& pen, const forms::BrushState& brush) {
    raster_.roundRect(bounds, cornerWidth, cornerHeight, pen, brush);
    changed_ = true;
}

void PixelDevice::ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                          const forms::BrushState& brush) {
    raster_.ellipse(bounds, pen, brush);
    changed_ = true;
}

void PixelDevice::line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen) {
    raster_.line(from, to, pen);
    changed_ = true;
}

void PixelDevice::textOut(int x, int y, const std::string& utf8Text, const forms::FontState& font,
                          const forms::BrushState& brush) {
    if (utf8Text.empty() || width_ == 0 || height_ == 0) {
        return;
    }
    // The glyphs at the device's resolution: the font at its scaled height, from the device
    // pixel where the design position starts.
    zb_text_out(pixels_.get(), deviceWidth_, deviceHeight_, forms::ScaledCoordinate(x, scale_),
                forms::ScaledCoordinate(y, scale_), utf8Text.c_str(), font.name.c_str(),
                forms::ScaledFontHeight(font.height, scale_), font.bold ? 1 : 0,
                pixelOf(font.color), brush.style == forms::TBrushStyle::bsSolid ? 1 : 0,
                pixelOf(brush.color));
    forgetUniform();
    changed_ = true;
}

int PixelDevice::textWidth(const std::string& utf8Text, const forms::FontState& font) {
    if (utf8Text.empty()) {
        return 0;
    }
    return zb_text_width(utf8Text.c_str(), font.name.c_str(), font.height, font.bold ? 1 : 0);
}

int PixelDevice::textHeight(const forms::FontState& font) {
    return zb_text_height(font.height);
}

void PixelDevice::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto* source = dynamic_cast<PixelDevice*>(&bitmap);
    if (source == nullptr || source == this) {
        return;  // only bitmaps of this port exist in this program
    }
    const int left = forms::ScaledCoordinate(x, scale_);
    const int top = forms::ScaledCoordinate(y, scale_);
    if (source->scale_ == scale_) {
        const int x0 = std::max(left, 0);
        const int x1 = std::min(left + source->deviceWidth_, deviceWidth_);
        if (x0 < x1) {
            for (int row = std::max(top, 0);
                 row < std::min(top + source->deviceHeight_, deviceHeight_); ++row) {
                std::memcpy(pixels_.get() + static_cast<std::ptrdiff_t>(row) * deviceWidth_ + x0,
                            source->pixels_.get() +
                                static_cast<std::ptrdiff_t>(row - top) * source->deviceWidth_ +
                                (x0 - left),
                            static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            }
        }
    } else {
        // A bitmap kept from before the paint box's scale changed: copied by nearest pixels
        // this once; the program's next bitmap of this size is made at the new scale.
        const int right =
            std::min(forms::ScaledCoordinate(x + source->width_, scale_), deviceWidth_);
        const int bottom =
            std::min(forms::ScaledCoordinate(y + source->height_, scale_), deviceHeight_);
        for (int row = std::max(top, 0); row < bottom; ++row) {
            const int sourceRow = std::min(
                forms::ScaledCoordinate(forms::DesignCoordinate(row, scale_) - y, source->scale_),
                source->deviceHeight_ - 1);
            for (int column = std::max(left, 0); column < right; ++column) {
                const int sourceColumn =
                    std::min(forms::ScaledCoordinate(forms::DesignCoordinate(column, scale_) - x,
                                                     source->scale_),
                             source->deviceWidth_ - 1);
                pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(deviceWidth_) +
                        static_cast<std::size_t>(column)] =
                    source->pixels_[static_cast<std::size_t>(sourceRow) *
                                        static_cast<std::size_t>(source->deviceWidth_) +
                                    static_cast<std::size_t>(sourceColumn)];
            }
        }
    }
    forgetUniform();
    changed_ = true;
}

}  // namespace webport
