// Tests of the process-wide random generator, its range rules and its replaceable source.
#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>
#include <array>

#include "platform/rtl/random.h"
#include "tests/support/scripted_random.h"

namespace {

using testing_support::ScriptedRandom;

// Without Randomize the default engine starts from its fixed seed, so these draws are the same on
// every run.
TEST(Random, DefaultRealsStayBelowOneAndSpreadEvenly) {
    constexpr int kDraws = 100000;
    std::array<int, 10> tenths{};
    for (int draw = 0; draw < kDraws; ++draw) {
        const double value = rtl::Random();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        ++tenths[static_cast<std::size_t>(value * 10.0)];
    }
    // 10000 expected in each tenth; 5 standard deviations are about 475.
    for (const int count : tenths) {
        EXPECT_NEAR(count, kDraws / 10, 500);
    }
}

TEST(Random, DefaultIntegersCoverExactlyTheRange) {
    std::array<int, 10> seen{};
    for (int draw = 0; draw < 100000; ++draw) {
        const std::int32_t value = rtl::Random(10);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (const int count : seen) {
        EXPECT_NEAR(count, 10000, 500);
    }
    EXPECT_EQ(rtl::Random(1), 0);
}

TEST(Random, ARangeOfZeroOrLessGivesZeroWithoutDrawing) {
    ScriptedRandom script;  // an empty script: any draw fails the test
    EXPECT_EQ(rtl::Random(0), 0);
    EXPECT_EQ(rtl::Random(-5), 0);
    EXPECT_EQ(rtl::Random(std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(script.drawn(), 0U);
}

TEST(Random, AReplacedSourceServesEveryDrawUntilItIsRemoved) {
    {
        ScriptedRandom script;
        script.real(0.25).integer(66).real(0.75);
        rtl::Randomize();
        EXPECT_EQ(rtl::Random(), 0.25);
        EXPECT_EQ(rtl::Random(67), 66);
        EXPECT_EQ(rtl::Random(), 0.75);
        EXPECT_EQ(script.seedings(), 1);
        EXPECT_TRUE(script.exhausted());
        EXPECT_EQ(script.integerRanges(), std::vector<std::int32_t>{67});
    }
    // The default source is back: its reals are not the scripted ones and lie in [0, 1).
    const double value = rtl::Random();
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
}

TEST(Random, SettingNoSourceRestoresTheDefault) {
    ScriptedRandom script;
    script.real(0.5);
    rtl::RandomSource* const replaced = rtl::setRandomSource(nullptr);
    EXPECT_EQ(replaced, &script);
    rtl::Random();  // drawn from the default, not from the script
    EXPECT_EQ(script.remaining(), 1U);
    rtl::setRandomSource(&script);
    EXPECT_EQ(rtl::Random(), 0.5);
}

// The scripted source must catch code that draws differently from what a test expects.
TEST(ScriptedRandomSource, FailsOnTheWrongKindTooManyDrawsAndOutOfRangeIntegers) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script;
            script.integer(3);
            rtl::Random();
        },
        "a real was drawn, but an integer is next");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script;
            script.real(0.1);
            rtl::Random(10);
        },
        "an integer below 10 was drawn, but a real is next");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script;
            rtl::Random();
        },
        "the script is used up");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script;
            script.integer(10);
            rtl::Random(10);
        },
        "outside 0 to 9");
}

}  // namespace
