// A seeded monkey: about 100 000 random events on the headless window, with the game's
// invariants checked after each one. ZELLBILD_MONKEY_SEED and ZELLBILD_MONKEY_EVENTS override the
// seed and the number of events.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/random.h"
#include "tests/ui/window_fixture.h"

namespace {

using forms::TMouseButton;
using testing_support::kDesignCellLeft;
using testing_support::kDesignCellTop;
using testing_support::WindowSession;

constexpr std::uint64_t kDefaultSeed = 20261217;
constexpr long kDefaultEvents = 100000;

// An unset or empty variable gives the default seed. Text without leading digits is read as 0,
// which is then used as the seed.
std::uint64_t seedFromEnvironment() {
    const char* text = std::getenv("ZELLBILD_MONKEY_SEED");
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

// Text without leading digits gives 0 events; such a run breaks no invariant but fails the test's
// minimum number of games.
long eventsFromEnvironment() {
    const char* text = std::getenv("ZELLBILD_MONKEY_EVENTS");
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : kDefaultEvents;
}

// The program's random draws from a seeded engine, so that a seed replays a whole run.
class SeededRandom final : public rtl::RandomSource {
  public:
    // Installing this source hands back the one it replaces, which the destructor reinstates.
    // Nested sources must therefore be destroyed in reverse order of creation. Copies are
    // forbidden because the installed pointer refers to this very object.
    explicit SeededRandom(std::uint64_t seed)
        : engine_(seed), previous_(rtl::setRandomSource(this)) {}
    ~SeededRandom() override { rtl::setRandomSource(previous_); }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

    // Does nothing on purpose: seeding from the clock would make a run impossible to replay.
    void seedFromClock() override {}
    double nextReal() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // The distribution includes both ends, so range 10 gives 0 to 9. The range must be at least 1.
    std::int32_t nextInt(std::int32_t range) override {
        return std::uniform_int_distribution<std::int32_t>(0, range - 1)(engine_);
    }

  private:
    std::mt19937_64 engine_;
    rtl::RandomSource* previous_;
};

// The monkey's own statement of where a press counts, used to predict the move counter. The right
// and bottom edges are exclusive.
bool insideCellArea(int x, int y) {
    return x >= kDesignCellLeft && x < kDesignCellLeft + 500 && y >= kDesignCellTop &&
           y < kDesignCellTop + 500;
}

// Drives a window with random events and compares it with a small model of its own: the current
// game's number, the moves it should show, and which games stopped their clock or were announced
// as solved. play() posts events, lets the port handle them and calls check(); meanwhile the
// wrapped handlers update the model. A broken rule sets failed_, which ends the loop.
class Monkey {
  public:
    // The xor starts this engine from a different state than the program's engine, which gets the
    // plain seed; otherwise both would produce the same sequence.
    explicit Monkey(std::uint64_t seed) : seed_(seed), engine_(seed ^ 0x5A5A5A5Au) {}

    // Plays `events` events; returns false at the first broken invariant, after reporting it.
    bool play(long events) {
        // Declared before programRandom and so destroyed after it: the session's random source is
        // back in place when the session ends.
        WindowSession session;
        SeededRandom programRandom(seed_);  // after the session's scripted source, in its place
        session.port.silentDrawing = true;
        session_ = &session;
        form_ = session.form;
        // The handlers are wrapped before the window is shown, so the model also sees what showing
        // it sets off.
        watchTheWindow();
        session.show();
        check(-1);
        for (long event = 0; event < events && !failed_; ++event) {
            currentEvent_ = event;
            // One time in ten, 2 to 4 events are queued together, so that handlers also run with
            // further input already waiting.
            const int burst = pick(10) == 0 ? 2 + pick(3) : 1;
            for (int i = 0; i < burst; ++i) {
                postRandomEvent(false);
            }
            session.port.processMessages();
            check(event);
        }
        session_ = nullptr;
        return !failed_;
    }

    long games() const { return game_; }
    std::size_t announcements() const { return announced_.size(); }

  private:
    // Returns 0 to n - 1, so n must be at least 1. All the monkey's choices come from here, which
    // keeps them tied to the seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

    void log(const std::string& what) {
        recent_.push_back(what);
        if (recent_.size() > 30) {
            recent_.pop_front();
        }
    }

    // Only the first failure is reported, with the last 30 log entries; later ones would mostly be
    // consequences of it.
    void fail(long event, const std::string& what) {
        if (failed_) {
            return;
        }
        failed_ = true;
        std::ostringstream trail;
        for (const std::string& entry : recent_) {
            trail << "\n  " << entry;
        }
        ADD_FAILURE() << "monkey seed " << seed_ << " (ZELLBILD_MONKEY_SEED=" << seed_
                      << "), event " << event << ": " << what << "\nlast events:" << trail.str();
    }

    // The oracle follows the window through its own events: new games and presses by wrapping
    // their handlers, solves by the clock switching off and the message that follows.
    void watchTheWindow() {
        auto& port = session_->port;
        // The original handler is copied into the wrapper, which calls it after the model has
        // moved on to the new game. Clock changes made inside the handler are thus booked to the
        // new game and not to the old one.
        const forms::TNotifyEvent newGameByButton = form_->D8->OnClick;
        form_->D8->OnClick = [this, newGameByButton](forms::TObject* sender) {
            startedNewGame();
            newGameByButton(sender);
        };
        const forms::TNotifyEvent newGameByEnter = form_->M12->OnClick;
        form_->M12->OnClick = [this, newGameByEnter](forms::TObject* sender) {
            startedNewGame();
            newGameByEnter(sender);
        };
        const forms::TMouseEvent press = form_->Pb1->OnMouseDown;
        form_->Pb1->OnMouseDown = [this, press](forms::TObject* sender, TMouseButton button,
                                                forms::TShiftState shift, int x, int y) {
            // Any button counts, even a middle press that leaves the cell as it was; a press
            // outside the area does not.
            if (insideCellArea(x, y)) {
                ++expectedMoves_;
            }
            press(sender, button, shift, x, y);
        };
        // A clock that switches off is noted with the number of its game; the solved message must
        // then take that entry away again.
        port.afterTimerChanged = [this](forms::TTimer& timer) {
            if (&timer == form_->Timer1 && !timer.Enabled()) {
                stopped_.push_back(game_);
            }
        };
        port.onMessageBox = [this](const headlessport::MessageBoxRecord& box) {
            log("  message box: " + box.text);
            // Only the beginning is compared, as the rest of the text may vary. Any other message
            // box counts as a failure.
            if (box.text.rfind("Zellbild gelöst! ", 0) != 0) {
                fail(currentEvent_, "unexpected message box: " + box.text);
                return;
            }
            if (stopped_.empty()) {
                fail(currentEvent_, "a solved message without the clock stopping first");
                return;
            }
            const long solved = stopped_.back();
            stopped_.pop_back();
            // insert() reports false in second when the game is already in the set, that is, when
            // it was announced before.
            if (!announced_.insert(solved).second) {
                fail(currentEvent_, "game " + std::to_string(solved) + " announced twice");
            }
            // While the box is open: repaints and ticks go on, input is dropped.
            for (int i = pick(3); i > 0; --i) {
                // Posts 0 to 2 events; pick() is evaluated once, in the loop's initialiser.
                postRandomEvent(true);
            }
        };
    }

    // The game on show at the start has number 0, so game_ is also the number of new games begun
    // since.
    void startedNewGame() {
        ++game_;
        expectedMoves_ = 0;
    }

    // Runs once the queue has been handled, when model and window must agree. In the middle of a
    // solve they may differ, since the clock stops before the message appears.
    void check(long event) {
        for (int column = 1; column <= 10; ++column) {
            for (int row = 1; row <= 10; ++row) {
                if (form_->playerGrid(column, row) > game::kMarked) {
                    fail(event, "cell code " + std::to_string(form_->playerGrid(column, row)));
                }
            }
        }
        if (form_->moves != expectedMoves_) {
            fail(event, "moves " + std::to_string(form_->moves) + ", presses in the cell area " +
                            std::to_string(expectedMoves_));
        }
        // Each stop is removed by its message box, so anything left over is a stop that was not
        // announced.
        if (!stopped_.empty()) {
            fail(event, "the clock stopped without a solved message");
        }
        const bool announced = announced_.count(game_) != 0;
        // The clock must run exactly while the current game is not announced, so equal values are
        // the error: true and true is a solved game still ticking, false and false an unsolved one
        // standing still.
        if (form_->Timer1->Enabled() == announced) {
            fail(event, std::string("clock ") + (form_->Timer1->Enabled() ? "runs" : "stopped") +
                            " in game " + std::to_string(game_) +
                            (announced ? ", announced as solved" : ", not announced"));
        }
    }

    // A press on a cell that the solution wants otherwise, with the button a player would use:
    // it brings the game nearer to its end, so that solves happen often.
    void postUsefulPress() {
        std::vector<std::pair<int, int>> wrong;
        for (int column = 1; column <= 10; ++column) {
            for (int row = 1; row <= 10; ++row) {
                const bool wanted = form_->solutionGrid(column, row) == game::kFilled;
                // Only filled or not filled matters, so a marked cell the solution leaves empty is
                // already right. A marked cell that should be filled takes two left presses: the
                // first clears it (2 to 0), the second fills it (0 to 1).
                if (wanted != (form_->playerGrid(column, row) == game::kFilled)) {
                    wrong.emplace_back(column, row);
                }
            }
        }
        // With nothing wrong, pick(0) would have no valid range, so a random cell is pressed
        // instead.
        if (wrong.empty()) {
            postPress(TMouseButton::mbLeft, kDesignCellLeft + pick(500),
                      kDesignCellTop + pick(500));
            return;
        }
        const auto [column, row] =
            wrong[static_cast<std::size_t>(pick(static_cast<int>(wrong.size())))];
        // Any pixel of the cell will do: for column 3 the x offset is 100 to 149.
        postPress(TMouseButton::mbLeft, kDesignCellLeft + 50 * (column - 1) + pick(50),
                  kDesignCellTop + 50 * (row - 1) + pick(50));
    }

    void postPress(TMouseButton button, int x, int y) {
        log("press " + std::to_string(static_cast<int>(button)) + " at (" + std::to_string(x) +
            ", " + std::to_string(y) + ")");
        // A quarter of the presses carry the double-click flag, which must make no difference to
        // the moves counted.
        session_->port.postPress(*form_->Pb1, button, x, y, pick(4) == 0 ? forms::ssDouble : 0);
    }

    // Nested events (those of an open box or arriving later) start no reveal and post nothing
    // later.
    void postRandomEvent(bool nested) {
        auto& port = session_->port;
        const TMouseButton buttons[] = {TMouseButton::mbLeft, TMouseButton::mbRight,
                                        TMouseButton::mbMiddle};
        // The limits are cumulative, in thousandths: 45 % useful presses, 25 % random ones, only
        // 1.8 % for Enter, Esc and the new-game button together. New games must stay rare, or few
        // games would last long enough to be solved. A nested event with kind 778 to 797 falls
        // through to the clock branch, and one from 958 up does nothing.
        const int kind = pick(1000);
        if (kind < 450) {
            postUsefulPress();
        } else if (kind < 700) {
            const TMouseButton button = buttons[pick(3)];
            const int where = pick(10);
            if (where < 7) {
                postPress(button, kDesignCellLeft + pick(500), kDesignCellTop + pick(500));
            } else if (where < 9) {
                // Covers x from -100 to 899 and y from -100 to 799, so cells, margins and points
                // off the paint box all occur.
                postPress(button, pick(1000) - 100, pick(900) - 100);
            } else {
                // Within ten of the int limits, where careless arithmetic on the coordinate would
                // overflow.
                postPress(button, pick(2) == 0 ? INT32_MIN + pick(10) : INT32_MAX - pick(10),
                          pick(2000) - 1000);
            }
        } else if (kind < 708) {
            log("Enter");
            port.postKey(forms::vkReturn);
        } else if (kind < 713) {
            log("Esc");
            port.postKey(forms::vkEscape);  // asks the loop to end; this test runs no loop
        } else if (kind < 718) {
            log("Neues Spiel");
            port.postClick(*form_->D8);
        } else if (kind < 778) {
            log("Hilfe");
            port.postClick(*form_->D2);
        } else if (kind < 798 && !nested) {
            log("Lösung");
            port.postClick(*form_->D3);
            // Half of the reveals get a delayed event as well, to raise the chance that something
            // arrives during the wait.
            if (pick(2) == 0) {
                postLater();
            }
        } else if (kind < 888) {
            const auto milliseconds = static_cast<std::uint32_t>(pick(2500));
            log("clock +" + std::to_string(milliseconds) + " ms");
            port.advance(milliseconds);
        } else if (kind < 958) {
            log("repaint");
            port.postPaint(*form_->Pb1);
        } else if (!nested) {
            postLater();
        }
    }

    // An event that arrives later, possibly during a reveal's wait.
    void postLater() {
        const auto delay = static_cast<std::uint32_t>(1 + pick(2500));
        log("later by " + std::to_string(delay) + " ms:");
        // Passing true keeps a delayed event from scheduling another, so chains end after one
        // step.
        session_->port.postAfter(delay, [this] { postRandomEvent(true); });
    }

    std::uint64_t seed_;
    std::mt19937_64 engine_;
    WindowSession* session_ = nullptr;
    uzellbild::Tfrotor* form_ = nullptr;
    long game_ = 0;
    int expectedMoves_ = 0;
    // Games whose clock has stopped and whose message is still to come.
    std::vector<long> stopped_;
    std::set<long> announced_;
    std::deque<std::string> recent_;
    // Failures found inside handlers use this number, as handlers are not told the event; -1 means
    // before the first one.
    long currentEvent_ = -1;
    bool failed_ = false;
};

TEST(WindowMonkey, RandomEventsKeepTheGameConsistent) {
    const std::uint64_t seed = seedFromEnvironment();
    const long events = eventsFromEnvironment();
    Monkey monkey(seed);
    // Fatal, because the counts below say nothing about a run cut short.
    ASSERT_TRUE(monkey.play(events)) << "seed " << seed;
    // The run is worth something only if it played and solved many games.
    EXPECT_GT(monkey.games(), 100);
    // A small ZELLBILD_MONKEY_EVENTS can miss these minimums without any invariant being broken.
    EXPECT_GT(monkey.announcements(), 50u);
    std::cout << "monkey seed " << seed << ": " << events << " events, " << monkey.games()
              << " new games, " << monkey.announcements() << " solved\n";
}

}  // namespace
