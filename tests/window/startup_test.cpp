// Start-up, the first paint, new games by button and Enter, and the end by Esc and close.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"

namespace {

using testing_support::WindowFixture;

TEST_F(WindowFixture, FirstPaintShowsFirstPuzzleAndZeroMoves) {
    scriptBankPicture(1);
    show();
    EXPECT_EQ(form->L39->Caption(), "Züge 0");
    EXPECT_EQ(form->L2->Caption(), "00:00:00");
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->solutionGrid(1, 3), 1);
    EXPECT_EQ(form->solutionGrid(1, 1), 0);
    EXPECT_TRUE(port.messageBoxes().empty());
}

}  // namespace
