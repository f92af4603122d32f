// The process-wide random generator: a standard-library engine that tests can replace.
#include "platform/rtl/random.h"

#include <chrono>
#include <random>

namespace rtl {
namespace {

class EngineRandomSource final : public RandomSource {
  public:
    void seedFromClock() override {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // Two readings mixed, so that two processes started in the same clock step still differ.
        std::seed_seq seed{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                           static_cast<std::uint32_t>(ticks),
                           static_cast<std::uint32_t>(ticks >> 32)};
        engine_.seed(seed);
    }

    double nextReal() override {
        // The top 53 bits scaled by 2^-53: every value a multiple of 2^-53 and never 1.0, which
        // std::generate_canonical does not promise on every library.
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }

    std::int32_t nextInt(std::int32_t range) override {
        std::uniform_int_distribution<std::int32_t> distribution(0, range - 1);
        return distribution(engine_);
    }

  private:
    std::mt19937_64 engine_;
};

EngineRandomSource& defaultSource() {
    static EngineRandomSource source;
    return source;
}

RandomSource*& currentSource() {
    static RandomSource* source = &defaultSource();
    return source;
}

}  // namespace

void Randomize() {
    currentSource()->seedFromClock();
}

double Random() {
    return currentSource()->nextReal();
}

std::int32_t Random(std::int32_t range) {
    if (range <= 0) {
        return 0;
    }
    return currentSource()->nextInt(range);
}

RandomSource* setRandomSource(RandomSource* source) {
    RandomSource* const previous = currentSource();
    currentSource() = source != nullptr ? source : &defaultSource();
    return previous;
}

}  // namespace rtl
