// Starting a new puzzle: a picture from the bank or a random one, with the clock reset.
#pragma once

#include <string>
#include <vector>

#include "game/state.h"
#include "platform/rtl/datetime.h"

namespace game {

// Starts a new puzzle on `state`: moves 0, startTime `now`, both grids emptied, then the picture.
// With a draw r below 0.4 it takes bank picture k + 1 for a draw k below the number of pictures;
// otherwise each cell, column by column, is filled when its draw is 0.45 or more. All draws come
// from rtl::Random. Returns false, changing nothing and drawing nothing, when the bank is empty;
// the caller switches the clock on when it returns true.
bool startNewPuzzle(GameState& state, const std::vector<std::string>& bankLines,
                    rtl::TDateTime now);

}  // namespace game
