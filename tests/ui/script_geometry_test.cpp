// The board geometry that the build writes for the shell scripts and the browser tests
// (board_geometry.sh, board_geometry.mjs) is the window's own: its design and ui/board_geometry.h.
#include <gtest/gtest.h>

#include "board_geometry_numbers.h"
#include "game/state.h"
#include "tests/ui/window_fixture.h"
#include "ui/board_geometry.h"

namespace {

namespace numbers = board_geometry_numbers;
using testing_support::WindowFixture;

static_assert(numbers::kClueBand == uzellbild::kClueBand);
static_assert(numbers::kCellPitch == uzellbild::kCellPitch);
static_assert(numbers::kGridSize == game::kGridSize);

TEST_F(WindowFixture, TheScriptsBoardGeometryIsTheWindows) {
    EXPECT_EQ(form->ClientWidth, numbers::kClientWidth);
    EXPECT_EQ(form->ClientHeight, numbers::kClientHeight);

    // The paint box's place in the client area, through its parents.
    int left = 0;
    int top = 0;
    for (forms::TControl* control = form->Pb1; control != nullptr && control != form;
         control = control->Parent()) {
        left += control->Left;
        top += control->Top;
    }
    EXPECT_EQ(left, numbers::kPaintBoxLeft);
    EXPECT_EQ(top, numbers::kPaintBoxTop);
    EXPECT_EQ(form->Pb1->Width, numbers::kPaintBoxWidth);
    EXPECT_EQ(form->Pb1->Height, numbers::kPaintBoxHeight);

    const uzellbild::BoardOrigin origin =
        uzellbild::boardOrigin(form->Pb1->Width, form->Pb1->Height);
    EXPECT_EQ(origin.x, numbers::kOriginX);
    EXPECT_EQ(origin.y, numbers::kOriginY);
    EXPECT_EQ(uzellbild::columnLeft(origin, 1), numbers::kCellLeft);
    EXPECT_EQ(uzellbild::rowTop(origin, 1), numbers::kCellTop);
}

}  // namespace
