// The Qt port's canvas: the table of the drawing rules, the same shapes as the headless port
// gives them pixel for pixel, and text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ports/headless/headless_port.h"
#include "platform/ports/qt/qt_canvas.h"
#include "tests/support/drawing_rules.h"

namespace {

using forms::BrushState;
using forms::CanvasDevice;
using forms::FontState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TColor;
using forms::TRect;

// Draws shapes, text and whole images on the Qt port's in-memory image device and checks the
// result by reading single pixels back. Expected colours come from a shared table of drawing
// cases, from the headless device given the same calls, or from literals in the test. Comparing
// the two ports works because the scenes take the common CanvasDevice base. The later tests cover
// what pixels alone do not show: empty sizes, an image read before it is drawn on, and copies that
// must stay independent of their source.
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kOrange = 49407;  // RGB 255, 192, 0
constexpr TColor kYellow = 0x00FFFF;

const PenState kPen1{kBlack, 1};
const PenState kPen2{kBlack, 2};
BrushState solid(TColor color) {
    return BrushState{color, TBrushStyle::bsSolid};
}
// The white here must never show: with bsClear the area inside a shape or behind text keeps what
// it had.
const BrushState kClear{kWhite, TBrushStyle::bsClear};

class DrawingRules : public ::testing::TestWithParam<testing_support::DrawingCase> {};

TEST_P(DrawingRules, ShapesLandOnThePixelsOfTheTable) {
    qtport::ImageDevice device(testing_support::kSurfaceWidth, testing_support::kSurfaceHeight);
    // The case gets a factory besides the device, so any further surface it asks for is also one
    // of the Qt port's.
    GetParam().draw(device, [](int width, int height) {
        return std::make_unique<qtport::ImageDevice>(width, height);
    });
    for (const auto& probe : GetParam().probes) {
        EXPECT_EQ(device.pixel(probe.x, probe.y), probe.expected)
            << GetParam().what << " at (" << probe.x << ", " << probe.y << ")";
    }
}

// gtest allows only letters, digits and underscores in these names, so a case is named by its
// index and its description goes into the failure message.
INSTANTIATE_TEST_SUITE_P(Canvas, DrawingRules,
                         ::testing::ValuesIn(testing_support::drawingRuleCases()),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// Every pixel of the Qt port's shapes is the headless port's, which the window tests rely on.
TEST(Canvas, ShapesMatchTheHeadlessRasteriserPixelForPixel) {
    const std::vector<std::function<void(CanvasDevice&)>> scenes = {
        [](CanvasDevice& d) {
            d.rectangle(TRect{3, 4, 61, 47}, kPen2, solid(kWhite));
        },
        [](CanvasDevice& d) {
            // Runs past the left, top and bottom edges of the 80 x 60 surface, so clipping is
            // compared as well as the thick pen.
            d.rectangle(TRect{-5, -5, 30, 90}, PenState{kRed, 3}, kClear);
        },
        [](CanvasDevice& d) {
            // Box sizes run from 1 x 4 to 17 x 20, odd and even, since rounding differences show
            // most on small ellipses. Size 17 gives the box 51, 17, 68, 37, still on the surface.
            for (int size = 1; size <= 17; ++size) {
                d.ellipse(TRect{size * 3, size, size * 4, size * 2 + 3}, kPen1, solid(kRed));
            }
        },
        [](CanvasDevice& d) {
            // The outline lies wholly outside the surface: centre (50, 25) with radii 150 and 125
            // puts even the farthest corner inside, so only the fill is seen.
            d.ellipse(TRect{-100, -100, 200, 150}, kPen1, solid(kYellow));
        },
        [](CanvasDevice& d) {
            d.roundRect(TRect{5, 5, 50, 50}, 5, 5, kPen1, solid(kOrange));
            d.roundRect(TRect{20, 10, 70, 38}, 12, 7, kPen1, kClear);
            // Corner sizes of zero are the limit case of a rounded rectangle.
            d.roundRect(TRect{1, 40, 9, 58}, 0, 0, kPen1, solid(kRed));
        },
        [](CanvasDevice& d) {
            d.line({0, 0}, {79, 59}, kPen1);
            d.line({70, 2}, {5, 50}, kPen1);
            d.line({10, 55}, {60, 55}, kPen2);
            d.line({40, 58}, {40, 3}, PenState{kRed, 3});
        },
    };
    for (std::size_t scene = 0; scene < scenes.size(); ++scene) {
        // Both devices are made anew for each scene, so one scene's drawing cannot hide or cause a
        // mismatch in the next.
        qtport::ImageDevice qt(80, 60);
        headlessport::RecordingDevice reference(80, 60, true);
        scenes[scene](qt);
        scenes[scene](reference);
        int mismatches = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                // The count goes up only where the pixels differ, because && evaluates left to
                // right. The first three are reported by position and the rest only counted.
                if (qt.pixel(x, y) != reference.pixel(x, y) && ++mismatches <= 3) {
                    ADD_FAILURE() << "scene " << scene << ": pixel (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "scene " << scene;
    }
}

const FontState kClueFont{"Verdana", 29, true, kBlack};

bool isDark(TColor color) {
    // All three channels must be below 128, so the order of the bytes does not matter. Red fails
    // through its low byte of 255, and pale blended glyph edges are not taken for ink.
    return (color & 0xFF) < 128 && ((color >> 8) & 0xFF) < 128 && ((color >> 16) & 0xFF) < 128;
}

TEST(Canvas, TextStandsBelowAndRightOfItsTopLeftCorner) {
    qtport::ImageDevice device(80, 60);
    // With a solid brush the cell would be painted too; the clear one leaves the glyph as the only
    // dark pixels.
    device.textOut(20, 10, "Z", kClueFont, kClear);
    const int width = device.textWidth("Z", kClueFont);
    ASSERT_GT(width, 0);
    int inside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (!isDark(device.pixel(x, y))) {
                continue;
            }
            EXPECT_GE(x, 20) << "ink left of the text's corner at (" << x << ", " << y << ")";
            EXPECT_GE(y, 10) << "ink above the text's corner at (" << x << ", " << y << ")";
            EXPECT_LT(x, 20 + width) << "ink beyond the text's width at " << x;
            ++inside;
        }
    }
    // Without this count a device that draws no text would pass, as the checks in the loop run
    // only on dark pixels.
    EXPECT_GT(inside, 20);
}

TEST(Canvas, ASolidBrushGivesTextABackgroundAndAClearOneNone) {
    qtport::ImageDevice device(80, 60);
    device.textOut(20, 10, "0", kClueFont, solid(kYellow));
    EXPECT_EQ(device.pixel(20, 10), kYellow);  // the cell's corner, above the glyph
    EXPECT_EQ(device.pixel(19, 10), kWhite);
    // Starts at 50 to stay off the first text's yellow cell, which holds while the digit is at
    // most 30 pixels wide.
    device.textOut(50, 10, "0", kClueFont, kClear);
    EXPECT_EQ(device.pixel(50, 10), kWhite);
}

TEST(Canvas, TextWidthIsTheFontsAdvanceAndGrowsWithTheText) {
    qtport::ImageDevice device(10, 10);
    const int one = device.textWidth("1", kClueFont);
    const int three = device.textWidth("421", kClueFont);
    // The expected width is asked of Qt for the same font, so the test does not depend on which
    // font the machine substitutes for the named one.
    EXPECT_EQ(three, QFontMetrics(qtport::fontFor(kClueFont)).horizontalAdvance("421"));
    EXPECT_GT(one, 10);  // 29-pixel digits, not a 12-pixel default font
    EXPECT_GT(three, 2 * one);
    EXPECT_EQ(device.textWidth("", kClueFont), 0);
    // UTF-8 goes in as UTF-8: one German letter is one character.
    EXPECT_EQ(device.textWidth("ö", kClueFont),
              QFontMetrics(qtport::fontFor(kClueFont)).horizontalAdvance(QStringLiteral("ö")));
}

TEST(Canvas, AnEmptyOrImpossibleSizeDrawsNothingAndDoesNotCrash) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 0}, {-5, 10}, {7, 0}}) {
        qtport::ImageDevice device(width, height);
        // A negative size must not be kept as given: -5 x 10 would make -50 here.
        EXPECT_EQ(device.width() * device.height(), 0);
        device.rectangle(TRect{0, 0, 10, 10}, kPen2, solid(kRed));
        device.ellipse(TRect{-3, -3, 5, 5}, kPen1, solid(kRed));
        device.roundRect(TRect{0, 0, 4, 4}, 5, 5, kPen1, solid(kRed));
        device.line({0, 0}, {9, 9}, kPen1);
        device.textOut(0, 0, "Z", kClueFont, solid(kRed));
        qtport::ImageDevice other(4, 4);
        device.draw(0, 0, other);
        // Drawing an empty image onto a real one must leave the target untouched, hence still
        // white.
        other.draw(0, 0, device);
        EXPECT_EQ(other.pixel(0, 0), kWhite);
    }
}

// The pixels are made when first needed; until drawn on, an image is white however it is first
// read: a pixel, the whole image, or a bitmap never drawn on drawn onto it, whole or in part.
TEST(Canvas, AnImageIsWhiteUntilDrawnOnHoweverItIsFirstRead) {
    {
        qtport::ImageDevice device(6, 4);
        EXPECT_EQ(device.pixel(5, 3), kWhite);
    }
    {
        qtport::ImageDevice device(6, 4);
        const QImage image = device.image();
        ASSERT_EQ(image.size(), QSize(6, 4));
        EXPECT_EQ(image.pixel(5, 3), qRgb(255, 255, 255));
    }
    // At 0 the bitmap covers the face exactly; at 2 it covers only columns 2 to 5. Pixel (3, 2) is
    // covered both times, and the face is red beforehand, so white there can only come from the
    // bitmap.
    for (const int left : {0, 2}) {
        qtport::ImageDevice face(6, 4);
        face.rectangle(TRect{0, 0, 6, 4}, kPen1, solid(kRed));
        qtport::ImageDevice bitmap(6, 4);
        face.draw(left, 0, bitmap);
        EXPECT_EQ(face.pixel(3, 2), kWhite) << "bitmap drawn at " << left;
        EXPECT_EQ(bitmap.pixel(3, 2), kWhite) << "bitmap drawn at " << left;
    }
}

TEST(Canvas, DrawingAfterSomeoneCopiedTheImageLeavesTheCopyAlone) {
    qtport::ImageDevice device(20, 20);
    // QImage copies share their pixels until one is written to, so the drawing below has to detach
    // from this copy first.
    const QImage before = device.image();
    device.rectangle(TRect{0, 0, 20, 20}, kPen1, solid(kRed));
    device.textOut(0, 0, "Z", kClueFont, kClear);
    EXPECT_EQ(before.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(device.pixel(5, 5), kRed);
}

TEST(Canvas, AWholeFaceCopyStaysApartFromItsBitmapWhicheverIsDrawnOnNext) {
    qtport::ImageDevice face(40, 30);
    {
        qtport::ImageDevice bitmap(40, 30);
        bitmap.rectangle(TRect{0, 0, 40, 30}, kPen1, solid(kRed));
        face.draw(0, 0, bitmap);
        bitmap.ellipse(TRect{10, 10, 20, 20}, kPen1, solid(kYellow));
        EXPECT_EQ(face.pixel(15, 15), kRed);
        face.rectangle(TRect{0, 0, 5, 5}, kPen1, solid(kOrange));
        EXPECT_EQ(bitmap.pixel(2, 2), kRed);
        EXPECT_EQ(bitmap.pixel(15, 15), kYellow);
    }
    // Read after the bitmap is destroyed, so the face must hold the copied picture by itself.
    EXPECT_EQ(face.pixel(2, 2), kOrange);
    EXPECT_EQ(face.pixel(0, 0), kBlack);
    EXPECT_EQ(face.pixel(20, 20), kRed);
}

// A fill left out because the area already has the brush's colour gives the same picture.
TEST(Canvas, NestedFramesOnAFreshBitmapLookAsIfEveryFillWereMade) {
    qtport::ImageDevice qt(80, 60);
    headlessport::RecordingDevice reference(80, 60, true);
    for (CanvasDevice* device : std::vector<CanvasDevice*>{&qt, &reference}) {
        device->rectangle(TRect{2, 2, 70, 55}, kPen2, solid(kWhite));
        device->rectangle(TRect{20, 20, 69, 54}, kPen1, solid(kWhite));
        device->rectangle(TRect{30, 30, 40, 40}, kPen1, solid(kRed));
        device->rectangle(TRect{32, 32, 38, 38}, kPen1, solid(kRed));
        // This fill may not be left out: the area inside its frame still holds the black frame
        // drawn at 32 and the red within it. The red frame before it, by contrast, lies on red
        // already.
        device->rectangle(TRect{31, 31, 39, 39}, kPen1, solid(kWhite));
    }
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(qt.pixel(x, y), reference.pixel(x, y)) << x << ", " << y;
        }
    }
}

}  // namespace
