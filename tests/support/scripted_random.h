// A scripted stand-in for the process's random generator, and the draws that start a chosen game.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "game/state.h"
#include "platform/rtl/random.h"

namespace testing_support {

// Installs itself as the process's random source for its lifetime. Each draw must match the kind
// queued next (a real or an integer); a draw of the wrong kind, an integer outside the range asked
// for, or a draw beyond the script fails the current test.
class ScriptedRandom final : public rtl::RandomSource {
  public:
    ScriptedRandom() : previous_(rtl::setRandomSource(this)) {}
    ~ScriptedRandom() override { rtl::setRandomSource(previous_); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    ScriptedRandom& real(double value) {
        script_.push_back({Kind::Real, value, 0});
        return *this;
    }
    ScriptedRandom& reals(std::initializer_list<double> values) {
        for (const double value : values) {
            real(value);
        }
        return *this;
    }
    ScriptedRandom& integer(std::int32_t value) {
        script_.push_back({Kind::Integer, 0.0, value});
        return *this;
    }
    ScriptedRandom& integers(std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values) {
            integer(value);
        }
        return *this;
    }

    void seedFromClock() override { ++seedings_; }

    double nextReal() override {
        if (script_.empty() || script_.front().kind != Kind::Real) {
            ADD_FAILURE() << "draw " << drawn_ + 1 << ": a real was drawn, but "
                          << (script_.empty() ? "the script is used up" : "an integer is next");
            return 0.0;
        }
        const double value = script_.front().real;
        script_.pop_front();
        ++drawn_;
        return value;
    }

    std::int32_t nextInt(std::int32_t range) override {
        integerRanges_.push_back(range);
        if (script_.empty() || script_.front().kind != Kind::Integer) {
            ADD_FAILURE() << "draw " << drawn_ + 1 << ": an integer below " << range
                          << " was drawn, but "
                          << (script_.empty() ? "the script is used up" : "a real is next");
            return 0;
        }
        const std::int32_t value = script_.front().integer;
        script_.pop_front();
        ++drawn_;
        if (value < 0 || value >= range) {
            ADD_FAILURE() << "draw " << drawn_ << ": scripted integer " << value
                          << " is outside 0 to " << range - 1;
            return 0;
        }
        return value;
    }

    bool exhausted() const { return script_.empty(); }
    std::size_t remaining() const { return script_.size(); }
    std::size_t drawn() const { return drawn_; }
    int seedings() const { return seedings_; }
    // The range of every integer draw, in order.
    const std::vector<std::int32_t>& integerRanges() const { return integerRanges_; }

  private:
    enum class Kind { Real, Integer };
    struct Draw {
        Kind kind;
        double real;
        std::int32_t integer;
    };

    rtl::RandomSource* previous_;
    std::deque<Draw> script_;
    std::size_t drawn_ = 0;
    int seedings_ = 0;
    std::vector<std::int32_t> integerRanges_;
};

// A scripted random source in place before anything else of a fixture is made: a base class
// listed before the window session.
struct WithScriptedRandom {
    ScriptedRandom random;

    // A bank picture for the next new game: r below 0.4, then picture number - 1.
    void scriptBankPicture(int picture) { random.real(0.0).integer(picture - 1); }

    // A random picture for the next new game that comes out as `solution`: r of 0.4 or more, then
    // one draw per cell, column by column, 0.45 or more for a filled cell.
    void scriptRandomPicture(const game::Grid& solution) {
        random.real(0.4);
        for (int column = 1; column <= game::kGridSize; ++column) {
            for (int row = 1; row <= game::kGridSize; ++row) {
                random.real(solution(column, row) == game::kFilled ? 0.45 : 0.449);
            }
        }
    }
};

}  // namespace testing_support
