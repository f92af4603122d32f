// The drawing rules as one table of shapes and the pixels they must give; every port's canvas is
// tested against it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/port.h"

namespace testing_support {

// Describes, as data, what a canvas must paint: each case pairs a function that draws with a list
// of pixels and the colours they must have afterwards. A test gives the function a white surface
// and a way to make further bitmaps, then compares the listed pixels. The probes are samples,
// mostly placed on both sides of an edge, so a pixel that no probe names is not checked. The cases
// share pens, brushes and a helper that draws a board cell, all of which live as long as the
// table.
struct PixelProbe {
    int x;
    int y;
    forms::TColor expected;  // 0x00BBGGRR
};

// Makes a white bitmap of the port under test.
using BitmapMaker = std::function<std::unique_ptr<forms::CanvasDevice>(int width, int height)>;

// `draw` runs first and the probes apply to the finished surface, so a later shape in the same
// case may paint over an earlier one. The maker is there for cases that need a second bitmap as a
// source.
struct DrawingCase {
    const char* what;
    std::function<void(forms::CanvasDevice& surface, const BitmapMaker& makeBitmap)> draw;
    std::vector<PixelProbe> probes;
};

// Every case draws on a white surface of kSurfaceWidth x kSurfaceHeight.
constexpr int kSurfaceWidth = 80;
// Probes must stay within 0 to 79 across and 0 to 59 down. The clipping case depends on this size,
// as does the one that first floods the whole surface.
constexpr int kSurfaceHeight = 60;

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. The drawing functions run after this function has returned; they can name the pens
// and helpers without capturing them only because those are static.
inline const std::vector<DrawingCase>& drawingRuleCases() {
    using forms::BrushState;
    using forms::CanvasDevice;
    using forms::PenState;
    using forms::TBrushStyle;
    using forms::TRect;
    constexpr forms::TColor kBlack = 0x000000;
    constexpr forms::TColor kWhite = 0xFFFFFF;
    // Red sits in the lowest byte, so 0x0000FF is red and not blue.
    constexpr forms::TColor kRed = 0x0000FF;
    // 49407 is 0x00C0FF: blue 0x00, green 0xC0 = 192, red 0xFF = 255.
    constexpr forms::TColor kOrange = 49407;  // the filled cell: RGB 255, 192, 0
    constexpr forms::TColor kYellow = 0x00FFFF;
    constexpr forms::TColor kHighlight = 0xD77800;  // the board cursor's: RGB 0, 120, 215
    static const PenState kPen1{kBlack, 1};
    static const PenState kPen2{kBlack, 2};
    static const auto solid = [](forms::TColor color) {
        return BrushState{color, TBrushStyle::bsSolid};
    };
    // The white here must never reach the surface, since a clear brush paints nothing.
    static const BrushState kClear{kWhite, TBrushStyle::bsClear};
    // A board cell from (0, 0) with its grid lines at 0 and 50, and the cursor's frame in it:
    // a 2-pixel pen with a clear brush, bounds (2, 2, 50, 50).
    static const auto cellWithCursor = [](CanvasDevice& d, const std::function<void()>& content) {
        // Lines stop before their end point, so each covers 0 to 55 and runs past the crossing at
        // 50.
        for (const int at : {0, 50}) {
            d.line({at, 0}, {at, 56}, kPen1);
            d.line({0, at}, {56, at}, kPen1);
        }
        content();
        // Drawn after the content, so only the clear brush keeps the cell visible. The 2-pixel
        // frame takes columns 1 and 2 on the left and 48 and 49 on the right, leaving 3 to 47 to
        // the content.
        d.rectangle(TRect{2, 2, 50, 50}, PenState{kHighlight, 2}, kClear);
    };

    static const std::vector<DrawingCase> cases = {
        {"1-pixel rectangle: outline from left to right - 1, fill inside",
         [](CanvasDevice& d, const BitmapMaker&) {
             d.rectangle(TRect{10, 10, 20, 20}, kPen1, solid(kRed));
         },
         {{10, 10, kBlack},
          {19, 19, kBlack},
          {19, 15, kBlack},
          {15, 19, kBlack},
          {11, 11, kRed},
          {18, 18, kRed},
          {20, 15, kWhite},
          {15, 20, kWhite},
          {9, 15, kWhite}}},
        {"2-pixel frame: centred on the outline, the extra pixel up and left",
         [](CanvasDevice& d, const BitmapMaker&) {
             // The left edge at 10 covers columns 9 and 10, the right edge at 19 covers 18 and 19,
             // so the fill is left with 11 to 17.
             d.rectangle(TRect{10, 10, 20, 20}, kPen2, solid(kRed));
         },
         {{8, 15, kWhite},
          {9, 15, kBlack},
          {10, 15, kBlack},
          {11, 15, kRed},
          {17, 15, kRed},
          {18, 15, kBlack},
          {19, 15, kBlack},
          {20, 15, kWhite},
          {15, 9, kBlack},
          {15, 19, kBlack},
          {15, 20, kWhite},
          {9, 9, kBlack}}},
        {"clear brush: the inside keeps what was there",
         [](CanvasDevice& d, const BitmapMaker&) {
             // The pen is red as well, or the flooded surface would get an outline of another
             // colour.
             d.rectangle(TRect{0, 0, 80, 60}, PenState{kRed, 1}, solid(kRed));
             d.rectangle(TRect{10, 10, 20, 20}, kPen1, kClear);
         },
         {{15, 15, kRed}, {10, 15, kBlack}, {19, 15, kBlack}}},
        {"lines leave out their end point, in either direction",
         [](CanvasDevice& d, const BitmapMaker&) {
             d.line({10, 30}, {20, 30}, kPen1);
             d.line({40, 10}, {40, 20}, kPen1);
             // Drawn from right to left: 30 down to 21 are painted and 20 stays white. Dropping
             // the larger coordinate instead of the end point would fail here.
             d.line({30, 40}, {20, 40}, kPen1);
         },
         {{10, 30, kBlack},
          {19, 30, kBlack},
          {20, 30, kWhite},
          {9, 30, kWhite},
          {40, 10, kBlack},
          {40, 19, kBlack},
          {40, 20, kWhite},
          {30, 40, kBlack},
          {21, 40, kBlack},
          {20, 40, kWhite}}},
        {"the red mark: a 10-pixel ellipse, filled, outlined, corners outside",
         [](CanvasDevice& d, const BitmapMaker&) {
             // The curve leaves (12, 10) white and reaches the top row at (13, 10). As with
             // rectangles, the right and bottom bounds lie outside: column 19 is painted, column
             // 20 is not.
             d.ellipse(TRect{10, 10, 20, 20}, kPen1, solid(kRed));
         },
         {{14, 14, kRed},
          {15, 15, kRed},
          {10, 10, kWhite},
          {19, 19, kWhite},
          {12, 10, kWhite},
          {13, 10, kBlack},
          {16, 10, kBlack},
          {10, 14, kBlack},
          {19, 14, kBlack},
          {20, 14, kWhite},
          {14, 20, kWhite}}},
        {"the revealed error: a 16-pixel circle over an orange cell",
         [](CanvasDevice& d, const BitmapMaker&) {
             d.roundRect(TRect{0, 0, 45, 45}, 5, 5, kPen1, solid(kOrange));
             // The circle spans 14 to 29, so the corner of its bounds at (14, 14) and the pixel at
             // (30, 22) must still show the cell's orange.
             d.ellipse(TRect{14, 14, 30, 30}, kPen1, solid(kYellow));
         },
         {{21, 21, kYellow},
          {22, 14, kBlack},
          {14, 22, kBlack},
          {14, 14, kOrange},
          {30, 22, kOrange}}},
        {"a filled cell: 45 x 45 with 5 x 5 corners; only the corner pixel is cut",
         [](CanvasDevice& d, const BitmapMaker&) {
             // The square starts at different x and y, so a port that mixed up the axes would miss
             // the probes.
             d.roundRect(TRect{10, 5, 55, 50}, 5, 5, kPen1, solid(kOrange));
         },
         {{10, 5, kWhite},
          {11, 5, kBlack},
          {10, 6, kBlack},
          {32, 27, kOrange},
          {11, 6, kOrange},
          {54, 49, kWhite},
          {53, 49, kBlack},
          {54, 27, kBlack},
          {55, 27, kWhite},
          {32, 50, kWhite}}},
        {"the board cursor around a filled cell: inside the grid lines, outside the square",
         [](CanvasDevice& d, const BitmapMaker&) {
             // Read along row 25, the probes give grid line at 0, cursor at 1 and 2, cell outline
             // at 3 and 47, cursor at 48 and 49, grid line at 50; nothing overlaps.
             cellWithCursor(d, [&d] {
                 d.roundRect(TRect{3, 3, 48, 48}, 5, 5, kPen1, solid(kOrange));
             });
         },
         {{0, 25, kBlack},    {1, 25, kHighlight},  {2, 25, kHighlight},  {3, 25, kBlack},
          {25, 25, kOrange},  {47, 25, kBlack},     {48, 25, kHighlight}, {49, 25, kHighlight},
          {50, 25, kBlack},   {25, 0, kBlack},      {25, 1, kHighlight},  {25, 2, kHighlight},
          {25, 3, kBlack},    {25, 48, kHighlight}, {25, 49, kHighlight}, {25, 50, kBlack},
          {1, 1, kHighlight}, {49, 49, kHighlight}, {1, 49, kHighlight},  {49, 1, kHighlight}}},
        {"the board cursor around a red mark and on white: the cell keeps its inside",
         [](CanvasDevice& d, const BitmapMaker&) {
             // As the clear brush carries white, a port that wrongly filled with it would be
             // caught by the mark's red and black probes, not by the white ones.
             cellWithCursor(d, [&d] { d.ellipse(TRect{20, 20, 30, 30}, kPen1, solid(kRed)); });
         },
         {{25, 25, kRed},
          {20, 25, kBlack},
          {10, 25, kWhite},
          {3, 3, kWhite},
          {47, 47, kWhite},
          {1, 25, kHighlight},
          {2, 25, kHighlight},
          {48, 25, kHighlight},
          {49, 25, kHighlight},
          {25, 2, kHighlight},
          {25, 49, kHighlight},
          {0, 25, kBlack},
          {50, 25, kBlack}}},
        {"a copy is placed by its corner and clipped at every edge",
         [](CanvasDevice& d, const BitmapMaker& makeBitmap) {
             const auto bitmap = makeBitmap(10, 10);
             bitmap->rectangle(TRect{0, 0, 10, 10}, PenState{kRed, 1}, solid(kRed));
             // Half of the bitmap falls off each way: its pixels 5 to 9 land on 0 to 4, and the
             // second copy keeps only 75 to 79 by 55 to 59. The bitmap is freed when this function
             // ends, so the surface must hold its own copy of the pixels by then.
             d.draw(-5, -5, *bitmap);
             d.draw(75, 55, *bitmap);
         },
         {{0, 0, kRed},
          {4, 4, kRed},
          {5, 5, kWhite},
          {5, 0, kWhite},
          {79, 59, kRed},
          {75, 55, kRed},
          {74, 55, kWhite}}},
    };
    return cases;
}

}  // namespace testing_support
