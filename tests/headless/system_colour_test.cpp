// System colours on the headless port keep the classic values of the standard Windows theme.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"

namespace {

using forms::ColorToRGB;
using forms::TColor;

// Colours keep red in the lowest byte and blue in the highest, so red is 0x0000FF and navy
// 0x800000.
struct ColourCase {
    TColor colour;
    TColor rgb;
};

class HeadlessColour : public ::testing::TestWithParam<ColourCase> {};

// The same value must come out with and without an application. The port is declared first because
// the application refers to it and has to be destroyed before it.
TEST_P(HeadlessColour, ResolvesToTheClassicValue) {
    EXPECT_EQ(ColorToRGB(GetParam().colour), GetParam().rgb) << "outside an application";
    headlessport::HeadlessPort port;
    forms::TApplication application(port);
    EXPECT_EQ(ColorToRGB(GetParam().colour), GetParam().rgb) << "on the headless port";
}

// Plain colour values must pass through unchanged: 15790320 is 0xF0F0F0 and 49407 is 0x00C0FF.
INSTANTIATE_TEST_SUITE_P(
    Window, HeadlessColour,
    ::testing::Values(ColourCase{forms::clBtnFace, 0xF0F0F0}, ColourCase{forms::clWindowText, 0},
                      ColourCase{TColor{15790320}, 15790320}, ColourCase{forms::clWhite, 0xFFFFFF},
                      ColourCase{forms::clNavy, 0x800000}, ColourCase{TColor{49407}, 49407},
                      ColourCase{forms::clRed, 0x0000FF}, ColourCase{forms::clYellow, 0x00FFFF}));

}  // namespace
