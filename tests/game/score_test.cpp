// Tests of the score formula: the points of moves and seconds, rounding, and the 32-bit range.
#include "game/score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Elapsed time is passed in days, so a second is 1/86400. At three points a second a whole day
// costs 259200 points, the divisor used in the cases below.
constexpr double kSecond = 1.0 / 86400.0;
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// The text in what only labels a failure; the other fields are the two arguments and the expected
// score.
struct ScoreCase {
    const char* what;
    std::int32_t moves;
    double elapsedDays;
    std::int32_t score;
};

// The score is 10000 less the moves and less the rounded time points. For 57 moves and 151.4 s the
// time costs 454.2, rounded to 454, which leaves 9489. Exact halves go to the even neighbour, so
// 2.5 costs 2 points but 3.5 costs 4.
TEST(ComputeScore, TakesThreePointsASecondAndOneAMove) {
    const ScoreCase cases[] = {
        {"no time, no moves", 0, 0.0, 10000},
        {"just under a sixth of a second", 0, 0.16 * kSecond, 10000},
        {"exactly a sixth of a second: 0.5 rounds to 0", 0, 0.5 / 259200.0, 10000},
        {"57 moves and 151.4 s", 57, 151.4 * kSecond, 9489},
        {"120 moves and 3500 s: not clamped at 0", 120, 3500 * kSecond, -620},
        {"product 2.5 rounds to 2", 0, 2.5 / 259200.0, 9998},
        {"product 3.5 rounds to 4", 0, 3.5 / 259200.0, 9996},
        {"a clock set back gives more than 10000", 0, -10 * kSecond, 10030},
        {"moves alone", 10001, 0.0, -1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(game::computeScore(entry.moves, entry.elapsedDays), entry.score);
    }
    // The halves above must really be exact halves for the case to mean anything.
    EXPECT_EQ(2.5 / 259200.0 * 259200.0, 2.5);
    EXPECT_EQ(3.5 / 259200.0 * 259200.0, 3.5);
    EXPECT_EQ(0.5 / 259200.0 * 259200.0, 0.5);
}

// Only the final result is clamped, not the steps before it. With the most moves, 10001 time
// points give exactly -2147483648, and one point more stays there. In the last case the lowest
// move count adds 2147483648 and the time takes the same amount away, so 10000 remains; clamping
// halfway would lose that.
TEST(ComputeScore, SaturatesAtThe32BitRangeInsteadOfOverflowing) {
    const double infinity = std::numeric_limits<double>::infinity();
    const ScoreCase cases[] = {
        {"most moves and a day", kHighest, 1.0, kLowest},
        {"fewest moves", kLowest, 0.0, kHighest},
        {"a billion days", 0, 1e9, kLowest},
        {"a clock far in the future", 0, -1e300, kHighest},
        {"infinite time", 0, infinity, kLowest},
        {"infinite negative time", 0, -infinity, kHighest},
        {"not a number: lowest, by choice", 0, std::numeric_limits<double>::quiet_NaN(), kLowest},
        {"down to the lowest exactly", kHighest, 10001.0 / 259200.0, kLowest},
        {"one point below the range", kHighest, 10002.0 / 259200.0, kLowest},
        {"up to the highest exactly", -2147473647, 0.0, kHighest},
        {"one move above the range", -2147473648, 0.0, kHighest},
        {"time and moves cancel inside 64 bits", kLowest, 2147483648.0 / 259200.0, 10000},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(game::computeScore(entry.moves, entry.elapsedDays), entry.score);
    }
}

}  // namespace
