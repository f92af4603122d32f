// Checks the GDI canvas against the table of the drawing rules, at the design's size and scaled,
// and the UTF-8/UTF-16 edge.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/ports/win32/win32_canvas.h"
#include "platform/ports/win32/win32_utf16.h"
#include "tests/support/drawing_rules.h"

namespace {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TPoint;
using forms::TRect;
using win32port::GdiSurface;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrange = 49407;  // the filled cell: RGB 255, 192, 0
constexpr COLORREF kGreen = 0x00FF00;

const PenState kPen1{kBlack, 1};
const PenState kPen2{kBlack, 2};
const BrushState kClear{kWhite, TBrushStyle::bsClear};

BrushState solid(COLORREF color) {
    return BrushState{color, TBrushStyle::bsSolid};
}

}  // namespace

TEST(GdiCanvas, DrawsTheTableOfDrawingRules) {
    win32port::FontCache fonts;
    for (const testing_support::DrawingCase& shape : testing_support::drawingRuleCases()) {
        GdiSurface surface(testing_support::kSurfaceWidth, testing_support::kSurfaceHeight, fonts);
        shape.draw(surface, [&fonts](int width, int height) {
            return std::make_unique<GdiSurface>(width, height, fonts);
        });
        for (const testing_support::PixelProbe& probe : shape.probes) {
            const COLORREF got = surface.pixel(probe.x, probe.y);
            char detail[160];
            std::snprintf(detail, sizeof(detail), " at (%d, %d): expected %06lx, got %06lx",
                          probe.x, probe.y, static_cast<unsigned long>(probe.expected),
                          static_cast<unsigned long>(got));
            EXPECT_EQ(got, probe.expected) << shape.what << detail;
        }
    }
}

// The top-left pixel of a text cell is background (the font's internal leading): it shows the
// brush colour with a solid brush and what lay beneath with a clear one.
namespace {

// The colours of a row (or column) of device pixels, one letter each: k black, w white, r red,
// o anything else.
std::string deviceRun(const GdiSurface& surface, int x, int y, int length, bool across) {
    std::string run;
    for (int i = 0; i < length; ++i) {
        const COLORREF colour = across ? surface.pixel(x + i, y) : surface.pixel(x, y + i);
        run += colour == kBlack ? 'k' : colour == kWhite ? 'w' : colour == kRed ? 'r' : 'o';
    }
    return run;
}

// A run of colour letters: each letter repeated its count of times.
std::string runOf(std::initializer_list<std::pair<char, int>> parts) {
    std::string run;
    for (const auto& [letter, count] : parts) {
        run.append(static_cast<std::size_t>(std::max(count, 0)), letter);
    }
    return run;
}

}  // namespace

namespace {

// Passes the drawing on to a surface and notes whether a curve (an ellipse or a rounded corner)
// was among it.
class CurveSpy final : public forms::CanvasDevice {
  public:
    explicit CurveSpy(forms::CanvasDevice& surface) : surface_(surface) {}
    bool drewCurve() const { return drewCurve_; }

    int width() const override { return surface_.width(); }
    int height() const override { return surface_.height(); }
    void rectangle(const TRect& bounds, const PenState& pen, const BrushState& brush) override {
        surface_.rectangle(bounds, pen, brush);
    }
    void roundRect(const TRect& bounds, int cornerWidth, int cornerHeight, const PenState& pen,
                   const BrushState& brush) override {
        drewCurve_ = true;
        surface_.roundRect(bounds, cornerWidth, cornerHeight, pen, brush);
    }
    void ellipse(const TRect& bounds, const PenState& pen, const BrushState& brush) override {
        drewCurve_ = true;
        surface_.ellipse(bounds, pen, brush);
    }
    void line(TPoint from, TPoint to, const PenState& pen) override {
        surface_.line(from, to, pen);
    }
    void textOut(int x, int y, const std::string& text, const forms::FontState& font,
                 const BrushState& brush) override {
        surface_.textOut(x, y, text, font, brush);
    }
    int textWidth(const std::string& text, const forms::FontState& font) override {
        return surface_.textWidth(text, font);
    }
    int textHeight(const forms::FontState& font) override { return surface_.textHeight(font); }
    void draw(int x, int y, forms::CanvasDevice& bitmap) override { surface_.draw(x, y, bitmap); }
    void clear() override { surface_.clear(); }

  private:
    forms::CanvasDevice& surface_;
    bool drewCurve_ = false;
};

}  // namespace

// At a whole factor every design pixel of the table becomes a square of device pixels of its
// colour; at a factor of 1 the scaled surface is the design's, pixel for pixel. A curve drawn at
// the device's resolution is the same curve, not its 96-dpi pixels enlarged, so the cases that draw
// one are checked at a factor of 1 only here, and scaled below.
TEST(ScaledGdiCanvas, DrawsTheTableOfDrawingRulesAtWholeFactors) {
    win32port::FontCache fonts;
    for (const double factor : {1.0, 2.0, 3.0}) {
        const win32port::DisplayScale scale{factor};
        const int side = static_cast<int>(factor);
        for (const testing_support::DrawingCase& shape : testing_support::drawingRuleCases()) {
            GdiSurface surface(testing_support::kSurfaceWidth, testing_support::kSurfaceHeight,
                               fonts, scale);
            ASSERT_EQ(surface.deviceWidth(), testing_support::kSurfaceWidth * side);
            CurveSpy spy(surface);
            shape.draw(spy, [&fonts, &scale](int width, int height) {
                return std::make_unique<GdiSurface>(width, height, fonts, scale);
            });
            if (spy.drewCurve() && factor != 1.0) {
                continue;
            }
            for (const testing_support::PixelProbe& probe : shape.probes) {
                for (int y = probe.y * side; y < (probe.y + 1) * side; ++y) {
                    for (int x = probe.x * side; x < (probe.x + 1) * side; ++x) {
                        EXPECT_EQ(surface.pixel(x, y), probe.expected)
                            << shape.what << " at factor " << factor << ": design pixel ("
                            << probe.x << ", " << probe.y << ") as device pixel (" << x << ", " << y
                            << ")";
                    }
                }
            }
        }
    }
}

// The board's curves scaled: the red mark's ellipse and a filled cell's rounded square lie within
// their bounds scaled, touching each scaled edge in the middle, filled inside, their bounds'
// corners left out, and nothing but the pen's and the brush's colours drawn.
TEST(ScaledGdiCanvas, DrawsCurvesWithinTheirScaledBounds) {
    win32port::FontCache fonts;
    struct Curve {
        const char* what;
        TRect bounds;
        bool ellipse;
    };
    const Curve curves[] = {{"the red mark", {20, 20, 30, 30}, true},
                            {"a filled cell", {10, 5, 55, 50}, false}};
    for (const double factor : {0.75, 1.25, 1.5, 2.0, 3.0}) {
        const win32port::DisplayScale scale{factor};
        const auto at = [factor](int design) { return forms::ScaledCoordinate(design, factor); };
        for (const Curve& curve : curves) {
            SCOPED_TRACE(testing::Message() << curve.what << " at factor " << factor);
            GdiSurface surface(80, 60, fonts, scale);
            if (curve.ellipse) {
                surface.ellipse(curve.bounds, kPen1, solid(kRed));
            } else {
                surface.roundRect(curve.bounds, 5, 5, kPen1, solid(kRed));
            }
            const TRect& b = curve.bounds;
            const int middleX = at((b.Left + b.Right) / 2);
            const int middleY = at((b.Top + b.Bottom) / 2);
            EXPECT_EQ(surface.pixel(middleX, middleY), kRed) << "filled inside";
            EXPECT_EQ(deviceRun(surface, at(b.Left) - 1, middleY, 2, true), "wk") << "left edge";
            EXPECT_EQ(deviceRun(surface, at(b.Right) - 1, middleY, 2, true), "kw") << "right edge";
            EXPECT_EQ(deviceRun(surface, middleX, at(b.Top) - 1, 2, false), "wk") << "top edge";
            EXPECT_EQ(deviceRun(surface, middleX, at(b.Bottom) - 1, 2, false), "kw")
                << "bottom edge";
            for (const auto& [x, y] :
                 {std::pair{at(b.Left), at(b.Top)}, std::pair{at(b.Right) - 1, at(b.Top)},
                  std::pair{at(b.Left), at(b.Bottom) - 1},
                  std::pair{at(b.Right) - 1, at(b.Bottom) - 1}}) {
                EXPECT_EQ(surface.pixel(x, y), kWhite) << "the corner (" << x << ", " << y << ")";
            }
            for (int y = 0; y < surface.deviceHeight(); ++y) {
                for (int x = 0; x < surface.deviceWidth(); ++x) {
                    const COLORREF colour = surface.pixel(x, y);
                    ASSERT_TRUE(colour == kWhite || colour == kBlack || colour == kRed)
                        << "a colour of its own at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// At any factor a shape's outer edges are its design edges scaled, so shapes that touch in the
// design touch on the screen; a pen is its width scaled to the nearest pixel, halves down, and
// every grid line as thick as the others.
TEST(ScaledGdiCanvas, EdgesLieAtTheScaledCoordinatesAndPensKeepOneWidth) {
    win32port::FontCache fonts;
    struct Case {
        double factor;
        int pen1;  // the device width of a 1-pixel pen
        int pen2;  // and of a 2-pixel one
    };
    const Case cases[] = {{0.75, 1, 1}, {0.97, 1, 2}, {1.25, 1, 2}, {1.5, 1, 3},
                          {1.75, 2, 3}, {1.94, 2, 4}, {2.5, 2, 5}};
    for (const auto& [factor, pen1, pen2] : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        const win32port::DisplayScale scale{factor};
        const auto at = [factor](int design) { return forms::ScaledCoordinate(design, factor); };

        GdiSurface surface(80, 60, fonts, scale);
        // A red square outlined with one pixel: black from its scaled left edge on, for the width
        // of the pen, red inside, black up to its scaled right edge, white beyond.
        surface.rectangle(TRect{10, 10, 30, 30}, kPen1, solid(kRed));
        const std::string expected = runOf(
            {{'w', 1}, {'k', pen1}, {'r', at(30) - at(10) - 2 * pen1}, {'k', pen1}, {'w', 1}});
        EXPECT_EQ(deviceRun(surface, at(10) - 1, at(20), at(30) - at(10) + 2, true), expected);
        EXPECT_EQ(deviceRun(surface, at(20), at(10) - 1, at(30) - at(10) + 2, false), expected);

        // Two red squares that touch in the design touch on the screen: no white between.
        GdiSurface touching(80, 60, fonts, scale);
        touching.rectangle(TRect{10, 10, 20, 20}, PenState{kRed, 1}, solid(kRed));
        touching.rectangle(TRect{20, 10, 30, 20}, PenState{kRed, 1}, solid(kRed));
        EXPECT_EQ(deviceRun(touching, at(10), at(15), at(30) - at(10), true),
                  runOf({{'r', at(30) - at(10)}}));

        // Grid lines every 7 design pixels: each is pen1 device pixels from its scaled coordinate,
        // from the line's scaled start to its scaled end, the end point left out.
        GdiSurface grid(80, 60, fonts, scale);
        for (int x = 5; x < 60; x += 7) {
            grid.line({x, 2}, {x, 40}, kPen1);
        }
        for (int x = 5; x < 60; x += 7) {
            EXPECT_EQ(deviceRun(grid, at(x) - 1, at(20), pen1 + 2, true),
                      runOf({{'w', 1}, {'k', pen1}, {'w', 1}}))
                << "the line at " << x;
            EXPECT_EQ(grid.pixel(at(x), at(2) - 1), kWhite) << "before the line's start";
            EXPECT_EQ(grid.pixel(at(x), at(2)), kBlack) << "the line's start";
            EXPECT_EQ(grid.pixel(at(x), at(40) - 1), kBlack) << "the line's last pixel";
            EXPECT_EQ(grid.pixel(at(x), at(40)), kWhite) << "the end point left out";
        }
        // A line drawn backwards covers the same design pixels: from its end point's next one.
        GdiSurface backwards(80, 60, fonts, scale);
        backwards.line({40, 30}, {20, 30}, kPen1);
        EXPECT_EQ(backwards.pixel(at(21), at(30)), kBlack);
        EXPECT_EQ(backwards.pixel(at(41) - 1, at(30)), kBlack);
        EXPECT_EQ(backwards.pixel(at(21) - 1, at(30)), kWhite);
        EXPECT_EQ(backwards.pixel(at(41), at(30)), kWhite);

        // The board's 2-pixel frame: from the scaled start of the pen's first design pixel, as
        // wide as the pen scaled and rounded down.
        GdiSurface frame(80, 60, fonts, scale);
        frame.rectangle(TRect{10, 10, 40, 40}, kPen2, kClear);
        EXPECT_EQ(deviceRun(frame, at(9) - 1, at(25), pen2 + 2, true),
                  runOf({{'w', 1}, {'k', pen2}, {'w', 1}}));
        EXPECT_EQ(deviceRun(frame, at(40) - pen2 - 1, at(25), pen2 + 2, true),
                  runOf({{'w', 1}, {'k', pen2}, {'w', 1}}));
    }
}

// Text is drawn in the font scaled, from its scaled corner; its width is told in design pixels.
TEST(ScaledGdiCanvas, DrawsTextInTheScaledFontAndMeasuresItInDesignPixels) {
    win32port::FontCache fonts;
    const forms::FontState font{"Verdana", 29, true, kBlack};
    // The rows and columns of ink of a text drawn at (10, 10).
    const auto inkBox = [&fonts, &font](double factor, RECT& box) {
        const win32port::DisplayScale scale{factor};
        GdiSurface surface(120, 80, fonts, scale);
        surface.textOut(10, 10, "42", font, kClear);
        box = RECT{surface.deviceWidth(), surface.deviceHeight(), -1, -1};
        for (int y = 0; y < surface.deviceHeight(); ++y) {
            for (int x = 0; x < surface.deviceWidth(); ++x) {
                if (surface.pixel(x, y) != kWhite) {
                    box = RECT{std::min(box.left, static_cast<LONG>(x)),
                               std::min(box.top, static_cast<LONG>(y)),
                               std::max(box.right, static_cast<LONG>(x + 1)),
                               std::max(box.bottom, static_cast<LONG>(y + 1))};
                }
            }
        }
        return surface.textWidth("42", font);
    };
    RECT design{};
    const int designWidth = inkBox(1.0, design);
    ASSERT_LT(design.left, design.right) << "the text is drawn";
    for (const double factor : {1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        RECT scaled{};
        const int width = inkBox(factor, scaled);
        EXPECT_NEAR(scaled.bottom - scaled.top, (design.bottom - design.top) * factor, 2.0)
            << "the glyphs are as high as the design's scaled";
        EXPECT_NEAR(scaled.right - scaled.left, (design.right - design.left) * factor, 3.0)
            << "the glyphs are as wide as the design's scaled";
        EXPECT_GE(scaled.top, forms::ScaledCoordinate(10, factor)) << "below the scaled corner";
        EXPECT_GE(scaled.left, forms::ScaledCoordinate(10, factor)) << "right of the scaled corner";
        EXPECT_NEAR(width, designWidth, 2) << "the width in design pixels";
    }
}

// A bitmap is drawn at the factor too and copied pixel for pixel to its scaled place; a surface
// follows the window's factor when it changes, white at its new size.
TEST(ScaledGdiCanvas, CopiesBitmapsAtTheFactorAndFollowsANewFactor) {
    win32port::FontCache fonts;
    win32port::DisplayScale scale{1.5};
    GdiSurface surface(80, 60, fonts, scale);
    GdiSurface bitmap(10, 10, fonts, scale);
    bitmap.rectangle(TRect{0, 0, 10, 10}, PenState{kRed, 1}, solid(kRed));
    surface.draw(20, 30, bitmap);
    EXPECT_EQ(deviceRun(surface, 29, 50, 17, true), runOf({{'w', 1}, {'r', 15}, {'w', 1}}));
    EXPECT_EQ(deviceRun(surface, 35, 44, 17, false), runOf({{'w', 1}, {'r', 15}, {'w', 1}}));

    scale.factor = 2.0;
    surface.followScale();
    EXPECT_EQ(surface.width(), 80) << "the design size stays";
    EXPECT_EQ(surface.deviceWidth(), 160);
    EXPECT_EQ(surface.deviceHeight(), 120);
    EXPECT_EQ(surface.pixel(35, 50), kWhite) << "the picture of the old factor is gone";
    // Drawing follows by itself, the bitmap too.
    bitmap.rectangle(TRect{0, 0, 10, 10}, PenState{kRed, 1}, solid(kRed));
    surface.draw(20, 30, bitmap);
    EXPECT_EQ(deviceRun(surface, 39, 70, 22, true), runOf({{'w', 1}, {'r', 20}, {'w', 1}}));
}

TEST(GdiCanvas, TextHasABackgroundOnlyWithASolidBrush) {
    win32port::FontCache fonts;
    const forms::FontState font{"Verdana", 29, true, kBlack};
    for (const bool clear : {true, false}) {
        GdiSurface surface(100, 60, fonts);
        surface.rectangle(TRect{0, 0, 100, 60}, PenState{kRed, 1}, solid(kRed));
        surface.textOut(10, 10, "Z", font, clear ? kClear : solid(kGreen));
        const COLORREF corner = surface.pixel(10, 10);
        EXPECT_EQ(corner, clear ? kRed : kGreen)
            << (clear ? "text with a clear brush has no background"
                      : "text with a solid brush has its background");
        bool inked = false;
        for (int y = 10; y < 50 && !inked; ++y) {
            for (int x = 10; x < 40 && !inked; ++x) {
                inked = surface.pixel(x, y) == kBlack;
            }
        }
        EXPECT_TRUE(inked) << "the glyph is drawn in the font colour";
    }
}

TEST(GdiCanvas, MeasuresTextWidths) {
    win32port::FontCache fonts;
    GdiSurface surface(10, 10, fonts);
    const forms::FontState font{"Verdana", 29, true, kBlack};
    const int one = surface.textWidth("4", font);
    const int three = surface.textWidth("421", font);
    EXPECT_GT(one, 0) << "a character has a width";
    EXPECT_GT(three, 2 * one) << "three characters are wider than two";
    EXPECT_EQ(surface.textWidth("", font), 0) << "an empty text has no width";
    const forms::FontState small{"Verdana", 12, false, kBlack};
    EXPECT_LT(surface.textWidth("Züge 10", small), surface.textWidth("Züge 10", font))
        << "the 12-pixel font is narrower than the 29-pixel bold one";
}

TEST(GdiCanvas, AnEmptyBitmapHasNoSizeAndNoPixels) {
    win32port::FontCache fonts;
    GdiSurface surface(0, 0, fonts);
    surface.rectangle(TRect{0, 0, 10, 10}, kPen1, solid(kRed));  // must not fail
    EXPECT_EQ(surface.width(), 0) << "an empty bitmap has no size";
    EXPECT_EQ(surface.height(), 0) << "an empty bitmap has no size";
    EXPECT_EQ(surface.pixel(0, 0), CLR_INVALID) << "an empty bitmap has no pixels";
}

TEST(Utf16Edge, ConvertsBothWays) {
    struct Conversion {
        std::string utf8;
        std::wstring utf16;
    };
    const std::vector<Conversion> conversions = {
        {"", L""},
        {"Zellbild", L"Zellbild"},
        {"Z\xC3\xBCge 0", L"Z\u00FCge 0"},
        {"L\xC3\xB6sung", L"L\u00F6sung"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},  // beyond the basic plane: a surrogate pair
    };
    for (const Conversion& conversion : conversions) {
        EXPECT_EQ(win32port::toWide(conversion.utf8), conversion.utf16)
            << "to UTF-16: " << conversion.utf8;
        EXPECT_EQ(win32port::toUtf8(conversion.utf16), conversion.utf8)
            << "to UTF-8: " << conversion.utf8;
    }
    // A stray byte does not swallow the rest of the text.
    EXPECT_EQ(win32port::toWide("a\xFF"
                                "b"),
              L"a\uFFFDb")
        << "an invalid byte becomes U+FFFD";
}
