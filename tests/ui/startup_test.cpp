// Start-up, the first paint, new games by button and Enter, and the end by Esc and close.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tests/ui/window_fixture.h"

namespace {

using forms::TMouseButton;
using testing_support::kPictureOneColumnClues;
using testing_support::kPictureOneRowClues;
using testing_support::pictureOne;
using testing_support::WindowFixture;
using testing_support::WindowSession;

// The session has only created the form here and nothing shows it, so these checks pin the state
// between FormCreate and the first show. The generator is seeded by then but not drawn from,
// because a picture is first picked when the window is shown.
TEST_F(WindowFixture, CreationLeavesEveryFieldZeroAndSeedsTheGeneratorOnce) {
    EXPECT_EQ(random.seedings(), 1);
    EXPECT_EQ(random.drawn(), 0u);
    EXPECT_EQ(form->score, 0);
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->startTime, 0.0);
    EXPECT_EQ(form->playerGrid, game::Grid{});
    EXPECT_EQ(form->solutionGrid, game::Grid{});
    EXPECT_EQ(form->puzzleBank, nullptr);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_FALSE(port.visible());
    EXPECT_EQ(application.MainForm(), form);
}

TEST_F(WindowFixture, ShowBuildsTheBankAndStartsTheFirstGameAndTheFirstPaintDrawsIt) {
    // The draws must be scripted before the window is shown, since showing it starts the first
    // game and that game picks its picture at once. The exhausted() check below proves that the
    // game used all of them.
    scriptBankPicture(1);
    application.ShowMainForm();

    // Shown: the bank is a copy of ListBox1 and the first game runs, but nothing is drawn yet.
    EXPECT_TRUE(port.visible());
    ASSERT_NE(form->puzzleBank, nullptr);
    EXPECT_EQ(form->puzzleBank->Count(), 670);
    EXPECT_EQ(form->puzzleBank->Strings, form->ListBox1->Items.Strings);
    // Equal contents at different addresses show a real copy, so a change to one list cannot reach
    // the other.
    EXPECT_NE(&form->puzzleBank->Strings, &form->ListBox1->Items.Strings);
    EXPECT_TRUE(random.exhausted());
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->startTime, port.clock().now());
    EXPECT_EQ(form->solutionGrid, pictureOne());
    EXPECT_TRUE(screenCalls().empty());
    EXPECT_EQ(form->L39->Caption(), "");
    EXPECT_EQ(port.pendingEvents(), 1u);  // the first paint

    // Showing only queues the paint. Dispatching the queue runs it, and only then do the clues and
    // the move caption appear.
    port.processMessages();
    EXPECT_EQ(shownColumnClues(), kPictureOneColumnClues);
    EXPECT_EQ(shownRowClues(), kPictureOneRowClues);
    EXPECT_EQ(form->L39->Caption(), "Züge 0");
    EXPECT_EQ(form->L2->Caption(), "00:00:00");  // the design's text until the first tick
    EXPECT_TRUE(port.messageBoxes().empty());
}

// The three ways to end the program all end the loop; FormDestroy then frees the bank.
TEST(WindowLifecycle, EscMenuAndCloseBoxEndTheLoopAndTheBankIsFreed) {
    struct Route {
        const char* name;
        std::function<void(WindowSession&)> post;
    };
    // Each route only posts its event, so the loop under test has to dispatch it.
    const Route routes[] = {
        {"Esc", [](WindowSession& s) { s.port.postKey(forms::vkEscape); }},
        {"menu item Beenden", [](WindowSession& s) { s.port.postMenu(*s.form->M11); }},
        {"close box", [](WindowSession& s) { s.port.postClose(); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        WindowSession session;
        session.scriptBankPicture(1);
        auto* form = session.form;

        // Each of these starts at the opposite of its expected value, so a destroy handler that
        // never runs fails the test.
        bool bankBeforeDestroy = false;
        bool bankAfterDestroy = true;
        int destroyed = 0;
        // The form's own handler is copied before it is replaced and is called from inside the
        // replacement. Without that call the bank would stay allocated and the check after it
        // would fail.
        const forms::TNotifyEvent formDestroy = form->OnDestroy;
        form->OnDestroy = [&, formDestroy](forms::TObject* sender) {
            bankBeforeDestroy = form->puzzleBank != nullptr;
            formDestroy(sender);
            bankAfterDestroy = form->puzzleBank != nullptr;
            ++destroyed;
        };

        int idleCalls = 0;
        std::string captionWhenIdle;
        // The hook runs when the queue is empty, so its first call comes after the first paint,
        // when the caption is already set. Returning false stops the loop, so a quit that fails
        // shows up as a second idle call instead of a hang.
        session.port.onIdle = [&] {
            if (++idleCalls > 1) {
                return false;  // the quit event did not end the loop
            }
            captionWhenIdle = form->L39->Caption();
            // The press is queued ahead of the quit, so a mouse event is still waiting when the
            // program is told to end. The point lies 24 pixels right of and 21 below the corner of
            // the cell area at (216, 169).
            session.port.postPress(*form->Pb1, TMouseButton::mbLeft, 240, 190);
            route.post(session);
            return true;
        };
        session.application.Run();

        EXPECT_EQ(idleCalls, 1);
        EXPECT_EQ(captionWhenIdle, "Züge 0");
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(bankBeforeDestroy);
        EXPECT_FALSE(bankAfterDestroy);
        EXPECT_FALSE(session.port.visible());
        // The form is gone once Run returns, so the checks read only values saved in locals, the
        // port and the application, never the form pointer.
        EXPECT_EQ(session.application.MainForm(), nullptr);
        EXPECT_TRUE(session.port.messageBoxes().empty());
    }
}

// A close that arrives during the reveal's wait takes effect once the wait and its repaint are
// over.
TEST(WindowLifecycle, CloseDuringTheRevealEndsTheLoopAfterTheWaitAndItsRepaint) {
    WindowSession session;
    session.scriptBankPicture(1);
    auto* form = session.form;
    std::uint32_t clickedAt = 0;
    std::uint32_t destroyedAt = 0;
    bool overlayGoneAtDestroy = false;
    const forms::TNotifyEvent formDestroy = form->OnDestroy;
    form->OnDestroy = [&, formDestroy](forms::TObject* sender) {
        destroyedAt = session.port.clock().ticks();
        // Starts true and is cleared by any rounded rectangle still on the paint box. It has to be
        // worked out before formDestroy, while the window's recorded drawing is still there to
        // read.
        overlayGoneAtDestroy = true;
        for (const auto& call : session.screenCalls()) {
            overlayGoneAtDestroy &= call.op != headlessport::DrawCall::Op::RoundRect;
        }
        formDestroy(sender);
    };
    int idleCalls = 0;
    session.port.onIdle = [&] {
        if (++idleCalls > 1) {
            return false;
        }
        // The time is taken before the click is posted, so the difference below covers the whole
        // reveal.
        clickedAt = session.port.clock().ticks();
        session.port.postClick(*form->D3);
        session.port.postAfter(500, [&] { session.port.postKey(forms::vkEscape); });
        return true;
    };
    session.application.Run();

    EXPECT_EQ(idleCalls, 1);
    // Esc is posted 500 ticks after the click, yet the form is destroyed only at 2001, which shows
    // that the close was held back until the wait had ended.
    EXPECT_EQ(destroyedAt - clickedAt, 2001u);
    EXPECT_TRUE(overlayGoneAtDestroy);
}

// Keys go to the menu's shortcuts whatever control has the focus: Enter is the invisible M12
// (new game), Esc is M11 (quit); other keys and Enter with a modifier do nothing.
TEST(WindowKeys, EnterStartsANewGameEscQuitsOtherKeysDoNothing) {
    struct Case {
        const char* name;
        forms::TShortCut key;
        bool newGame;
        bool quit;
    };
    const Case cases[] = {
        {"Enter", forms::vkReturn, true, false},
        {"Esc", forms::vkEscape, false, true},
        {"Shift+Enter", forms::scShift | forms::vkReturn, false, false},
        {"Ctrl+Esc", forms::scCtrl | forms::vkEscape, false, false},
        {"letter A", 'A', false, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        WindowSession session;
        session.scriptBankPicture(1);
        session.show();
        // One move first, so that a reset to 0 can be told from a key that did nothing, which
        // leaves 1.
        session.pressCell(1, 1);
        // Moves the clock away from the first game's start. Otherwise the startTime check would
        // pass even if Enter did not restart the clock.
        session.port.clock().advance(3000);
        int dialogs = 0;
        // A key that reached a focused load or save button would open a file dialog. The hook
        // counts such calls and answers with no file.
        session.port.onFileDialog = [&](forms::TFileDialog&) -> std::optional<std::string> {
            ++dialogs;
            return std::nullopt;
        };
        // Only Enter gets new draws. In the other cases showing the window has already used up the
        // script.
        if (entry.newGame) {
            session.scriptBankPicture(2);
        }
        // Taken after the press has been painted, so any growth comes from the key alone.
        const auto before = session.port.screen(*session.form->Pb1).totalCalls();

        session.port.postKey(entry.key);
        session.port.processMessages();

        EXPECT_TRUE(session.random.exhausted());
        // The queue is pumped by hand instead of through Run, so Esc leaves a quit request and the
        // form can still be read below.
        EXPECT_EQ(session.port.quitRequested(), entry.quit);
        EXPECT_EQ(dialogs, 0);  // no button was pressed by the key
        if (entry.newGame) {
            EXPECT_EQ(session.form->moves, 0);
            EXPECT_EQ(session.form->playerGrid, game::Grid{});
            EXPECT_EQ(session.form->startTime, session.port.clock().now());
            EXPECT_EQ(session.form->L39->Caption(), "Züge 0");
            EXPECT_GT(session.port.screen(*session.form->Pb1).totalCalls(), before);
            EXPECT_NE(session.shownColumnClues(), kPictureOneColumnClues);
        } else {
            EXPECT_EQ(session.form->moves, 1);
            EXPECT_EQ(session.form->L39->Caption(), "Züge 1");
            EXPECT_EQ(session.port.screen(*session.form->Pb1).totalCalls(), before);
        }
    }
}

// "Neues Spiel" after a solve: the clock runs again, moves restart, score stays.
TEST_F(WindowFixture, NewGameAfterASolveRestartsClockAndMovesAndKeepsTheScore) {
    scriptBankPicture(1);
    show();
    form->playerGrid = form->solutionGrid;
    // The grid lacks just this one filled cell of the solution, so the press on column 1, row 3
    // completes the picture and solves it in a single move.
    form->playerGrid(1, 3) = game::kEmpty;
    pressCell(1, 3);
    ASSERT_EQ(boxTexts(), std::vector<std::string>{"Zellbild gelöst! 9999 Punkte"});
    // The timer must be off at this point, or finding it on after the new game would prove
    // nothing.
    ASSERT_FALSE(form->Timer1->Enabled());

    scriptBankPicture(52);
    click(*form->D8);

    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->moves, 0);
    EXPECT_EQ(form->score, 9999);
    EXPECT_EQ(form->L39->Caption(), "Züge 0");
    // The list holds every box since the start, so a count of 1 means that the new game added none
    // to the one from the solve.
    EXPECT_EQ(boxTexts().size(), 1u);
}

}  // namespace
