// The shared software raster: what it knows of one-coloured areas, its pictures on dense devices.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ports/common/raster.h"

namespace {

using forms::BrushState;
using forms::PenState;
using forms::TRect;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

std::uint32_t asStored(forms::TColor color) {
    return color;
}

// A 20 x 10 surface of white pixels; the raster may be told they are white.
struct Surface {
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 10;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kWhite);
    ports::PixelRaster raster{&asStored};

    explicit Surface(bool knownWhite) {
        raster.attach(pixels.data(), kWidth, kHeight, kWidth);
        if (knownWhite) {
            raster.setUniform(ports::PixelRaster::Uniform{TRect{0, 0, kWidth, kHeight}, 0xFFFFFF});
        }
    }
    void drawFrames() {
        // White frames on the white surface, as the board draws them, and one red one.
        raster.rectangle(TRect{1, 1, 19, 9}, PenState{0x000000, 1}, BrushState{});
        raster.rectangle(TRect{3, 2, 10, 8}, PenState{0x000000, 2}, BrushState{});
        raster.rectangle(TRect{11, 2, 18, 9}, PenState{0x0000FF, 1}, BrushState{0x0000FF});
        raster.rectangle(TRect{12, 3, 17, 8}, PenState{0x000000, 1}, BrushState{});
    }
};

TEST(RasterUniform, FillsLeftOutGiveTheSamePixelsAsFillsDrawn) {
    Surface known(true);
    Surface unknown(false);
    known.drawFrames();
    unknown.drawFrames();
    EXPECT_EQ(known.pixels, unknown.pixels);
    // The last white fill stood inside the red one, so it was drawn, not left out.
    EXPECT_EQ(known.pixels[5 * Surface::kWidth + 14], kWhite);
    EXPECT_EQ(known.pixels[2 * Surface::kWidth + 14], 0x0000FFu);
}

TEST(RasterUniform, AttachingForgetsWhatWasKnown) {
    Surface surface(true);
    surface.pixels[5 * Surface::kWidth + 5] = kBlack;  // written behind the raster's back
    surface.raster.attach(surface.pixels.data(), Surface::kWidth, Surface::kHeight,
                          Surface::kWidth);
    surface.raster.rectangle(TRect{2, 2, 9, 9}, PenState{0x000000, 1}, BrushState{});
    EXPECT_EQ(surface.pixels[5 * Surface::kWidth + 5], kWhite);
}

#ifndef NDEBUG
TEST(RasterUniformDeathTest, PixelsWrittenBehindItsBackAreCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Surface surface(true);
            surface.pixels[5 * Surface::kWidth + 5] = kBlack;  // knowledge not updated
            surface.raster.rectangle(TRect{2, 2, 9, 9}, PenState{0x000000, 1}, BrushState{});
        },
        "holds");
}
#endif

}  // namespace

// The device pixels of a drawing at a screen's scale: every device pixel belongs to exactly one
// drawing pixel, blocks follow each other without gap or overlap, and device pixel d shows the
// drawing pixel at d / scale.
TEST(RasterScale, DevicePixelsOfEachDrawingPixel) {
    struct Case {
        double scale;
        int drawingPixel;
        int edge;
    };
    const Case cases[] = {
        {1.0, 783, 783},  {2.0, 1, 2},    {2.0, 783, 1566}, {1.25, 1, 2},     {1.25, 4, 5},
        {1.25, 783, 979}, {1.5, 1, 2},    {1.5, 2, 3},      {1.5, 709, 1064}, {1.75, 4, 7},
        {2.0, -3, -6},    {1.25, -3, -3}, {3.0, 225, 675},  {1.1, 10, 11},    {1.1, 11, 13},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.drawingPixel << " at " << entry.scale);
        EXPECT_EQ(ports::deviceEdge(entry.drawingPixel, entry.scale), entry.edge);
    }
    for (const double scale : {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (int device = 0; device < 2000; ++device) {
            const int drawing = ports::drawingPixelAt(device / scale);
            ASSERT_LE(ports::deviceEdge(drawing, scale), device) << device << " at " << scale;
            ASSERT_GT(ports::deviceEdge(drawing + 1, scale), device) << device << " at " << scale;
        }
    }
}

// At any scale the raster draws the drawing's picture, each pixel as the block of device pixels
// it covers: the same shapes drawn at scale 1 and at the screen's scale agree on every device
// pixel, and no device pixel takes a colour the drawing does not have.
TEST(RasterScale, ADenserDeviceShowsTheSamePictureEnlarged) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    const auto draw = [](ports::PixelRaster& raster) {
        raster.rectangle(TRect{1, 1, 39, 29}, PenState{0x000000, 2}, BrushState{});
        raster.rectangle(TRect{5, 4, 20, 18}, PenState{0x000000, 1}, BrushState{0xC0FF00});
        raster.roundRect(TRect{22, 4, 35, 17}, 5, 5, PenState{0x000000, 1}, BrushState{0x00C0FF});
        raster.ellipse(TRect{8, 20, 18, 28}, PenState{0x0000FF, 1}, BrushState{0x0000FF});
        raster.line({3, 25}, {37, 19}, PenState{0x000000, 1});
        raster.line({30, 2}, {30, 27}, PenState{0x000000, 3});
        raster.fillBlock(-5, -5, 2, 2, 0x808080);  // partly off the surface
    };
    std::vector<std::uint32_t> drawing(kWidth * kHeight, kWhite);
    ports::PixelRaster plain{&asStored};
    plain.attach(drawing.data(), kWidth, kHeight, kWidth);
    draw(plain);
    for (const double scale : {1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int deviceWidth = ports::deviceEdge(kWidth, scale);
        const int deviceHeight = ports::deviceEdge(kHeight, scale);
        const int stride = deviceWidth + 3;  // rows may be longer than the picture
        std::vector<std::uint32_t> device(static_cast<std::size_t>(stride * deviceHeight), kWhite);
        ports::PixelRaster dense{&asStored};
        dense.attach(device.data(), kWidth, kHeight, stride, scale);
        draw(dense);
        int mismatches = 0;
        for (int y = 0; y < deviceHeight; ++y) {
            for (int x = 0; x < deviceWidth; ++x) {
                const int drawingX = ports::drawingPixelAt(x / scale);
                const int drawingY = ports::drawingPixelAt(y / scale);
                if (device[static_cast<std::size_t>(y * stride + x)] !=
                        drawing[static_cast<std::size_t>(drawingY * kWidth + drawingX)] &&
                    ++mismatches <= 3) {
                    ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
                }
            }
            // Nothing is written past the picture's width.
            for (int x = deviceWidth; x < stride; ++x) {
                EXPECT_EQ(device[static_cast<std::size_t>(y * stride + x)], kWhite);
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Reduced below scale 1, some drawing pixels cover no device pixel of their own; a line one pixel
// wide on such a pixel still shows (as the board's grid must), and nothing is written past the
// device's pixels, a line on the drawing's last column and row included.
TEST(RasterScale, AReducedDeviceKeepsEveryLine) {
    constexpr int kSize = 61;
    constexpr int kSpacing = 5;
    for (const double scale : {0.75, 0.8, 0.9, 0.96}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int deviceSize = ports::deviceEdge(kSize, scale);
        const int stride = deviceSize + 2;
        std::vector<std::uint32_t> device(static_cast<std::size_t>(stride * (deviceSize + 2)),
                                          kWhite);
        ports::PixelRaster reduced{&asStored};
        reduced.attach(device.data(), kSize, kSize, stride, scale);
        for (int at = 0; at < kSize; at += kSpacing) {
            reduced.line({at, 0}, {at, kSize}, PenState{0x000000, 1});
            reduced.line({0, at}, {kSize, at}, PenState{0x000000, 1});
        }
        const auto blackRuns = [&](bool across) {
            int runs = 0;
            bool onBlack = false;
            // Between the lines, at the device pixel that shows drawing pixel 2.
            const int fixed = ports::deviceEdge(2, scale);
            for (int d = 0; d < deviceSize; ++d) {
                const std::size_t index =
                    static_cast<std::size_t>(across ? fixed * stride + d : d * stride + fixed);
                const bool black = device[index] == asStored(0x000000);
                runs += black && !onBlack ? 1 : 0;
                onBlack = black;
            }
            return runs;
        };
        EXPECT_EQ(blackRuns(true), (kSize + kSpacing - 1) / kSpacing);
        EXPECT_EQ(blackRuns(false), (kSize + kSpacing - 1) / kSpacing);
        for (int y = 0; y < deviceSize + 2; ++y) {
            for (int x = 0; x < stride; ++x) {
                if (x >= deviceSize || y >= deviceSize) {
                    ASSERT_EQ(device[static_cast<std::size_t>(y * stride + x)], kWhite)
                        << "past the device's pixels at " << x << ", " << y;
                }
            }
        }
    }
}
