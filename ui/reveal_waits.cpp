// The reveal's waits and the bound on their nesting.
#include "ui/reveal_waits.h"

#include <algorithm>

#include "platform/rtl/datetime.h"

namespace uzellbild {

void RevealWaits::wait(forms::TApplication& application, std::uint32_t milliseconds) {
    ++depth_;
    deepest_ = std::max(deepest_, depth_);
    // The wait this one runs inside goes on after it, with its own start and length.
    struct Nesting {
        RevealWaits& waits;
        std::uint32_t outerStart;
        std::uint32_t outerLength;
        ~Nesting() {
            --waits.depth_;
            waits.innermostStart_ = outerStart;
            waits.innermostLength_ = outerLength;
        }
    } nesting{*this, innermostStart_, innermostLength_};
    innermostStart_ = rtl::GetTickCount();
    innermostLength_ = milliseconds;
    for (;;) {
        application.ProcessMessages();
        const std::uint32_t passed = rtl::GetTickCount() - innermostStart_;
        if (passed > innermostLength_) {
            break;
        }
        application.WaitForEvents(innermostLength_ + 1 - passed);
    }
}

void RevealWaits::lengthenInnermost(std::uint32_t milliseconds) {
    const std::uint32_t passed = rtl::GetTickCount() - innermostStart_;
    innermostLength_ = std::max(innermostLength_, passed + milliseconds);
}

}  // namespace uzellbild
