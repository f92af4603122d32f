// Checks the GDI canvas against the table of shapes and pixels, and the UTF-8/UTF-16 edge.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ports/win32/gdi_canvas.h"
#include "platform/ports/win32/utf16.h"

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

struct Probe {
    int x;
    int y;
    COLORREF expected;
};

struct Case {
    const char* what;
    std::function<void(GdiSurface&)> draw;
    std::vector<Probe> probes;
};

// Every case draws on its own white 60 x 60 surface.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"1-pixel rectangle: outline on left..right-1, fill inside, right/bottom outside",
         [](GdiSurface& s) {
             s.rectangle(TRect{10, 10, 20, 20}, kPen1, solid(kRed));
         },
         {{10, 10, kBlack},
          {19, 10, kBlack},
          {10, 19, kBlack},
          {19, 19, kBlack},
          {15, 10, kBlack},
          {11, 11, kRed},
          {18, 18, kRed},
          {20, 15, kWhite},
          {15, 20, kWhite},
          {9, 15, kWhite}}},
        {"rectangle with a clear brush keeps what is inside",
         [](GdiSurface& s) {
             s.rectangle(TRect{0, 0, 60, 60}, PenState{kGreen, 1}, solid(kGreen));
             s.rectangle(TRect{10, 10, 20, 20}, kPen1, kClear);
         },
         {{10, 15, kBlack}, {15, 15, kGreen}, {19, 15, kBlack}}},
        {"2-pixel frame centred on the outline, one pixel further up and left",
         [](GdiSurface& s) {
             s.rectangle(TRect{10, 10, 30, 30}, kPen2, solid(kWhite));
         },
         {{9, 20, kBlack},
          {10, 20, kBlack},
          {11, 20, kWhite},
          {28, 20, kBlack},
          {29, 20, kBlack},
          {30, 20, kWhite},
          {20, 9, kBlack},
          {20, 10, kBlack},
          {20, 11, kWhite},
          {20, 28, kBlack},
          {20, 29, kBlack},
          {20, 30, kWhite},
          {8, 20, kWhite},
          {27, 20, kWhite}}},
        {"horizontal line leaves out its end point",
         [](GdiSurface& s) {
             s.line(TPoint{10, 30}, TPoint{40, 30}, kPen1);
         },
         {{10, 30, kBlack},
          {39, 30, kBlack},
          {40, 30, kWhite},
          {25, 29, kWhite},
          {25, 31, kWhite}}},
        {"vertical line leaves out its end point",
         [](GdiSurface& s) {
             s.line(TPoint{30, 10}, TPoint{30, 40}, kPen1);
         },
         {{30, 10, kBlack}, {30, 39, kBlack}, {30, 40, kWhite}, {29, 25, kWhite}}},
        {"red mark: ellipse filled with the brush, outlined, corners untouched",
         [](GdiSurface& s) {
             s.ellipse(TRect{20, 20, 30, 30}, kPen1, solid(kRed));
         },
         {{24, 24, kRed},
          {25, 25, kRed},
          {20, 24, kBlack},
          {29, 25, kBlack},
          {24, 20, kBlack},
          {25, 29, kBlack},
          {20, 20, kWhite},
          {29, 29, kWhite},
          {30, 25, kWhite},
          {25, 30, kWhite}}},
        {"filled cell: 45 x 45 rounded rectangle with 5 x 5 corners",
         [](GdiSurface& s) {
             s.roundRect(TRect{5, 5, 50, 50}, 5, 5, kPen1, solid(kOrange));
         },
         {{27, 27, kOrange},
          {6, 27, kOrange},
          {48, 27, kOrange},
          {5, 27, kBlack},
          {49, 27, kBlack},
          {27, 5, kBlack},
          {27, 49, kBlack},
          {50, 27, kWhite},
          {27, 50, kWhite},
          {5, 5, kWhite},
          {49, 49, kWhite}}},
        {"opaque copy of a bitmap at an offset",
         [](GdiSurface& s) {
             win32port::FontCache fonts;
             GdiSurface bitmap(10, 10, fonts);
             bitmap.rectangle(TRect{0, 0, 10, 10}, PenState{kRed, 1}, solid(kGreen));
             s.draw(40, 40, bitmap);
         },
         {{40, 40, kRed}, {45, 45, kGreen}, {49, 49, kRed}, {50, 50, kWhite}, {39, 45, kWhite}}},
    };
    return table;
}

int failures = 0;

void expect(bool condition, const std::string& what) {
    if (!condition) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

void checkShapeTable() {
    win32port::FontCache fonts;
    for (const Case& shape : cases()) {
        GdiSurface surface(60, 60, fonts);
        shape.draw(surface);
        for (const Probe& probe : shape.probes) {
            const COLORREF got = surface.pixel(probe.x, probe.y);
            char detail[160];
            std::snprintf(detail, sizeof(detail), " at (%d, %d): expected %06lx, got %06lx",
                          probe.x, probe.y, static_cast<unsigned long>(probe.expected),
                          static_cast<unsigned long>(got));
            expect(got == probe.expected, shape.what + std::string(detail));
        }
    }
}

// The top-left pixel of a text cell is background (the font's internal leading): it shows the
// brush colour with a solid brush and what lay beneath with a clear one.
void checkTextBackground() {
    win32port::FontCache fonts;
    const forms::FontState font{"Verdana", 29, true, kBlack};
    for (const bool clear : {true, false}) {
        GdiSurface surface(100, 60, fonts);
        surface.rectangle(TRect{0, 0, 100, 60}, PenState{kRed, 1}, solid(kRed));
        surface.textOut(10, 10, "Z", font, clear ? kClear : solid(kGreen));
        const COLORREF corner = surface.pixel(10, 10);
        expect(corner == (clear ? kRed : kGreen),
               clear ? "text with a clear brush has no background"
                     : "text with a solid brush has its background");
        bool inked = false;
        for (int y = 10; y < 50 && !inked; ++y) {
            for (int x = 10; x < 40 && !inked; ++x) {
                inked = surface.pixel(x, y) == kBlack;
            }
        }
        expect(inked, "the glyph is drawn in the font colour");
    }
}

void checkTextWidth() {
    win32port::FontCache fonts;
    GdiSurface surface(10, 10, fonts);
    const forms::FontState font{"Verdana", 29, true, kBlack};
    const int one = surface.textWidth("4", font);
    const int three = surface.textWidth("421", font);
    expect(one > 0, "a character has a width");
    expect(three > 2 * one, "three characters are wider than two");
    expect(surface.textWidth("", font) == 0, "an empty text has no width");
    const forms::FontState small{"Verdana", 12, false, kBlack};
    expect(surface.textWidth("Züge 10", small) < surface.textWidth("Züge 10", font),
           "the 12-pixel font is narrower than the 29-pixel bold one");
}

void checkEmptySurface() {
    win32port::FontCache fonts;
    GdiSurface surface(0, 0, fonts);
    surface.rectangle(TRect{0, 0, 10, 10}, kPen1, solid(kRed));  // must not fail
    expect(surface.width() == 0 && surface.height() == 0, "an empty bitmap has no size");
    expect(surface.pixel(0, 0) == CLR_INVALID, "an empty bitmap has no pixels");
}

void checkUtf16Edge() {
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
        expect(win32port::toWide(conversion.utf8) == conversion.utf16,
               "to UTF-16: " + conversion.utf8);
        expect(win32port::toUtf8(conversion.utf16) == conversion.utf8,
               "to UTF-8: " + conversion.utf8);
    }
    // A stray byte does not swallow the rest of the text.
    expect(win32port::toWide("a\xFF"
                             "b") == L"a\uFFFDb",
           "an invalid byte becomes U+FFFD");
}

}  // namespace

int main() {
    checkShapeTable();
    checkTextBackground();
    checkTextWidth();
    checkEmptySurface();
    checkUtf16Edge();
    if (failures != 0) {
        std::printf("%d check(s) failed\n", failures);
        return 1;
    }
    std::printf("GDI canvas and text conversions: all checks passed\n");
    return 0;
}
