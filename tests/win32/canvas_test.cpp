// Checks the GDI canvas against the table of the drawing rules, and the UTF-8/UTF-16 edge.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
