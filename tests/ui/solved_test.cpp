// The end of a game through the window: the solved message exactly once, its score from the
// virtual clock, events that wait during the solved steps, and presses after a solve.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"

namespace {

using forms::TMouseButton;
using headlessport::DrawCall;
using testing_support::gridFromRows;
using testing_support::WindowFixture;

using Texts = std::vector<std::string>;

// Picture 1 on the board with one cell of the picture, (1, 3), still to fill.
class SolvedFixture : public WindowFixture {
  protected:
    SolvedFixture() {
        scriptBankPicture(1);
        show();
        form->playerGrid = form->solutionGrid;
        form->playerGrid(1, 3) = game::kEmpty;
    }
    void postSolvingPress() { port.postPress(*form->Pb1, TMouseButton::mbLeft, 241, 294); }
};

TEST_F(SolvedFixture, TheSolvingPressShowsThePlainMessageOnceAfterBoardAndLabel) {
    bool boardShownBehindTheBox = false;
    std::string labelBehindTheBox;
    port.onMessageBox = [&](const headlessport::MessageBoxRecord&) {
        labelBehindTheBox = form->L39->Caption();
        for (const DrawCall& call : screenCalls()) {
            boardShownBehindTheBox |=
                call.op == DrawCall::Op::RoundRect && call.rect == forms::TRect{219, 272, 264, 317};
        }
    };
    form->moves = 16;
    postSolvingPress();
    port.processMessages();

    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text, "Zellbild gelöst! 9983 Punkte");
    EXPECT_EQ(port.messageBoxes()[0].caption, "Zellbild");
    EXPECT_EQ(port.messageBoxes()[0].icon, forms::MessageBoxIcon::None);
    EXPECT_EQ(labelBehindTheBox, "Züge 17");
    EXPECT_TRUE(boardShownBehindTheBox);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->score, 9983);
}

TEST_F(SolvedFixture, ScoreIsTenThousandLessMovesLessThreePointsASecond) {
    struct Case {
        int movesBefore;  // the solving press adds one
        std::uint32_t elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        {56, 151400, "Zellbild gelöst! 9489 Punkte"},
        {119, 3500000, "Zellbild gelöst! -620 Punkte"},
        {0, 166, "Zellbild gelöst! 9999 Punkte"},
    };
    const game::Grid unsolved = form->playerGrid;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        form->Timer1->SetEnabled(true);
        form->startTime = port.clock().now();
        form->playerGrid = unsolved;
        form->moves = entry.movesBefore;
        port.clock().advance(entry.elapsedMs);
        const auto shown = port.messageBoxes().size();
        postSolvingPress();
        port.processMessages();
        ASSERT_EQ(port.messageBoxes().size(), shown + 1);
        EXPECT_EQ(port.messageBoxes().back().text, entry.text);
    }
}

// A repaint and a press that wait when the solving press arrives run inside the solved steps:
// the press counts in the score, the repaint draws again, and the message comes once.
TEST_F(SolvedFixture, WaitingRepaintAndPressRunInsideTheSolvedStepsAndTheMessageComesOnce) {
    form->moves = 55;
    port.clock().advance(151400);
    const auto callsBefore = port.screen(*form->Pb1).totalCalls();
    postSolvingPress();
    port.postPaint(*form->Pb1);
    port.postPress(*form->Pb1, TMouseButton::mbLeft, 241, 194);  // (1, 1): not in the picture
    port.processMessages();

    EXPECT_EQ(boxTexts(), Texts{"Zellbild gelöst! 9489 Punkte"});
    EXPECT_EQ(form->moves, 57);
    EXPECT_EQ(form->playerGrid(1, 1), game::kFilled);
    EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), callsBefore + 3);
    EXPECT_EQ(form->L39->Caption(), "Züge 57");
}

// While the message box is open the board still repaints, but a press is not taken.
TEST_F(SolvedFixture, WhileTheMessageIsOpenRepaintsRunAndPressesAreDropped) {
    int boxes = 0;
    std::size_t callsWhenShown = 0;
    port.onMessageBox = [&](const headlessport::MessageBoxRecord&) {
        ++boxes;
        callsWhenShown = port.screen(*form->Pb1).totalCalls();
        port.postPaint(*form->Pb1);
        port.postPress(*form->Pb1, TMouseButton::mbLeft, 241, 194);
        port.advance(2000);  // no tick: the clock stopped with the solve
    };
    form->moves = 0;
    postSolvingPress();
    port.processMessages();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), callsWhenShown + 1);
    EXPECT_EQ(port.droppedInput(), 1u);
    EXPECT_EQ(form->moves, 1);
    EXPECT_EQ(form->playerGrid(1, 1), game::kEmpty);
    EXPECT_EQ(form->L2->Caption(), "00:00:00");
}

TEST_F(SolvedFixture, AfterASolvePressesChangeCellsButShowNoMessage) {
    form->moves = 0;
    pressCell(1, 3);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    const int score = form->score;

    pressCell(1, 3);  // unsolved again
    EXPECT_EQ(form->playerGrid(1, 3), game::kEmpty);
    pressCell(1, 3);  // solved again, but the clock no longer runs
    EXPECT_EQ(form->playerGrid(1, 3), game::kFilled);
    port.postPaint(*form->Pb1);
    port.processMessages();

    EXPECT_EQ(form->moves, 3);
    EXPECT_EQ(form->L39->Caption(), "Züge 3");
    EXPECT_EQ(form->score, score);
    EXPECT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_FALSE(form->Timer1->Enabled());
}

TEST_F(SolvedFixture, MarksOnEmptySolutionCellsDoNotKeepThePuzzleFromBeingSolved) {
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            if (form->solutionGrid(column, row) == game::kEmpty) {
                form->playerGrid(column, row) = game::kMarked;
            }
        }
    }
    form->moves = 0;
    pressCell(1, 3);
    EXPECT_EQ(boxTexts(), Texts{"Zellbild gelöst! 9999 Punkte"});
}

// Solved means the same clue strings, not the same cells.
TEST_F(WindowFixture, AGridWithTheSameCluesButOtherCellsIsSolved) {
    scriptRandomPicture(testing_support::topLeftDiagonal());
    show();
    ASSERT_TRUE(port.messageBoxes().empty());
    pressCell(2, 1);
    pressCell(1, 2);
    EXPECT_EQ(boxTexts(), Texts{"Zellbild gelöst! 9998 Punkte"});
    EXPECT_EQ(form->playerGrid, testing_support::topLeftAntiDiagonal());
    EXPECT_NE(form->playerGrid, form->solutionGrid);
}

// A random picture without a filled cell: the first paint already finds it solved.
TEST_F(WindowFixture, AnAllEmptySolutionIsAnnouncedAtTheFirstPaint) {
    scriptRandomPicture(game::Grid{});
    application.ShowMainForm();
    EXPECT_TRUE(port.messageBoxes().empty());  // FormShow itself draws nothing
    port.processMessages();
    EXPECT_EQ(boxTexts(), Texts{"Zellbild gelöst! 10000 Punkte"});
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->score, 10000);
    EXPECT_EQ(form->L39->Caption(), "Züge 0");
}

}  // namespace
