// The score formula, kept inside the 32-bit range of the score field.
#include "game/score.h"

#include <cmath>
#include <limits>

#include "platform/rtl/sysutils.h"

namespace game {

std::int32_t computeScore(std::int32_t moves, rtl::TDateTime elapsedDays) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    const double timePoints = rtl::roundHalfEven(elapsedDays * 259200.0);
    if (std::isnan(timePoints)) {
        return static_cast<std::int32_t>(kLowest);
    }
    // Beyond 2^40 points the time alone carries the score past either end of the range,
    // whatever the moves; within it the sum is exact in 64 bits.
    constexpr double kFarOutside = 1099511627776.0;
    if (timePoints > kFarOutside) {
        return static_cast<std::int32_t>(kLowest);
    }
    if (timePoints < -kFarOutside) {
        return static_cast<std::int32_t>(kHighest);
    }
    const std::int64_t score = 10000 - std::int64_t{moves} - static_cast<std::int64_t>(timePoints);
    if (score < kLowest) {
        return static_cast<std::int32_t>(kLowest);
    }
    if (score > kHighest) {
        return static_cast<std::int32_t>(kHighest);
    }
    return static_cast<std::int32_t>(score);
}

}  // namespace game
