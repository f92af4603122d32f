// The shared software raster's knowledge of one-coloured areas: fills it leaves out give the same
// pixels as fills drawn, and pixels written behind its back are caught in debug builds.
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
