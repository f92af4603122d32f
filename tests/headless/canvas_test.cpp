// The headless port's rasterised canvas against the table of the drawing rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ports/headless/headless_port.h"
#include "tests/support/drawing_rules.h"

namespace {

// The fixture holds no state: each case brings its own drawing function and probes, and draws on a
// new device.
class DrawingRules : public ::testing::TestWithParam<testing_support::DrawingCase> {};

TEST_P(DrawingRules, ShapesLandOnThePixelsOfTheTable) {
    headlessport::RecordingDevice device(testing_support::kSurfaceWidth,
                                         testing_support::kSurfaceHeight, true);
    // The second argument is a factory, through which a case can create further canvases of the
    // size it asks for.
    GetParam().draw(device, [](int width, int height) {
        return std::make_unique<headlessport::RecordingDevice>(width, height, true);
    });
    for (const auto& probe : GetParam().probes) {
        EXPECT_EQ(device.pixel(probe.x, probe.y), probe.expected)
            << GetParam().what << " at (" << probe.x << ", " << probe.y << ")";
    }
}

// Tests are named by index because GoogleTest allows only letters, digits and underscores in these
// names; reordering the table therefore renumbers them.
INSTANTIATE_TEST_SUITE_P(Headless, DrawingRules,
                         ::testing::ValuesIn(testing_support::drawingRuleCases()),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

}  // namespace
