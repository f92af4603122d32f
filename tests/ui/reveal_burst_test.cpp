// A burst of reveal presses faster than the reveals end: every press costs its 10 seconds and
// shows the overlay, the board comes back when the waits end, and the nesting of the waits, and
// with it the stack, stays bounded however many presses come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/aids.h"
#include "tests/ui/window_fixture.h"
#include "ui/reveal_waits.h"

namespace {

using testing_support::WindowSession;

constexpr std::uint32_t kPressEveryMs = 4;
constexpr std::size_t kPictureOneCells = 42;

struct Burst {
    int deepestWaits = 0;
    int waitsAtTheEnd = 0;
    std::uintptr_t stackUsed = 0;  // from the first press down to the deepest overlay drawn
    std::size_t overlayShapes = 0;
    double charged = 0.0;  // how far startTime moved back
    double expectedCharge = 0.0;
    std::uint32_t commandMs = 0;  // from the first press to the end of its command
    bool boardBackAtTheEnd = false;
};

std::uintptr_t frameAddress() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// `presses` clicks of "Lösung", one every 4 ms of the virtual clock, the first dispatched at once.
Burst revealBurst(int presses) {
    WindowSession session;
    session.scriptBankPicture(1);
    session.show();
    session.form->Timer1->SetEnabled(false);  // no ticks: only the presses come in
    const std::vector<headlessport::DrawCall> board = session.screenCalls();

    Burst burst;
    const std::uintptr_t top = frameAddress();
    std::uintptr_t lowest = top;
    session.port.beforeScreenShape = [&](const forms::TRect&, const forms::BrushState&) {
        ++burst.overlayShapes;
        lowest = std::min(lowest, frameAddress());
    };
    for (int press = 1; press < presses; ++press) {
        session.port.postAfter(kPressEveryMs * static_cast<std::uint32_t>(press),
                               [&session] { session.port.postClick(*session.form->D3); });
    }
    const double startTime = session.form->startTime;
    double expected = startTime;
    for (int press = 0; press < presses; ++press) {
        expected -= game::kRevealPenalty;
    }
    const std::uint32_t clickedAt = session.port.clock().ticks();
    session.click(*session.form->D3);

    burst.commandMs = session.port.clock().ticks() - clickedAt;
    burst.deepestWaits = session.form->revealWaits.deepest();
    burst.waitsAtTheEnd = session.form->revealWaits.depth();
    burst.stackUsed = top - lowest;
    burst.charged = startTime - session.form->startTime;
    burst.expectedCharge = startTime - expected;
    const auto& shown = session.screenCalls();
    burst.boardBackAtTheEnd =
        shown.size() == board.size() &&
        std::equal(shown.begin(), shown.end(), board.begin(),
                   [](const headlessport::DrawCall& a, const headlessport::DrawCall& b) {
                       return a.op == b.op && a.rect == b.rect && a.text == b.text &&
                              a.brush == b.brush;
                   });
    return burst;
}

TEST(RevealBurst, ThousandsOfPressesKeepTheNestingAndTheStackBounded) {
    constexpr int kFew = 2 * uzellbild::RevealWaits::kMostNested;
    constexpr int kMany = 3000;
    const Burst few = revealBurst(kFew);
    const Burst many = revealBurst(kMany);

    for (const auto& [presses, burst] : {std::pair{kFew, few}, std::pair{kMany, many}}) {
        SCOPED_TRACE(presses);
        EXPECT_EQ(burst.deepestWaits, uzellbild::RevealWaits::kMostNested);
        EXPECT_EQ(burst.waitsAtTheEnd, 0);
        EXPECT_EQ(burst.overlayShapes, static_cast<std::size_t>(presses) * kPictureOneCells);
        EXPECT_EQ(burst.charged, burst.expectedCharge);
        // The last press's wait of more than 2000 ms ends the burst.
        EXPECT_EQ(burst.commandMs, kPressEveryMs * static_cast<std::uint32_t>(presses - 1) + 2001);
        EXPECT_TRUE(burst.boardBackAtTheEnd);
    }
    // The deepest point of the stack is about the same for 3000 presses as for a handful.
    EXPECT_GT(few.stackUsed, 0u);
    EXPECT_LE(many.stackUsed, few.stackUsed + few.stackUsed / 4);
}

}  // namespace
