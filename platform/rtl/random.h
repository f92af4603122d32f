// The one random generator of the process, behind a seam so tests can script its draws.
#pragma once

#include <cstdint>

namespace rtl {

// Where draws come from. The process-wide default is a standard-library engine.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // A real number uniformly distributed in [0, 1).
    virtual double nextReal() = 0;
    // An integer uniformly distributed from 0 to range - 1; range > 0.
    virtual std::int32_t nextInt(std::int32_t range) = 0;
};

// Seeds the current source from the clock.
void Randomize();
// A real number in [0, 1) from the current source.
double Random();
// An integer from 0 to range - 1 from the current source; 0 when range <= 0.
std::int32_t Random(std::int32_t range);

// Puts a source in place of the default one (nullptr restores the default); returns the old one.
RandomSource* setRandomSource(RandomSource* source);

}  // namespace rtl
