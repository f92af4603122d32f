// The clock label driven by Timer1 on the virtual clock, and the application's exception guard
// around every dispatched event.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "game/aids.h"
#include "platform/rtl/sysutils.h"
#include "tests/ui/window_fixture.h"

namespace {

using testing_support::WindowFixture;
using testing_support::WindowSession;

constexpr double kMillisecond = 1.0 / 86400000.0;

class ClockFixture : public WindowFixture {
  protected:
    ClockFixture() {
        scriptBankPicture(1);
        show();  // the game starts now; Timer1 ticks every 800 ms from here
    }
    // Moves the virtual clock on and lets the ticks that fell due through.
    void runFor(std::uint32_t milliseconds) {
        port.advance(milliseconds);
        port.processMessages();
    }
};

TEST_F(ClockFixture, TheLabelShowsTheElapsedTimeAtEachTick) {
    struct Step {
        std::uint32_t advanceMs;
        const char* label;
    };
    const Step steps[] = {
        {799, "00:00:00"},    // no tick yet: the design's text
        {1, "00:00:00"},      // 0.8 s
        {800, "00:00:01"},    // 1.6 s
        {800, "00:00:02"},    // 2.4 s
        {800, "00:00:03"},    // 3.2 s
        {800, "00:00:04"},    // 4.0 s
        {800, "00:00:04"},    // 4.8 s: the same second on two ticks
        {56000, "00:01:00"},  // 60.8 s
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        runFor(step.advanceMs);
        EXPECT_EQ(form->L2->Caption(), step.label);
    }
}

TEST_F(ClockFixture, TwentyFiveHoursShowAsOneHour) {
    port.clock().setNow(form->startTime + 25.0 / 24.0 - 800 * kMillisecond);
    runFor(800);
    EXPECT_EQ(form->L2->Caption(), "01:00:00");
}

TEST_F(ClockFixture, ThePenaltiesShowAtTheNextTick) {
    form->playerGrid = form->solutionGrid;  // one wrong cell: help draws nothing
    form->playerGrid(1, 3) = game::kEmpty;
    runFor(800);
    ASSERT_EQ(form->L2->Caption(), "00:00:00");
    click(*form->D2);
    EXPECT_EQ(form->L2->Caption(), "00:00:00");  // not before the tick
    runFor(800);
    EXPECT_EQ(form->L2->Caption(), "00:00:06");  // 1.6 s + 5 s

    // The reveal's wait runs from 1.6 s to 3.601 s; its ticks already show the 10 s.
    click(*form->D3);
    EXPECT_EQ(form->L2->Caption(), "00:00:18");  // 3.2 s + 15 s
    runFor(399);
    EXPECT_EQ(form->L2->Caption(), "00:00:19");  // 4.0 s + 15 s
}

TEST_F(ClockFixture, AfterASolveNoTickComesAndTheLabelStandsStill) {
    runFor(2400);
    form->playerGrid = form->solutionGrid;
    form->playerGrid(1, 3) = game::kEmpty;
    pressCell(1, 3);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    runFor(60000);
    EXPECT_EQ(port.pendingEvents(), 0u);
    EXPECT_EQ(form->L2->Caption(), "00:00:02");
}

TEST_F(ClockFixture, ANewGameKeepsTheLabelUntilItsFirstTick) {
    runFor(9600);
    ASSERT_EQ(form->L2->Caption(), "00:00:09");
    scriptBankPicture(2);
    click(*form->D8);
    EXPECT_EQ(form->L2->Caption(), "00:00:09");
    runFor(800);
    EXPECT_EQ(form->L2->Caption(), "00:00:00");
}

// Ticks still come while a modal box is open; the box here is the error box of a failed load.
TEST_F(ClockFixture, TheClockTicksWhileAModalBoxIsOpen) {
    port.onFileDialog = [](forms::TFileDialog&) -> std::optional<std::string> {
        return std::filesystem::temp_directory_path().string() +
               "/zellbild-window-test-no-such-folder-4711/game";
    };
    port.onMessageBox = [&](const headlessport::MessageBoxRecord&) { port.advance(1600); };
    click(*form->Button2);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(form->L2->Caption(), "00:00:01");
}

TEST(ExceptionBoxText, AddsAFullStopWhenTheLastCharacterComesAfterIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc!", "abc!"},  // '!' comes before '.'
        {"", ""},
        {"I/O error 5", "I/O error 5."},
        {"a/", "a/."},                                  // '/' is the character right after '.'
        {"a-", "a-"},                                   // '-' is the character right before it
        {"Datei fehlt: Größe", "Datei fehlt: Größe."},  // the last byte of a UTF-8 letter
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Zeile ()", "Zeile ()"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.message);
        EXPECT_EQ(forms::exceptionBoxText(entry.message), entry.shown);
    }
}

// An exception in a handler becomes the error box (text and rule, the title, the stop icon);
// the loop goes on with the state as the handler left it.
TEST(ExceptionGuard, AnExceptionBecomesTheErrorBoxAndTheLoopGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {"run-time error", [] { throw rtl::Exception("abc"); }, "abc."},
        {"conversion error", [] { throw rtl::EConvertError("'q' is not a valid integer value"); },
         "'q' is not a valid integer value."},
        {"file error", [] { throw rtl::EInOutError(2); }, "File not found."},
        {"error text ending in !", [] { throw rtl::Exception("abc!"); }, "abc!"},
        {"standard library error", [] { throw std::runtime_error("kaputt"); }, "kaputt."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        WindowSession session;
        session.scriptBankPicture(1);
        auto* form = session.form;
        form->D2->OnClick = [&, form](forms::TObject*) {
            form->moves = 5;  // the part of the handler that ran stays
            entry.raise();
        };
        int idle = 0;
        session.port.onIdle = [&] {
            switch (idle++) {
                case 0:
                    session.port.postClick(*form->D2);
                    return true;
                case 1:
                    session.port.postPress(*form->Pb1, forms::TMouseButton::mbLeft, 241, 194);
                    return true;
                case 2:
                    EXPECT_EQ(form->moves, 6);
                    EXPECT_EQ(form->playerGrid(1, 1), game::kFilled);
                    session.port.postKey(forms::vkEscape);
                    return true;
                default:
                    return false;
            }
        };
        session.application.Run();
        EXPECT_EQ(idle, 3);
        ASSERT_EQ(session.port.messageBoxes().size(), 1u);
        EXPECT_EQ(session.port.messageBoxes()[0].text, entry.text);
        EXPECT_EQ(session.port.messageBoxes()[0].caption, "Zellbild");
        EXPECT_EQ(session.port.messageBoxes()[0].icon, forms::MessageBoxIcon::Stop);
    }
}

// A load that fails shows its error box and leaves the game as it was.
TEST_F(ClockFixture, AFailedLoadShowsTheErrorBoxAndKeepsTheGame) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zellbild-window-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    pressCell(1, 1);
    const game::Grid player = form->playerGrid;
    const double startTime = form->startTime;
    port.onFileDialog = [&](forms::TFileDialog& dialog) -> std::optional<std::string> {
        EXPECT_EQ(&dialog, form->OpenDialog1);
        return (folder / "missing").string();
    };
    click(*form->Button2);
    std::filesystem::remove_all(folder);

    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text, "File not found.");
    EXPECT_EQ(port.messageBoxes()[0].icon, forms::MessageBoxIcon::Stop);
    EXPECT_EQ(form->OpenDialog1->FileName, (folder / "missing.zbd").string());
    EXPECT_EQ(form->playerGrid, player);
    EXPECT_EQ(form->moves, 1);
    EXPECT_EQ(form->startTime, startTime);
    EXPECT_TRUE(form->Timer1->Enabled());
}

}  // namespace
