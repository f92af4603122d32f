// The reveal's waits: two seconds each in which the window stays responsive, nested when the
// reveal is pressed again during its wait, to a bounded depth.
#pragma once

#include <cstdint>

#include "platform/forms/forms.h"

namespace uzellbild {

// Each wait dispatches events until more than its length has passed on the tick counter; a
// reveal pressed during a wait runs inside it. Up to kMostNested waits run one inside the other,
// each of its own reveal. A reveal pressed beyond that depth does not start a wait of its own:
// it lengthens the innermost one to end when its own would have, so that the board still comes
// back at the same moment while a burst of presses cannot deepen the stack without limit.
class RevealWaits {
  public:
    static constexpr int kMostNested = 8;

    bool canNest() const { return depth_ < kMostNested; }

    // Dispatches events, at least once, until more than `milliseconds` have passed since the
    // call; sleeps between the checks until the next event or the end. The difference is taken
    // in 32-bit arithmetic, so a wrap of the tick counter does no harm.
    void wait(forms::TApplication& application, std::uint32_t milliseconds);

    // The innermost running wait goes on until more than `milliseconds` have passed from now.
    void lengthenInnermost(std::uint32_t milliseconds);

    int depth() const { return depth_; }
    // The most waits that ran one inside the other so far.
    int deepest() const { return deepest_; }

  private:
    std::uint32_t innermostStart_ = 0;
    std::uint32_t innermostLength_ = 0;
    int depth_ = 0;
    int deepest_ = 0;
};

}  // namespace uzellbild
