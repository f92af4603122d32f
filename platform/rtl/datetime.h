// Date-time values of the local clock, the millisecond tick counter and the clock label's text.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// Days since 30 December 1899 on the local clock; one second is 1/86400.
using TDateTime = double;

// Where the time comes from. The process-wide default reads the system clocks.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual TDateTime now() = 0;
    // Milliseconds since some start, as a 32-bit count that wraps.
    virtual std::uint32_t tickCount() = 0;
};

// The date-time value of a calendar date and time of day (month and day from 1), for dates from
// 30 December 1899 on; 1 January 1900 at noon is 2.5.
TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond);

// A clock that moves only when told to: the tests' stand-in for the system clocks.
class ManualClock : public Clock {
  public:
    explicit ManualClock(TDateTime now = 0.0, std::uint32_t ticks = 0) : now_(now), ticks_(ticks) {}
    TDateTime now() override { return now_; }
    std::uint32_t tickCount() override { return ticks_; }
    std::uint32_t ticks() const { return ticks_; }
    void setNow(TDateTime now) { now_ = now; }
    void setTickCount(std::uint32_t ticks) { ticks_ = ticks; }
    // Moves the date-time and the tick count on; the tick count wraps as the real one does.
    void advance(std::uint32_t milliseconds);

  private:
    TDateTime now_;
    std::uint32_t ticks_;
};

TDateTime Now();
std::uint32_t GetTickCount();

// Puts a clock in place of the default one (nullptr restores the default); returns the old one.
Clock* setClock(Clock* clock);

// The user's long time format, as the platform reports it.
struct LongTimeFormat {
    bool twelveHour = false;      // a 12-hour clock with a morning/afternoon marker
    bool leadingZeroHour = true;  // hours always in two digits
    std::string separator = ":";  // between hours, minutes and seconds
    std::string amMarker = "AM";  // the markers of a 12-hour clock
    std::string pmMarker = "PM";
    bool markerBeforeTime = false;      // where the marker stands
    std::string markerSeparator = " ";  // between the marker and the time
};

// The long time format the clock label uses; the window port sets it from the system locale.
const LongTimeFormat& longTimeFormat();
void setLongTimeFormat(const LongTimeFormat& format);

// The time-of-day text of an elapsed time in days: rounded to the millisecond, only the part below
// one day, the magnitude of a negative value, milliseconds dropped.
std::string TimeToStr(TDateTime value, const LongTimeFormat& format);
inline std::string TimeToStr(TDateTime value) {
    return TimeToStr(value, longTimeFormat());
}

}  // namespace rtl
