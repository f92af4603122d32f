// Tests of date-time values, the replaceable clock and the clock text in a long time format.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/datetime.h"

namespace {

// A date-time value counts days, so one second is the 86400th part of 1.0.
constexpr double kSecond = 1.0 / 86400.0;

// The parts are not limited to a day: hms(25, 0, 0) is 90000 s, a little over 1.04 days. Negative
// times are made by negating the result.
rtl::TDateTime hms(int hours, int minutes, double seconds) {
    return ((hours * 60 + minutes) * 60 + seconds) * kSecond;
}

TEST(EncodeDateTime, CountsDaysFromTheThirtiethOfDecember1899) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        double expected;
    };
    // The whole part counts days and the fraction is the time of day: 18:00 adds 0.75. For 1 March
    // 1900, 2 days lead to 1 January, 31 more to 1 February and 28 more to 61; a leap day would
    // give 62.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1899, 12, 31, 0, 0, 0, 0, 1.0},
        {1900, 1, 1, 12, 0, 0, 0, 2.5},
        {1900, 3, 1, 0, 0, 0, 0, 61.0},  // 1900 is no leap year
        {1970, 1, 1, 0, 0, 0, 0, 25569.0},
        {2000, 1, 1, 0, 0, 0, 0, 36526.0},
        {2024, 2, 29, 18, 0, 0, 0, 45351.75},
        {1899, 12, 30, 0, 0, 1, 500, 1.5 * kSecond},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.year << "-" << entry.month << "-" << entry.day);
        EXPECT_DOUBLE_EQ(rtl::encodeDateTime(entry.year, entry.month, entry.day, entry.hour,
                                             entry.minute, entry.second, entry.millisecond),
                         entry.expected);
    }
}

TEST(Clock, AVirtualClockServesNowAndTheWrappingTickCount) {
    {
        // The tick count starts 0x100 ms before its 32-bit wrap, so advancing by 0x200 carries it
        // past zero to 0x100.
        rtl::ManualClock clock(45351.75, 0xFFFFFF00U);
        // The clock is shared by the whole process and set by pointer, so the previous one is kept
        // and put back before this local clock goes out of scope.
        rtl::Clock* const system = rtl::setClock(&clock);
        EXPECT_EQ(rtl::Now(), 45351.75);
        const std::uint32_t before = rtl::GetTickCount();
        clock.advance(0x200);
        EXPECT_EQ(rtl::GetTickCount(), 0x100U);
        // Unsigned subtraction wraps as well: 0x100 - 0xFFFFFF00 is 0x200 modulo 2^32, the time
        // that really passed.
        EXPECT_EQ(static_cast<std::uint32_t>(rtl::GetTickCount() - before), 0x200U);
        EXPECT_DOUBLE_EQ(rtl::Now(), 45351.75 + 0x200 / 86400000.0);
        rtl::setClock(system);
    }
    // The system clock is back: today lies well after 1 January 2020 (day 43831).
    EXPECT_GT(rtl::Now(), 43831.0);
}

TEST(Clock, TheSystemClockGivesLocalDaysAndMilliseconds) {
    // Local time differs from UTC by at most 14 hours; a mistake of epoch or unit is far larger.
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    // The ratio makes the duration count in days with a fraction, and 25569 is the day number of 1
    // January 1970, where the system clock's epoch lies.
    const double utcDays =
        25569.0 + std::chrono::duration<double, std::ratio<86400>>(since1970).count();
    EXPECT_NEAR(rtl::Now(), utcDays, 15.0 / 24.0);

    // The tick count follows the steady clock in milliseconds; the bound is generous on purpose,
    // since a count in seconds or microseconds would be off by far more than ten minutes.
    const auto steadyMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const std::uint32_t ticks = rtl::GetTickCount();
    // The steady clock is read first, so the difference is small and positive, even across a wrap.
    // A tick count lagging behind would wrap to a huge number and fail the bound.
    const auto difference =
        static_cast<std::uint32_t>(ticks - static_cast<std::uint32_t>(steadyMs.count()));
    EXPECT_LT(difference, 600000U);
}

TEST(Clock, SettingNoClockRestoresTheSystemClock) {
    rtl::ManualClock clock(12.0);
    rtl::setClock(&clock);
    // setClock returns the clock that was in use, here the manual one, also when it is given none.
    EXPECT_EQ(rtl::setClock(nullptr), &clock);
    EXPECT_GT(rtl::Now(), 43831.0);
    rtl::setClock(&clock);
    EXPECT_EQ(rtl::Now(), 12.0);
    rtl::setClock(nullptr);
}

struct TimeTextCase {
    const char* what;
    double value;
    const char* text;
};

TEST(TimeToStr, GermanFormatShowsTheRoundedTimeOfDay) {
    const rtl::LongTimeFormat german;  // "HH:mm:ss"
    // The value is rounded to milliseconds, then cut to seconds: 59.9994 s becomes 59.999 and
    // shows 59, 59.9996 s becomes 60.000 and shows 00:01:00. Whole days and the sign drop out, and
    // values that are not finite show midnight.
    const TimeTextCase cases[] = {
        {"start", 0.0, "00:00:00"},
        {"0.8 s", 0.8 * kSecond, "00:00:00"},
        {"1.6 s", 1.6 * kSecond, "00:00:01"},
        {"151.4 s", 151.4 * kSecond, "00:02:31"},
        {"milliseconds dropped", hms(0, 0, 59.9994), "00:00:59"},
        {"rounded to the millisecond first", hms(0, 0, 59.9996), "00:01:00"},
        {"one hour less a second", hms(0, 59, 59), "00:59:59"},
        {"last millisecond of a day", hms(23, 59, 59.999), "23:59:59"},
        {"a whole day", 1.0, "00:00:00"},
        {"25 hours", hms(25, 0, 0), "01:00:00"},
        {"a long saved game", 1000.0 + hms(13, 14, 15), "13:14:15"},
        {"-0.8 s", -0.8 * kSecond, "00:00:00"},
        {"-1.6 s", -1.6 * kSecond, "00:00:01"},
        {"-1:02:03", -hms(1, 2, 3), "01:02:03"},
        {"-25 hours", -hms(25, 0, 0), "01:00:00"},
        {"infinity", std::numeric_limits<double>::infinity(), "00:00:00"},
        {"-infinity", -std::numeric_limits<double>::infinity(), "00:00:00"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(rtl::TimeToStr(entry.value, german), entry.text);
    }
}

TEST(TimeToStr, HugeValuesStillGiveATimeOfDay) {
    const rtl::LongTimeFormat german;
    // At 1e15 neighbouring doubles lie an eighth of a day apart, and the largest double overflows
    // when scaled to milliseconds. The exact time means nothing there, so only the form of the
    // text is checked.
    for (const double value : {1e15, -1e15, 1e300, -1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(value);
        const std::string text = rtl::TimeToStr(value, german);
        ASSERT_EQ(text.size(), 8U);
        EXPECT_EQ(text[2], ':');
        EXPECT_EQ(text[5], ':');
        // Comparing as text is enough, since two digits sort like their numbers.
        EXPECT_LE(text.substr(0, 2), "23");
    }
}

TEST(TimeToStr, TwelveHourClockShowsHourZeroAsTwelveAndAddsTheMarker) {
    rtl::LongTimeFormat english;
    english.twelveHour = true;
    english.leadingZeroHour = false;
    // Hours 0 and 12 both show as 12 and differ only in the marker; 13 shows as 1 PM. A negative
    // value shows the time of its amount, so -14 hours is 2:00:00 PM.
    const TimeTextCase cases[] = {
        {"midnight", 0.0, "12:00:00 AM"},
        {"hour 0", hms(0, 5, 9), "12:05:09 AM"},
        {"morning", hms(1, 0, 0), "1:00:00 AM"},
        {"before noon", hms(11, 59, 59), "11:59:59 AM"},
        {"noon", hms(12, 0, 0), "12:00:00 PM"},
        {"afternoon", hms(13, 5, 9), "1:05:09 PM"},
        {"evening", hms(23, 59, 59), "11:59:59 PM"},
        {"25 hours", hms(25, 0, 0), "1:00:00 AM"},
        {"negative", -hms(14, 0, 0), "2:00:00 PM"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(rtl::TimeToStr(entry.value, english), entry.text);
    }

    rtl::LongTimeFormat korean = english;
    korean.amMarker = "오전";
    korean.pmMarker = "오후";
    korean.markerBeforeTime = true;
    EXPECT_EQ(rtl::TimeToStr(0.0, korean), "오전 12:00:00");
    EXPECT_EQ(rtl::TimeToStr(hms(15, 30, 0), korean), "오후 3:30:00");
}

TEST(TimeToStr, UsesTheFormatSetForTheProcess) {
    // The format belongs to the process, so it is saved first and set back at the end; other calls
    // of TimeToStr without a format would otherwise get the English one.
    const rtl::LongTimeFormat saved = rtl::longTimeFormat();
    EXPECT_EQ(rtl::TimeToStr(hms(1, 2, 3)), "01:02:03");  // German until a port sets another
    rtl::LongTimeFormat english;                          // "h:mm:ss tt"
    english.twelveHour = true;
    english.leadingZeroHour = false;
    rtl::setLongTimeFormat(english);
    EXPECT_EQ(rtl::TimeToStr(hms(13, 2, 3)), "1:02:03 PM");
    rtl::setLongTimeFormat(saved);
    EXPECT_EQ(rtl::TimeToStr(hms(13, 2, 3)), "13:02:03");
}

}  // namespace
