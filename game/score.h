// The score of a solved puzzle: its moves and elapsed time against 10000 points.
#pragma once

#include <cstdint>

#include "platform/rtl/datetime.h"

namespace game {

// 10000 - moves - elapsed days * 259200 (3 points a second) rounded half to even. Where the true
// value leaves the 32-bit range (a loaded game with a huge move count or elapsed time) it saturates
// at that range instead of overflowing; an elapsed time that is NaN scores the lowest value.
std::int32_t computeScore(std::int32_t moves, rtl::TDateTime elapsedDays);

}  // namespace game
