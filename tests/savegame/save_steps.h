// A test's hand on the steps of a save: failures put at chosen steps, and the steps noted.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/textfile.h"

namespace savegame_test {

// While it lives, every save tells it its steps; the steps in `failures` fail as given.
class SaveSteps : public rtl::SaveStepObserver {
  public:
    explicit SaveSteps(std::map<rtl::SaveStep, rtl::SaveFailure> failures = {})
        : failures_(std::move(failures)), observed_(*this) {}

    std::optional<rtl::SaveFailure> before(rtl::SaveStep step) override {
        taken.push_back(step);
        if (onStep) {
            onStep(step);
        }
        const auto found = failures_.find(step);
        if (found == failures_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    std::vector<rtl::SaveStep> taken;
    // Runs before each step, for a look at the folder while the save is under way.
    std::function<void(rtl::SaveStep)> onStep;

  private:
    std::map<rtl::SaveStep, rtl::SaveFailure> failures_;
    rtl::ObservedSaves observed_;
};

}  // namespace savegame_test
