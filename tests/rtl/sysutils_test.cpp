// Tests of the run-time library's exceptions, integer/text conversions and rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/rtl/sysutils.h"

namespace {

// Pins the exact codes, texts and numbers that the run-time library's I/O errors, integer
// conversions and rounding must give. Most tests walk a table in one loop, where SCOPED_TRACE
// names the row at fault and EXPECT checks let the later rows still run. The tests share no state,
// so they can run alone or in any order.
struct IoErrorCase {
    int code;
    const char* text;
};

// A code without a text of its own gives "I/O error " and the number, and that holds for 0 and
// negative codes too: -7 gives "I/O error -7".
TEST(IoError, CarriesItsCodeAndTheFixedText) {
    const IoErrorCase cases[] = {
        {2, "File not found"},     {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"}, {106, "Invalid numeric input"}, {32, "I/O error 32"},
        {0, "I/O error 0"},        {-7, "I/O error -7"},           {103, "I/O error 103"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.code);
        const rtl::EInOutError error(entry.code);
        EXPECT_EQ(error.ErrorCode, entry.code);
        EXPECT_EQ(error.Message, entry.text);
        EXPECT_STREQ(error.what(), entry.text);
        EXPECT_EQ(rtl::ioErrorText(entry.code), entry.text);
    }
}

TEST(IoError, IsCaughtAsTheBaseException) {
    try {
        throw rtl::EInOutError(5);
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message, "File access denied");
        return;
    }
    FAIL() << "EInOutError is not an rtl::Exception";
}

TEST(IntToStr, WritesDecimalWithMinusSign) {
    EXPECT_EQ(rtl::IntToStr(0), "0");
    EXPECT_EQ(rtl::IntToStr(9489), "9489");
    EXPECT_EQ(rtl::IntToStr(-620), "-620");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that negates
    // first and then writes digits would overflow here.
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

// Leading zeros do not switch to octal, and both ends of the 32-bit range are still accepted.
TEST(StrToInt, ReadsEveryDecimal32BitValue) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 0},
        {"7", 7},
        {"-620", -620},
        {"+12", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(rtl::StrToInt(text), value);
    }
}

// The whole text must be the number: blanks on either side, hexadecimal forms and values one past
// either limit are refused. The message quotes the text unchanged, so an empty one gives a bare
// pair of quotes.
TEST(StrToInt, RejectsEverythingElseWithTheConversionText) {
    const char* const cases[] = {"",    "x",  " ",          "1 ",          " 1",  "+",   "-",
                                 "+-1", "1x", "2147483648", "-2147483649", "1.0", "$1F", "0x1F"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            rtl::StrToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& error) {
            EXPECT_EQ(error.Message, "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 0.49999999999999994 is the
// largest double below 0.5; adding 0.5 and cutting off the fraction would give 1 for it.
TEST(Round, TakesTheNearestIntegerAndTheEvenOneOnAHalf) {
    const std::pair<double, std::int64_t> cases[] = {
        {0.0, 0},
        {0.4, 0},
        {0.5, 0},
        {0.6, 1},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {454.2, 454},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497},  // above 2^52 every double is whole
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(rtl::Round(value), expected);
        EXPECT_EQ(rtl::roundHalfEven(value), static_cast<double>(expected));
    }
}

TEST(Round, SaturatesOutsideTheRangeAndGivesZeroForNaN) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // This is 2^63, one more than the largest 64-bit integer, and converting it with a plain cast
    // would be undefined.
    EXPECT_EQ(rtl::Round(9223372036854775808.0), kMax);
    EXPECT_EQ(rtl::Round(1e300), kMax);
    EXPECT_EQ(rtl::Round(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(rtl::Round(-9223372036854775808.0), kMin);
    EXPECT_EQ(rtl::Round(-1e300), kMin);
    EXPECT_EQ(rtl::Round(-std::numeric_limits<double>::infinity()), kMin);
    EXPECT_EQ(rtl::Round(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_TRUE(std::isinf(rtl::roundHalfEven(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(rtl::roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
