// A virtual clock for tests: its date-time and tick count move only when the test says so.
#pragma once

#include <cstdint>

#include "platform/rtl/datetime.h"

namespace testing_support {

// Installs itself as the process's clock for its lifetime.
class VirtualClock final : public rtl::Clock {
  public:
    explicit VirtualClock(rtl::TDateTime now = 0.0, std::uint32_t ticks = 0)
        : now_(now), ticks_(ticks), previous_(rtl::setClock(this)) {}
    ~VirtualClock() override { rtl::setClock(previous_); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    rtl::TDateTime now() override { return now_; }
    std::uint32_t tickCount() override { return ticks_; }

    void set(rtl::TDateTime now) { now_ = now; }
    // Moves both the date-time and the tick count on; the tick count wraps as the real one does.
    void advanceMilliseconds(std::uint32_t milliseconds) {
        now_ += milliseconds / 86400000.0;
        ticks_ += milliseconds;
    }

  private:
    rtl::TDateTime now_;
    std::uint32_t ticks_;
    rtl::Clock* previous_;
};

}  // namespace testing_support
