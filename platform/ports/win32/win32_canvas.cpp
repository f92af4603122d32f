// Drawing surfaces on GDI: an off-screen bitmap in a memory device context, and the fonts they use.
#include "platform/ports/win32/win32_canvas.h"

#include <algorithm>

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

HFONT FontCache::font(const forms::FontState& font) {
    return this->font(font.name, font.height, font.bold);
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
    : fonts_(fonts), width_(std::max(width, 0)), height_(std::max(height, 0)) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) {
        throw rtl::Exception("Out of system resources");
    }
    if (width_ > 0 && height_ > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // negative: rows from the top down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr) {
            DeleteDC(dc_);
            throw rtl::Exception("Out of system resources");
        }
        originalBitmap_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width_, height_, WHITENESS);
    }
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiSurface::~GdiSurface() {
    if (bitmap_ != nullptr) {
        SelectObject(dc_, originalBitmap_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

void GdiSurface::clear() {
    if (bitmap_ != nullptr) {
        PatBlt(dc_, 0, 0, width_, height_, WHITENESS);
    }
    changed(RECT{0, 0, width_, height_});
}

COLORREF GdiSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return CLR_INVALID;
    }
    return GetPixel(dc_, x, y);
}

void GdiSurface::rectangle(const forms::TRect& bounds, const forms::PenState& pen,
                           const forms::BrushState& brush) {
    {
        Selection penSelection = selectPen(dc_, pen);
        Selection brushSelection = selectBrush(dc_, brush);
        Rectangle(dc_, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    }
    changed(shapeArea(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, pen.width));
}

void GdiSurface::roundRect(const forms::TRect& bounds, int cornerWidth, int cornerHeight,
                           const forms::PenState& pen, const forms::BrushState& brush) {
    {
        Selection penSelection = selectPen(dc_, pen);
        Selection brushSelection = selectBrush(dc_, brush);
        RoundRect(dc_, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, cornerWidth,
                  cornerHeight);
    }
    changed(shapeArea(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, pen.width));
}

void GdiSurface::ellipse(const forms::TRect& bounds, const forms::PenState& pen,
                         const forms::BrushState& brush) {
    {
        Selection penSelection = selectPen(dc_, pen);
        Selection brushSelection = selectBrush(dc_, brush);
        Ellipse(dc_, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    }
    changed(shapeArea(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, pen.width));
}

void GdiSurface::line(forms::TPoint from, forms::TPoint to, const forms::PenState& pen) {
    {
        Selection penSelection = selectPen(dc_, pen);
        MoveToEx(dc_, from.X, from.Y, nullptr);
        LineTo(dc_, to.X, to.Y);
    }
    changed(shapeArea(from.X, from.Y, to.X, to.Y, pen.width));
}

void GdiSurface::textOut(int x, int y, const std::string& utf8Text, const forms::FontState& font,
                         const forms::BrushState& brush) {
    const std::wstring text = toWide(utf8Text);
    SIZE extent{};
    {
        Selection fontSelection(dc_, fonts_.font(font), false);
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
    const std::wstring text = toWide(utf8Text);
    Selection fontSelection(dc_, fonts_.font(font), false);
    SIZE extent{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

int GdiSurface::textHeight(const forms::FontState& font) {
    Selection fontSelection(dc_, fonts_.font(font), false);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
}

void GdiSurface::draw(int x, int y, forms::CanvasDevice& bitmap) {
    auto* source = dynamic_cast<GdiSurface*>(&bitmap);
    if (source == nullptr || source->width_ == 0 || source->height_ == 0) {
        return;
    }
    BitBlt(dc_, x, y, source->width_, source->height_, source->dc_, 0, 0, SRCCOPY);
    changed(RECT{x, y, x + source->width_, y + source->height_});
}

void PaintBoxSurface::showOnScreen(HDC target, const RECT& area) const {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc(),
           area.left, area.top, SRCCOPY);
}

void PaintBoxSurface::changed(const RECT& area) {
    RECT visible{};
    const RECT whole{0, 0, width(), height()};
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
