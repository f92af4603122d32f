// "Hilfe" and "Lösung" through the window: one correction and 5 s for help; the overlay, 10 s,
// the two-second wait on the tick counter and what happens during it for the reveal.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/aids.h"
#include "tests/ui/window_fixture.h"

namespace {

using forms::BrushState;
using forms::PenState;
using forms::TBrushStyle;
using forms::TRect;
using headlessport::DrawCall;
using testing_support::gridFromRows;
using testing_support::pictureOne;
using testing_support::WindowFixture;

constexpr forms::TColor kOrange = 49407;
constexpr forms::TColor kYellow = 65535;

// Picture 1 with these changes to an otherwise correct player's grid; (1, 3) and (2, 2) are cells
// of the picture, (1, 1) and (1, 2) are not.
struct HelpCase {
    const char* name;
    std::function<void(game::Grid&)> playerFromSolution;
    bool clockRunning;
    std::vector<std::int32_t> draws;  // column - 1, row - 1 of each try
    std::function<void(game::Grid&)> expectedFromPlayer;
};

TEST_F(WindowFixture, HelpCorrectsAtMostOneWrongCellAndAlwaysCostsFiveSeconds) {
    std::vector<std::int32_t> rightCellEveryTime(2 * 501, 0);  // (1, 1): empty in both grids
    const HelpCase cases[] = {
        {"no wrong cell", [](game::Grid&) {}, false, {}, [](game::Grid&) {}},
        {"one wrong cell",
         [](game::Grid& g) { g(1, 3) = game::kEmpty; },
         true,
         {},
         [](game::Grid&) {}},
        {"several wrong cells: the first wrong cell tried is filled",
         [](game::Grid& g) { g = game::Grid{}; },
         true,
         {0, 0, 0, 2},
         [](game::Grid& g) { g(1, 3) = game::kFilled; }},
        {"a cell filled in error is emptied",
         [](game::Grid& g) {
             g(1, 1) = game::kFilled;
             g(1, 2) = game::kFilled;
         },
         true,
         {0, 1},
         [](game::Grid& g) { g(1, 2) = game::kEmpty; }},
        {"marks over filled solution cells: one becomes filled, a mark on an empty cell stays",
         [](game::Grid& g) {
             g(1, 1) = game::kMarked;
             g(1, 3) = game::kMarked;
             g(2, 2) = game::kMarked;
         },
         true,
         {0, 0, 1, 1},
         [](game::Grid& g) { g(2, 2) = game::kFilled; }},
        {"501 tries on right cells change nothing",
         [](game::Grid& g) {
             g(1, 3) = game::kEmpty;
             g(2, 2) = game::kEmpty;
         },
         true, rightCellEveryTime, [](game::Grid&) {}},
    };
    scriptBankPicture(1);
    show();
    for (const HelpCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        form->Timer1->SetEnabled(entry.clockRunning);
        form->playerGrid = pictureOne();
        entry.playerFromSolution(form->playerGrid);
        game::Grid expected = form->playerGrid;
        entry.expectedFromPlayer(expected);
        for (const std::int32_t draw : entry.draws) {
            random.integer(draw);
        }
        form->moves = 4;
        const double startTime = form->startTime;
        const auto callsBefore = port.screen(*form->Pb1).totalCalls();

        click(*form->D2);

        EXPECT_EQ(form->playerGrid, expected);
        EXPECT_EQ(form->solutionGrid, pictureOne());
        EXPECT_EQ(form->startTime, startTime - game::kHelpPenalty);
        EXPECT_EQ(form->moves, 4);
        EXPECT_TRUE(random.exhausted());
        EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), callsBefore + 1);
        EXPECT_TRUE(port.messageBoxes().empty());
    }
}

// Correcting (3, 3) leaves a grid with the picture's clues: the game ends inside the command and
// its score already holds the 5 seconds.
TEST_F(WindowFixture, HelpThatCompletesThePictureAnnouncesItWithThePenalty) {
    scriptRandomPicture(testing_support::topLeftDiagonal());
    show();
    form->playerGrid = testing_support::topLeftAntiDiagonal();
    form->playerGrid(3, 3) = game::kFilled;
    random.integers({2, 2});
    click(*form->D2);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text, "Zellbild gelöst! 9985 Punkte");
    EXPECT_EQ(form->playerGrid(3, 3), game::kEmpty);
    EXPECT_FALSE(form->Timer1->Enabled());
}

// The shapes a reveal draws over the board, in order, at the design size.
struct Overlay {
    DrawCall::Op op;
    TRect bounds;
    forms::TColor color;
};

class RevealFixture : public WindowFixture {
  protected:
    // The overlay the paint box shows at `whenMs` into the wait of a reveal clicked now, and the
    // tick count at which the click's command returned.
    struct Observed {
        std::vector<DrawCall> overlay;
        std::uint32_t waitedMs = 0;
    };
    Observed reveal(std::uint32_t whenMs, const std::function<void()>& during = {}) {
        Observed observed;
        const std::size_t boardCalls = screenCalls().size();
        port.postAfter(whenMs, [&, boardCalls] {
            const auto& calls = screenCalls();
            for (std::size_t i = boardCalls; i < calls.size(); ++i) {
                observed.overlay.push_back(calls[i]);
            }
            if (during) {
                during();
            }
        });
        const std::uint32_t clickedAt = port.clock().ticks();
        click(*form->D3);
        observed.waitedMs = port.clock().ticks() - clickedAt;
        return observed;
    }
};

TEST_F(RevealFixture, OverlayShowsSolutionCellsAndCellsFilledInErrorAtTheDesignSize) {
    struct Case {
        const char* name;
        game::Grid solution;
        game::Grid player;
        std::vector<Overlay> overlay;
    };
    const Case cases[] = {
        {"a cell filled in error and solution cells under a filled cell and a mark",
         gridFromRows({".##.......", "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."}),
         gridFromRows({"##++......", "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."}),
         {{DrawCall::Op::Ellipse, {233, 186, 249, 202}, kYellow},
          {DrawCall::Op::RoundRect, {269, 172, 314, 217}, kOrange},
          {DrawCall::Op::RoundRect, {319, 172, 364, 217}, kOrange}}},
        {"an empty player's grid: squares exactly on the solution's cells",
         gridFromRows({"#.........", "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........#"}),
         game::Grid{},
         {{DrawCall::Op::RoundRect, {219, 172, 264, 217}, kOrange},
          {DrawCall::Op::RoundRect, {669, 622, 714, 667}, kOrange}}},
        {"columns before rows",
         gridFromRows({"..........", "#.........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."}),
         gridFromRows({".#........", "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."}),
         {{DrawCall::Op::RoundRect, {219, 222, 264, 267}, kOrange},
          {DrawCall::Op::Ellipse, {283, 186, 299, 202}, kYellow}}},
    };
    scriptBankPicture(1);
    show();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        form->solutionGrid = entry.solution;
        form->playerGrid = entry.player;
        port.postPaint(*form->Pb1);
        port.processMessages();
        const double startTime = form->startTime;
        std::vector<double> startTimeAtShapes;
        port.beforeScreenShape = [&](const TRect&, const BrushState&) {
            startTimeAtShapes.push_back(form->startTime);
        };

        const Observed observed = reveal(1000);
        port.beforeScreenShape = nullptr;

        ASSERT_EQ(observed.overlay.size(), entry.overlay.size());
        for (std::size_t i = 0; i < entry.overlay.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(observed.overlay[i].op, entry.overlay[i].op);
            EXPECT_EQ(observed.overlay[i].rect, entry.overlay[i].bounds);
            EXPECT_EQ(observed.overlay[i].brush,
                      (BrushState{entry.overlay[i].color, TBrushStyle::bsSolid}));
            EXPECT_EQ(observed.overlay[i].pen, (PenState{0, 1}));
            if (observed.overlay[i].op == DrawCall::Op::RoundRect) {
                EXPECT_EQ(observed.overlay[i].cornerWidth, 5);
                EXPECT_EQ(observed.overlay[i].cornerHeight, 5);
            }
        }
        // Charged before the first shape is drawn.
        EXPECT_EQ(startTimeAtShapes,
                  std::vector<double>(entry.overlay.size(), startTime - game::kRevealPenalty));
        EXPECT_EQ(form->startTime, startTime - game::kRevealPenalty);
        // The wait's own repaint replaces the overlay with the board.
        EXPECT_EQ(form->playerGrid, entry.player);
        for (const DrawCall& call : screenCalls()) {
            EXPECT_NE(call.brush.color, kYellow);
        }
    }
}

TEST_F(RevealFixture, RasterisedOverlayShowsTheYellowCircleInTheOrangeSquare) {
    port.rasterise = true;
    scriptBankPicture(1);
    show();
    form->playerGrid(1, 1) = game::kFilled;  // not in picture 1
    form->playerGrid(2, 1) = game::kMarked;
    port.postPaint(*form->Pb1);
    port.processMessages();
    auto& screen = port.screen(*form->Pb1);
    forms::TColor circle = 0;
    forms::TColor squareAroundCircle = 0;
    forms::TColor markOverEmptyCell = 0;
    forms::TColor solutionCell = 0;
    reveal(1000, [&] {
        circle = screen.pixel(241, 194);
        squareAroundCircle = screen.pixel(225, 194);
        markOverEmptyCell = screen.pixel(291, 194);
        solutionCell = screen.pixel(291, 294);  // (2, 3) is in picture 1
    });
    EXPECT_EQ(circle, kYellow);
    EXPECT_EQ(squareAroundCircle, kOrange);
    EXPECT_EQ(markOverEmptyCell, 255u);
    EXPECT_EQ(solutionCell, kOrange);
    EXPECT_EQ(screen.pixel(291, 294), 0xFFFFFFu);  // the board again after the wait
}

// The wait ends at the first check after more than 2000 ms on the 32-bit tick counter: an event
// at exactly 2000 ms still finds it waiting, and the command returns at 2001 ms, across a wrap of
// the counter too.
TEST(RevealWait, EndsAtTheFirstCheckAfterMoreThan2000MsAlsoAcrossAWrap) {
    const std::uint32_t starts[] = {1000, 0xFFFFFFFFu - 999, 0xFFFFFFFFu, 0xFFFFF830u};
    for (const std::uint32_t start : starts) {
        SCOPED_TRACE(start);
        testing_support::WindowSession session;
        session.port.clock().setTickCount(start);
        session.scriptBankPicture(1);
        session.show();
        const std::size_t boardCalls = session.screenCalls().size();
        bool overlayAt2000 = false;
        session.port.postAfter(2000, [&] {
            overlayAt2000 = session.screenCalls().size() > boardCalls;
            session.port.postKey('A');  // an event, so the wait checks the counter right here
        });
        // A wait that misreads the counter would run on for ever; the exception ends the command
        // through the application's guard instead.
        session.port.postAfter(60000, [] { throw std::runtime_error("the wait did not end"); });
        const std::uint32_t clickedAt = session.port.clock().ticks();
        session.click(*session.form->D3);
        EXPECT_TRUE(session.port.messageBoxes().empty());
        EXPECT_TRUE(overlayAt2000);
        EXPECT_EQ(static_cast<std::uint32_t>(session.port.clock().ticks() - clickedAt), 2001u);
        EXPECT_EQ(session.screenCalls().size(), boardCalls);
    }
}

TEST_F(RevealFixture, APressDuringTheWaitChangesItsCellAndRemovesTheOverlayAtOnce) {
    scriptBankPicture(1);
    show();
    form->moves = 0;
    const std::size_t boardCalls = screenCalls().size();
    port.postAfter(500,
                   [&] { port.postPress(*form->Pb1, forms::TMouseButton::mbRight, 241, 194); });
    int roundRectsAt600 = -1;
    std::size_t callsAt600 = 0;
    port.postAfter(600, [&] {
        roundRectsAt600 = 0;
        for (const DrawCall& call : screenCalls()) {
            roundRectsAt600 += call.op == DrawCall::Op::RoundRect ? 1 : 0;
        }
        callsAt600 = screenCalls().size();
    });
    const Observed observed = reveal(400);
    EXPECT_FALSE(observed.overlay.empty());
    EXPECT_EQ(roundRectsAt600, 0);          // the board has no filled cell
    EXPECT_EQ(callsAt600, boardCalls + 1);  // the board and the new mark
    EXPECT_EQ(form->playerGrid(1, 1), game::kMarked);
    EXPECT_EQ(form->moves, 1);
    EXPECT_EQ(observed.waitedMs, 2001u);
}

TEST_F(RevealFixture, ASecondRevealDuringTheWaitChargesTwentySecondsInAll) {
    scriptBankPicture(1);
    show();
    const double startTime = form->startTime;
    int shapes = 0;
    port.beforeScreenShape = [&](const TRect&, const BrushState&) { ++shapes; };
    port.postAfter(500, [&] { port.postClick(*form->D3); });
    const Observed observed = reveal(100);
    EXPECT_EQ(form->startTime, startTime - game::kRevealPenalty - game::kRevealPenalty);
    EXPECT_EQ(shapes, 2 * 42);  // picture 1 has 42 cells, drawn by each reveal
    // The inner wait runs from 500 ms to 2501 ms; the outer one ends at its next check.
    EXPECT_EQ(observed.waitedMs, 2501u);
}

TEST_F(RevealFixture, TicksDuringTheWaitUpdateTheClockLabelWithThePenalty) {
    scriptBankPicture(1);
    show();  // the clock ticks 800 ms after the start of the game, and every 800 ms after that
    std::string at1000;
    std::string at1700;
    port.postAfter(1700, [&] { at1700 = form->L2->Caption(); });
    reveal(1000, [&] { at1000 = form->L2->Caption(); });
    EXPECT_EQ(at1000, "00:00:10");
    EXPECT_EQ(at1700, "00:00:11");
    EXPECT_EQ(form->L2->Caption(), "00:00:11");
}

TEST_F(RevealFixture, AidsAfterASolveMoveTheStartButLeaveClockLabelAndScore) {
    scriptBankPicture(1);
    show();
    form->playerGrid = form->solutionGrid;
    form->playerGrid(1, 3) = game::kEmpty;
    port.advance(1700);
    pressCell(1, 3);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    const std::string label = form->L2->Caption();
    const int score = form->score;
    const double startTime = form->startTime;

    reveal(1000);
    click(*form->D2);  // no wrong cell: no draw
    port.advance(5000);
    port.processMessages();

    EXPECT_EQ(form->startTime, startTime - game::kRevealPenalty - game::kHelpPenalty);
    EXPECT_EQ(form->L2->Caption(), label);
    EXPECT_EQ(form->score, score);
    EXPECT_EQ(port.messageBoxes().size(), 1u);
}

}  // namespace
