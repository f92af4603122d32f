// Tests of reading the Windows and Qt time patterns into the clock label's format.
#include <gtest/gtest.h>

#include "platform/ports/common/time_pattern.h"
#include "platform/rtl/datetime.h"

namespace {

// Times are fractions of a day, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;

// Adds everything up in seconds before scaling to days: 13:05:09 is 785 minutes and 9 seconds, or
// 47109 seconds, about 0.545 of a day.
rtl::TDateTime hms(int hours, int minutes, double seconds) {
    return ((hours * 60 + minutes) * 60 + seconds) * kSecond;
}

// The am and pm texts are handed to the parser together with the pattern. The two times tell the
// clocks apart: just after midnight the hour is 0 or 12, after noon 13 or 1, and the single digits
// show whether a field is padded.
struct PatternCase {
    const char* pattern;
    const char* am;
    const char* pm;
    const char* atFiveAfterMidnight;  // 00:05:09
    const char* afterNoon;            // 13:05:09
};

// The letter case of the Qt marker decides that of the text: AP gives capitals, ap small letters,
// and Ap keeps the text as supplied. A doubled quote stands for one apostrophe, while a lone t and
// the milliseconds with their dot leave nothing behind.
TEST(ParseLongTimeFormat, ReadsWindowsAndQtPatterns) {
    const PatternCase cases[] = {
        // Windows
        {"HH:mm:ss", "AM", "PM", "00:05:09", "13:05:09"},
        {"H:mm:ss", "AM", "PM", "0:05:09", "13:05:09"},
        {"h:mm:ss tt", "AM", "PM", "12:05:09 AM", "1:05:09 PM"},
        {"hh:mm:ss tt", "AM", "PM", "12:05:09 AM", "01:05:09 PM"},
        {"tt h:mm:ss", "오전", "오후", "오전 12:05:09", "오후 1:05:09"},
        {"tth:mm:ss", "上午", "下午", "上午12:05:09", "下午1:05:09"},
        {"HH'.'mm'.'ss", "AM", "PM", "00.05.09", "13.05.09"},
        {"H.mm.ss", "AM", "PM", "0.05.09", "13.05.09"},
        {"HH''mm''ss", "AM", "PM", "00'05'09", "13'05'09"},
        {"HH:mm:ss tt", "AM", "PM", "00:05:09", "13:05:09"},  // a 24-hour field needs no marker
        // Qt
        {"HH:mm:ss t", "AM", "PM", "00:05:09", "13:05:09"},
        {"h:mm:ss AP", "am", "pm", "12:05:09 AM", "1:05:09 PM"},
        {"h:mm:ss ap", "AM", "PM", "12:05:09 am", "1:05:09 pm"},
        {"h:mm:ss A", "am", "pm", "12:05:09 AM", "1:05:09 PM"},
        {"h:mm:ss a", "AM", "PM", "12:05:09 am", "1:05:09 pm"},
        {"h:mm:ss Ap", "a.m.", "p.m.", "12:05:09 a.m.", "1:05:09 p.m."},
        {"h:mm:ss AP t", "AM", "PM", "12:05:09 AM", "1:05:09 PM"},
        {"AP h:mm:ss", "AM", "PM", "AM 12:05:09", "PM 1:05:09"},
        {"h:mm:ss\u202fAP", "AM", "PM", "12:05:09\u202fAM", "1:05:09\u202fPM"},
        {"HH:mm:ss.zzz", "AM", "PM", "00:05:09", "13:05:09"},
        // nothing to read: the German form
        {"", "AM", "PM", "00:05:09", "13:05:09"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.pattern);
        // The parsed format is judged by the text it produces, not by its fields, so parser and
        // formatter are tested together.
        const rtl::LongTimeFormat format =
            ports::parseLongTimeFormat(entry.pattern, entry.am, entry.pm);
        EXPECT_EQ(rtl::TimeToStr(hms(0, 5, 9), format), entry.atFiveAfterMidnight);
        EXPECT_EQ(rtl::TimeToStr(hms(13, 5, 9), format), entry.afterNoon);
    }
}

}  // namespace
