// Tests of where and at what scale a window goes on a screen: placement, the factor's choice and
// the mapping between design and device pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/forms/screen.h"

using forms::TRect;

// Half the leftover space is added to the area's corner, and a negative leftover counts as 0. On
// the second screen 1280 + (1280 - 1016) / 2 = 1412 and 100 + (1024 - 758) / 2 = 233. An odd
// leftover of 9 gives 4, the spare pixel going to the right.
TEST(ScreenCentredPosition, CentresWhereTheWindowFitsAndKeepsItsCornerOnTheScreenWhereNot) {
    struct Case {
        const char* what;
        TRect workArea;
        int width;
        int height;
        forms::TPoint expected;
    };
    // The window with its frame is about 1016 x 758 pixels on a desktop with a window manager.
    const std::vector<Case> cases = {
        {"fits", {0, 0, 1280, 1024}, 1016, 758, {132, 133}},
        {"an odd leftover splits to the left and top", {0, 0, 1025, 769}, 1016, 758, {4, 5}},
        {"exactly as large as the area", {0, 0, 1016, 758}, 1016, 758, {0, 0}},
        {"too high: the title bar at the top", {0, 0, 1024, 600}, 1016, 758, {4, 0}},
        {"too high below a panel", {0, 32, 1024, 600}, 1016, 758, {4, 32}},
        {"too wide and too high", {0, 0, 800, 600}, 1016, 758, {0, 0}},
        {"too wide only", {0, 0, 800, 1024}, 1016, 758, {0, 133}},
        {"too large on a screen left of the primary", {-1024, 0, 0, 600}, 1016, 758, {-1020, 0}},
        {"on a second screen with an offset", {1280, 100, 2560, 1124}, 1016, 758, {1412, 233}},
        {"a small box", {0, 0, 1024, 600}, 300, 120, {362, 240}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(forms::ScreenCentredPosition(entry.workArea, entry.width, entry.height),
                  entry.expected);
    }
}

// The right and bottom limits apply first and the left and top ones last, so a window that is too
// large keeps its top left corner visible. The window of 1516 x 1137 goes to 1920 - 1516 = 404
// across, but 1040 - 1137 = -97 becomes 0 down.
TEST(FittedPosition, MovesTheWindowInsideAsLittleAsItTakesAndKeepsItsCornerOnTheScreen) {
    struct Case {
        const char* what;
        TRect workArea;
        TRect window;
        forms::TPoint expected;
    };
    // Right and bottom edges are exclusive, as in Right - Left = width, so a window whose edges
    // equal the area's is still inside and stays.
    const std::vector<Case> cases = {
        {"inside already: stays", {0, 0, 1920, 1040}, {100, 50, 1116, 808}, {100, 50}},
        {"exactly on the area: stays", {0, 0, 1016, 758}, {0, 0, 1016, 758}, {0, 0}},
        {"past the right and bottom edges", {0, 0, 1920, 1040}, {1000, 400, 2516, 1537}, {404, 0}},
        {"one pixel past the bottom", {0, 0, 1920, 1040}, {10, 283, 1026, 1041}, {10, 282}},
        {"before the left and top edges", {0, 40, 1920, 1080}, {-30, 10, 986, 768}, {0, 40}},
        {"on a second screen, past its right edge",
         {1920, 0, 4480, 1400},
         {4000, 100, 5524, 1237},
         {2956, 100}},
        {"too high: the title bar at the top", {0, 0, 1366, 728}, {200, 100, 1216, 858}, {200, 0}},
        {"too wide and too high", {0, 0, 800, 600}, {-50, 300, 966, 1058}, {0, 0}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(forms::FittedPosition(entry.workArea, entry.window), entry.expected);
    }
}

namespace {

// The main window's client area in design pixels, and its frame with a menu bar at 96 dpi.
constexpr int kClientWidth = 1008;
// With the frame the window takes 1008 + 16 = 1024 by 709 + 59 = 768 pixels at factor 1.
constexpr int kClientHeight = 709;
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 59;

}  // namespace

// On the 144 dpi full HD screen the room is 1040 - 88 = 952 pixels high, but 709 * 1.5 needs 1064,
// so the factor drops to about 952 / 709 = 1.34. At 800 x 480 the height would allow only 421 /
// 709 = 0.59, and the floor of 0.75 wins although the window then does not fit.
TEST(WindowScale, IsTheDensityWhereTheWindowFitsAndTheLargestFittingFactorDownToTheFloor) {
    struct Case {
        const char* what;
        forms::TScreenReport screen;
        double expected;  // NaN: checked by the fit below instead
    };
    // NaN compares unequal even to itself, so the loop has to recognise it with std::isnan.
    const double fitted = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"96 dpi, full HD", {1.0, {0, 0, 1920, 1040}, kFrameWidth, kFrameHeight}, 1.0},
        {"144 dpi, 2560 x 1440", {1.5, {0, 0, 2560, 1400}, 24, 88}, 1.5},
        {"192 dpi, 4K", {2.0, {0, 0, 3840, 2120}, 32, 118}, 2.0},
        {"120 dpi, full HD", {1.25, {0, 0, 1920, 1040}, 20, 74}, 1.25},
        {"exactly as high as the work area",
         {1.0, {0, 0, 1920, kClientHeight + kFrameHeight}, kFrameWidth, kFrameHeight},
         1.0},
        {"exactly as wide as the work area",
         {1.0, {0, 0, kClientWidth + kFrameWidth, 1040}, kFrameWidth, kFrameHeight},
         1.0},
        {"144 dpi on full HD with a taskbar: too high at 1.5",
         {1.5, {0, 0, 1920, 1040}, 24, 88},
         fitted},
        {"1366 x 768 with a taskbar", {1.0, {0, 0, 1366, 728}, kFrameWidth, kFrameHeight}, fitted},
        {"a second screen with an offset and a panel",
         {1.0, {1920, 40, 3286, 768}, kFrameWidth, kFrameHeight},
         fitted},
        {"1024 x 600: above the floor",
         {1.0, {0, 0, 1024, 600}, kFrameWidth, kFrameHeight},
         fitted},
        {"800 x 480: the floor", {1.0, {0, 0, 800, 480}, kFrameWidth, kFrameHeight}, 0.75},
        {"a dense small screen: the floor", {2.0, {0, 0, 800, 480}, 32, 118}, 0.75},
        {"no density reported", {0.0, {0, 0, 1920, 1040}, kFrameWidth, kFrameHeight}, 1.0},
        {"a density that is no number",
         {std::numeric_limits<double>::quiet_NaN(), {0, 0, 1920, 1040}, kFrameWidth, kFrameHeight},
         1.0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const double factor = forms::WindowScale(entry.screen, kClientWidth, kClientHeight);
        if (!std::isnan(entry.expected)) {
            EXPECT_EQ(factor, entry.expected);
            continue;
        }
        // Fitted: below the density, the window with its frame fits, and it fills the work area
        // along the axis that decided (no whole pixel more would fit).
        const TRect& area = entry.screen.workArea;
        // The frame is reported in device pixels at the screen's own density, so it is subtracted
        // unscaled; only the client area shrinks with the factor.
        const int roomWidth = area.Right - area.Left - entry.screen.frameWidth;
        const int roomHeight = area.Bottom - area.Top - entry.screen.frameHeight;
        EXPECT_LT(factor, entry.screen.density);
        // Strictly above the floor, because a factor held at the floor need not fit; those rows
        // carry an exact expected value instead.
        EXPECT_GT(factor, forms::kSmallestWindowScale);
        const int width = forms::ScaledCoordinate(kClientWidth, factor);
        const int height = forms::ScaledCoordinate(kClientHeight, factor);
        EXPECT_LE(width, roomWidth);
        EXPECT_LE(height, roomHeight);
        EXPECT_TRUE(width == roomWidth || height == roomHeight) << width << " x " << height;
    }
}

// The room is 767 - 59 = 708 pixels for 709 design pixels. The factor 708 / 709 must scale the
// height back to exactly 708, with no pixel lost or gained by rounding.
TEST(WindowScale, AWorkAreaOnePixelShortShrinksTheWindowByThatPixel) {
    const forms::TScreenReport screen{
        1.0, {0, 0, 1920, kClientHeight + kFrameHeight - 1}, kFrameWidth, kFrameHeight};
    const double factor = forms::WindowScale(screen, kClientWidth, kClientHeight);
    EXPECT_LT(factor, 1.0);
    EXPECT_EQ(forms::ScaledCoordinate(kClientHeight, factor), kClientHeight - 1);
}

// Scaling rounds fractions up and mapping back rounds down, which makes the two fit together. At
// 1.5 design pixel 0 covers device pixels 0 and 1, since 1.5 goes up to 2, and device pixel 1 maps
// back to 0.
TEST(ScaledCoordinate, RoundsEachEdgeAndDesignCoordinateMapsEveryDevicePixelBack) {
    for (const double factor : {0.75, 0.7645, 0.9986, 1.0, 1.25, 1.3441, 1.5, 1.75, 2.0, 2.75}) {
        SCOPED_TRACE(factor);
        // Every device pixel of the window's width lies in the scaled extent of the design pixel
        // it maps back to.
        for (int device = 0; device < forms::ScaledCoordinate(kClientWidth, factor); ++device) {
            // Below factor 1 some design pixels get no device pixel: at 0.75 pixel 3 runs from 3
            // to 3, and device pixel 3 maps to 4. Hence the check starts from device pixels.
            const int design = forms::DesignCoordinate(device, factor);
            ASSERT_LE(forms::ScaledCoordinate(design, factor), device) << device;
            ASSERT_GT(forms::ScaledCoordinate(design + 1, factor), device) << device;
        }
        // The centre of a scaled 50-pixel cell lands in that cell.
        for (int cell = 0; cell < 10; ++cell) {
            const int left = forms::ScaledCoordinate(cell * 50, factor);
            const int right = forms::ScaledCoordinate((cell + 1) * 50, factor);
            // At 1.5 cell 1 spans 75 to 150; its middle, 112, maps to 74, and 74 / 50 is 1.
            EXPECT_EQ(forms::DesignCoordinate((left + right) / 2, factor) / 50, cell);
        }
    }
    EXPECT_EQ(forms::ScaledRect(TRect{10, 20, 60, 70}, 1.5), (TRect{15, 30, 90, 105}));
    // Each edge is scaled by itself: 1.25 goes up to 2 and 3.75 to 4, so touching rectangles still
    // share an edge.
    EXPECT_EQ(forms::ScaledRect(TRect{1, 1, 3, 3}, 1.25), (TRect{2, 2, 4, 4}));
    // A product a hair off a whole number stays on it.
    EXPECT_EQ(forms::ScaledCoordinate(3, 1.0 / 3.0 * 3.0), 3);
    // In doubles the product is slightly above 3, which plain rounding up would turn into 4.
    EXPECT_EQ(forms::ScaledCoordinate(5, 0.2 * 3.0), 3);
    // Rounds towards minus infinity: -1.5 becomes -2, where truncation would give -1.
    EXPECT_EQ(forms::DesignCoordinate(-3, 2.0), -2);
}

// Fonts round to nearest, unlike edges: 12 * 0.77 = 9.24 gives 9, and 12 * 1.21 = 14.52 gives 15.
TEST(ScaledFontHeight, IsTheNearestWholePixelAndNeverNothing) {
    struct Case {
        int design;
        double factor;
        int expected;
    };
    const std::vector<Case> cases = {
        {12, 1.0, 12}, {12, 1.25, 15}, {12, 1.5, 18},  {12, 2.0, 24},
        {12, 0.75, 9}, {12, 0.77, 9},  {12, 1.21, 15}, {1, 0.75, 1},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(forms::ScaledFontHeight(entry.design, entry.factor), entry.expected)
            << entry.design << " at " << entry.factor;
    }
}
