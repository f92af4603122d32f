// Drawing surfaces on GDI: an off-screen bitmap in a memory device context, and the fonts they use.
#include "platform/ports/win32/win32_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"

namespace win32port {

namespace {

// Selects a GDI object into a device context for one operation and puts the previous one back;
// deletes the object afterwards when it was made for this operation.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object, bool owned)
        : dc_(dc), object_(object), owned_(owned), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        SelectObject(dc_, previous_);
        if (owned_) {
            DeleteObject(object_);
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ object_;
    bool owned_;
    HGDIOBJ previous_;
};

Selection selectPen(HDC dc, const forms::PenState& pen) {
    return Selection(dc, CreatePen(PS_SOLID, pen.width, pen.color & 0xFFFFFF), true);
}

// A pen scaled wider than a pixel. GDI's wide pens join lines round, which at the design's widths
// (two pixels at most) still fills a frame's corner pixel; drawn wider, the corners would be cut,
// so the scaled pen joins square, as the design's corners look.
Selection selectScaledPen(HDC dc, const forms::PenState& pen) {
    if (pen.width <= 1) {
        return selectPen(dc, pen);
    }
    const LOGBRUSH colour{BS_SOLID, pen.color & 0xFFFFFF, 0};
    return Selection(dc,
                     ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                  static_cast<DWORD>(pen.width), &colour, 0, nullptr),
                     true);
}

Selection selectBrush(HDC dc, const forms::BrushState& brush) {
    if (brush.style == forms::TBrushStyle::bsClear) {
        return Selection(dc, GetStockObject(NULL_BRUSH), false);
    }
    return Selection(dc, CreateSolidBrush(brush.color & 0xFFFFFF), true);
}

// The area a shape may touch: its bounds in either order, widened by the pen that straddles them.
RECT shapeArea(int left, int top, int right, int bottom, int penWidth) {
    const int margin = std::max(penWidth, 1) + 1;
    return RECT{std::min(left, right) - margin, std::min(top, bottom) - margin,
                std::max(left, right) + margin, std::max(top, bottom) + margin};
}

// A pen of design width `pen.width` at the factor: its width scaled to the nearest pixel, halves
// down, at least one pixel, so that every line of a width is equally thick and a grid line at
// 150 % stays one pixel, not two that eat into the cells; the same pen at a factor of 1.
forms::PenState scaledPen(const forms::PenState& pen, double factor) {
    if (factor == 1.0) {
        return pen;
    }
    // The margin sends a half that the factor's rounding error puts a hair above it down too.
    const double width = std::max(pen.width, 1) * factor - 0.5 - 1e-9;
    return forms::PenState{pen.color, std::max(1, static_cast<int>(std::ceil(width)))};
}

// GDI centres a pen of width w on an edge: it covers w / 2 pixels before the edge's pixel and the
// rest from it on. A shape's start edge (left or top) and end edge (right or bottom, just outside
// the shape) are moved so that the device pen of width `deviceWidth` starts (ends) where the
// design pen of width `designWidth` starts (ends), scaled: the shape's outer extent is its design
// extent scaled, so shapes and lines that touch in the design touch on the screen.
int startEdge(int edge, int designWidth, int deviceWidth, double factor) {
    return forms::ScaledCoordinate(edge - designWidth / 2, factor) + deviceWidth / 2;
}
int endEdge(int edge, int designWidth, int deviceWidth, double factor) {
    return forms::ScaledCoordinate(edge - 1 + (designWidth + 1) / 2, factor) + 1 -
           (deviceWidth + 1) / 2;
}

// The extent [start, end) of device pixels that the design pixels a line from `from` to `to` covers
// along its length: GDI leaves out the end point, whichever way the line runs.
std::pair<int, int> lineExtent(int from, int to, double factor) {
    if (from <= to) {
        return {forms::ScaledCoordinate(from, factor), forms::ScaledCoordinate(to, factor)};
    }
    return {forms::ScaledCoordinate(to + 1, factor), forms::ScaledCoordinate(from + 1, factor)};
}

}  // namespace

FontCache::~FontCache() {
    for (auto& entry : fonts_) {
        DeleteObject(entry.second);
    }
}

BrushCache::~BrushCache() {
    for (auto& entry : brushes_) {
        DeleteObject(entry.second);
    }
}

HBRUSH BrushCache::brush(COLORREF color) {
    auto found = brushes_.find(color);
    if (found != brushes_.end()) {
        return found->second;
    }
    HBRUSH brush = CreateSolidBrush(color);
    brushes_.emplace(color, brush);
    return brush;
}

HFONT FontCache::font(const forms::FontState& font, double factor) {
    const int height = factor == 1.0 ? font.height : forms::ScaledFontHeight(font.height, factor);
    return this->font(font.name, height, font.bold);
}

HFONT FontCache::font(const std::string& name, int height, bool bold) {
    auto key = std::make_tuple(name, height, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second;
    }
    // A negative height asks for the character height (the em size) in pixels, as the program
    // gives it; ANSI_CHARSET matches the window design, and covers the German letters.
    HFONT created = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, toWide(name).c_str());
    if (created == nullptr) {
        created = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        return created;
    }
    fonts_.emplace(std::move(key), created);
    return created;
}

GdiSurface::GdiSurface(int width, int height, FontCache& fonts)
    : GdiSurface(width, height, fonts, nullptr) {}

GdiSurface::GdiSurface(int width, int height, FontCache& fonts, const DisplayScale& scale)
    : GdiSurface(width, height, fonts, &scale) {}

GdiSurface::GdiSurface(int width, int height, FontCache& fonts, const DisplayScale* scale)
    : fonts_(fonts),
      scale_(scale),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      factor_(scale != nullptr ? scale->factor : 1.0) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) {
        throw rtl::Exception("Out of system resources");
    }
    try {
        makeBitmap();
    } catch (...) {
        DeleteDC(dc_);
        throw;
    }
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiSurface::~GdiSurface() {
    freeBitmap();
    DeleteDC(dc_);
}

void GdiSurface::makeBitmap() {
    deviceWidth_ = forms::ScaledCoordinate(width_, factor_);
    deviceHeight_ = forms::ScaledCoordinate(height_, factor_);
    if (deviceWidth_ <= 0 || deviceHeight_ <= 0) {
        deviceWidth_ = 0;
        deviceHeight_ = 0;
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = deviceWidth_;
    info.bmiHeader.biHeight = -deviceHeight_;  // negative: rows from the top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
        throw rtl::Exception("Out of system resources");
    }
    originalBitmap_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, deviceWidth_, deviceHeight_, WHITENESS);
}

void GdiSurface::freeBitmap() {
    if (bitmap_ != nullptr) {
        SelectObject(dc_, originalBitmap_);
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
}

void GdiSurface::followScale() {
    if (scale_ == nullptr || scale_->factor == factor_) {
        return;
    }
    freeBitmap();
    factor_ = scale_->factor;
    makeBitmap();
}

void GdiSurface::clear() {
    followScale();
    if (bitmap_ != nullptr) {
        PatBlt(dc_, 0, 0, deviceWidth_, deviceHeight_, WHITENESS);
    }
    changed(RECT{0, 0, deviceWidth_, deviceHeight_});
}

COLORREF GdiSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= deviceWidth_ || y >= deviceHeight_) {
        return CLR_INVALID;
    }
    return GetPixel(dc_, x, y);
}

void GdiSurface::outline(const forms::TRect& bounds, const forms::PenState& pen,
                         const forms::BrushState& brush,
                         const std::function<void(HDC, const RECT&)>& drawShape) {
    followScale();
    const forms::PenState devicePen = scaledPen(pen, factor_);
    RECT area{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    if (factor_ != 1.0) {
        // GDI draws a shape the same with its corners given in either order.
        const int designWidth = std::max(pen.width, 1);
        const int left = std::min(bounds.Left, bounds.Right);
        const int right = std::max(bounds.Left, bounds.Right);
        const int top = std::min(bounds.Top, bounds.Bottom);
        const int bottom = std::max(bounds.Top, bounds.Bottom);
        area = RECT{startEdge(left, designWidth, devicePen.width, factor_),
                    startEdge(top, designWidth, devicePen.width, factor_),
                    endEdge(right, designWidth, devicePen.width, factor_),
                    endEdge(bottom, designWidth, devicePen.width, factor_)};
    }
    {
        Selection penSelection =
            factor_ == 1.0 ? selectPen(dc_, devicePen) : selectScaledPen(dc_, devicePen);
        Selection brushSelection = selectBrush(dc_, brush);
        drawShape(dc_, area);
    }
    changed(shapeArea(area.left, area.top, area.right, area.bottom, devicePen.width));
}

void GdiSurface::rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                           const forms::BrushState& brush) {
    outline(bounds, pen, brush, [](HDC dc, const RECT& area) {
        Rectangle(dc, area.left, area.top, area.right, area.bottom);
    });
}

void GdiSurface::roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                           const forms::PenState& pen, const forms::BrushState& brush) {
    followScale();
    const int width = forms::ScaledCoordinate(cornerWidth, factor_);
    const int height = forms::ScaledCoordinate(cornerHeight, factor_);
    outline(bounds, pen, brush, [width, height](HDC dc, const RECT& area) {
        RoundRect(dc, area.left, area.top, area.right, area.bottom, width, height);
    });
}

void GdiSurface::ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                         const forms::BrushState& brush) {
    outline(bounds, pen, brush, [](HDC dc, const RECT& area) {
        Ellipse(dc, area.left, area.top, area.right, area.bottom);
    });
}

void GdiSurface::line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen) {
    followScale();
    if (factor_ == 1.0) {
        {
            Selection penSelection = selectPen(dc_, pen);
            MoveToEx(dc_, from.X, from.Y, nullptr);
            LineTo(dc_, to.X, to.Y);
        }
        changed(shapeArea(from.X, from.Y, to.X, to.Y, pen.width));
        return;
    }
    const forms::PenState devicePen = scaledPen(pen, factor_);
    const int designWidth = std::max(pen.width, 1);
    // Across the line, the device pen's first pixel is the scaled first pixel of the design pen.
    const auto across = [&](int coordinate) {
        return forms::ScaledCoordinate(coordinate - designWidth / 2, factor_);
    };
    if (from.X == to.X || from.Y == to.Y) {
        // A line along an axis is the band of device pixels its design pixels become: filled as a
        // rectangle, it is exactly as long as the design's line scaled, where a wide pen's round
        // ends would reach past both ends.
        RECT band{};
        if (from.Y == to.Y) {
            const auto [start, end] = lineExtent(from.X, to.X, factor_);
            band = RECT{start, across(from.Y), end, across(from.Y) + devicePen.width};
        } else {
            const auto [start, end] = lineExtent(from.Y, to.Y, factor_);
            band = RECT{across(from.X), start, across(from.X) + devicePen.width, end};
        }
        if (band.right > band.left && band.bottom > band.top) {
            HBRUSH fill = CreateSolidBrush(devicePen.color & 0xFFFFFF);
            FillRect(dc_, &band, fill);
            DeleteObject(fill);
        }
        changed(band);
        return;
    }
    // A slanting line (the program draws none) goes from one scaled end to the other.
    const auto centre = [&](int coordinate) { return across(coordinate) + devicePen.width / 2; };
    const POINT start{centre(from.X), centre(from.Y)};
    const POINT end{centre(to.X), centre(to.Y)};
    {
        Selection penSelection = selectScaledPen(dc_, devicePen);
        MoveToEx(dc_, start.x, start.y, nullptr);
        LineTo(dc_, end.x, end.y);
    }
    changed(shapeArea(start.x, start.y, end.x, end.y, devicePen.width));
}

void GdiSurface::textOut(int x, int y, const std::string& utf8Text, const forms::FontState& font,
                         const forms::BrushState& brush) {
    followScale();
    const std::wstring text = toWide(utf8Text);
    SIZE extent{};
    x = forms::ScaledCoordinate(x, factor_);
    y = forms::ScaledCoordinate(y, factor_);
    {
        Selection fontSelection(dc_, fonts_.font(font, factor_), false);
        SetTextColor(dc_, font.color & 0xFFFFFF);
        SetBkColor(dc_, brush.color & 0xFFFFFF);
        SetBkMode(dc_, brush.style == forms::TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
        TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    // Bold glyphs may reach a little beyond the advance width.
    changed(RECT{x - 2, y - 2, x + extent.cx + extent.cy / 2 + 2, y + extent.cy + 2});
}

int GdiSurface::textWidth(const std::string& utf8Text, const forms::FontState& font) {
    followScale();
    const std::wstring text = toWide(utf8Text);
    Selection fontSelection(dc_, fonts_.font(font, factor_), false);
    SIZE extent{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    // Measured in the font the text is drawn in, and given in design pixels, so that text placed
    // by its width (the clues, right-aligned) lands where the design puts it on the device.
    return factor_ == 1.0 ? extent.cx : static_cast<int>(std::lround(extent.cx / factor_));
}

int GdiSurface::textHeight(const forms::FontState& font) {
    Selection fontSelection(dc_, fonts_.font(font), false);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
}

void GdiSurface::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto* source = dynamic_cast<GdiSurface*>(&bitmap);
    if (source == nullptr) {
        return;
    }
    // The port's surfaces share its scale, so the bitmap was drawn at this surface's factor: its
    // device pixels are copied one for one.
    followScale();
    source->followScale();
    if (source->deviceWidth_ == 0 || source->deviceHeight_ == 0) {
        return;
    }
    x = forms::ScaledCoordinate(x, factor_);
    y = forms::ScaledCoordinate(y, factor_);
    BitBlt(dc_, x, y, source->deviceWidth_, source->deviceHeight_, source->dc_, 0, 0, SRCCOPY);
    changed(RECT{x, y, x + source->deviceWidth_, y + source->deviceHeight_});
}

void PaintBoxSurface::showOnScreen(HDC target, const RECT& area) const {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc(),
           area.left, area.top, SRCCOPY);
    // The paint box's window has its edges scaled where they lie in the form, the picture its
    // size scaled: the two may differ by a pixel, which shows white, as the picture starts.
    const RECT drawn{0, 0, deviceWidth(), deviceHeight()};
    for (const RECT& beyond :
         {RECT{std::max(area.left, drawn.right), area.top, area.right, area.bottom},
          RECT{area.left, std::max(area.top, drawn.bottom), std::min(area.right, drawn.right),
               area.bottom}}) {
        if (beyond.right > beyond.left && beyond.bottom > beyond.top) {
            FillRect(target, &beyond, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
    }
}

void PaintBoxSurface::changed(const RECT& area) {
    RECT visible{};
    const RECT whole{0, 0, deviceWidth(), deviceHeight()};
    if (!IntersectRect(&visible, &area, &whole)) {
        return;
    }
    // Straight to the screen rather than through InvalidateRect: an invalidation would come back
    // as WM_PAINT, which asks the program to render again, and the reveal would never show.
    HDC screen = GetDC(window_);
    if (screen != nullptr) {
        showOnScreen(screen, visible);
        ReleaseDC(window_, screen);
    }
}

}  // namespace win32port
