// The system clock behind Now and GetTickCount, and the time-of-day text in the long time format.
#include "platform/rtl/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/sysutils.h"

namespace rtl {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// Reads the local wall clock; falls back to UTC only where the C library cannot convert the time.
class SystemClock final : public Clock {
  public:
    TDateTime now() override {
        using namespace std::chrono;
        const auto current = system_clock::now();
        const std::time_t seconds = system_clock::to_time_t(current);
        const int millisecond = static_cast<int>(
            duration_cast<milliseconds>(current.time_since_epoch()).count() % 1000);
        std::tm local{};
#ifdef _WIN32
        // The Windows C library has localtime_s, with its arguments the other way round from C11's.
        const bool converted = localtime_s(&local, &seconds) == 0;
#else
        const bool converted = localtime_r(&seconds, &local) != nullptr;
#endif
        if (!converted) {
            const auto day = floor<days>(current);
            const year_month_day date(day);
            const hh_mm_ss time(floor<milliseconds>(current - day));
            return encodeDateTime(static_cast<int>(date.year()),
                                  static_cast<int>(static_cast<unsigned>(date.month())),
                                  static_cast<int>(static_cast<unsigned>(date.day())),
                                  static_cast<int>(time.hours().count()),
                                  static_cast<int>(time.minutes().count()),
                                  static_cast<int>(time.seconds().count()),
                                  static_cast<int>(time.subseconds().count()));
        }
        // A leap second (tm_sec 60) counts as the last second of its minute.
        return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, millisecond);
    }

    std::uint32_t tickCount() override {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // Conversion to an unsigned type keeps the low 32 bits, so the count wraps like the
        // system's tick counter does after about 49.7 days.
        return static_cast<std::uint32_t>(static_cast<unsigned long long>(elapsed.count()));
    }
};

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

Clock*& currentClock() {
    static Clock* clock = &systemClock();
    return clock;
}

LongTimeFormat& currentLongTimeFormat() {
    static LongTimeFormat format;
    return format;
}

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year(year) / static_cast<unsigned>(month) / static_cast<unsigned>(day);
    const sys_days dayZero = std::chrono::year(1899) / December / 30;
    const double milliseconds =
        ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + static_cast<double>(millisecond);
    return static_cast<double>((date - dayZero).count()) + milliseconds / kMillisecondsPerDay;
}

void ManualClock::advance(std::uint32_t milliseconds) {
    now_ += milliseconds / 86400000.0;
    ticks_ += milliseconds;
}

TDateTime Now() {
    return currentClock()->now();
}

std::uint32_t GetTickCount() {
    return currentClock()->tickCount();
}

Clock* setClock(Clock* clock) {
    Clock* const previous = currentClock();
    currentClock() = clock != nullptr ? clock : &systemClock();
    return previous;
}

const LongTimeFormat& longTimeFormat() {
    return currentLongTimeFormat();
}

void setLongTimeFormat(const LongTimeFormat& format) {
    currentLongTimeFormat() = format;
}

std::string TimeToStr(TDateTime value, const LongTimeFormat& format) {
    // Rounded as a double, so that values beyond 64 bits of milliseconds still keep a defined
    // part below one day; a value that is no finite number of milliseconds shows midnight.
    const double milliseconds = roundHalfEven(value * kMillisecondsPerDay);
    const auto ofDay =
        std::isfinite(milliseconds)
            ? static_cast<std::int64_t>(std::fmod(std::fabs(milliseconds), kMillisecondsPerDay))
            : std::int64_t{0};
    const int hours = static_cast<int>(ofDay / 3600000);
    const int minutes = static_cast<int>(ofDay / 60000 % 60);
    const int seconds = static_cast<int>(ofDay / 1000 % 60);

    int shownHour = hours;
    if (format.twelveHour) {
        shownHour = hours % 12 == 0 ? 12 : hours % 12;
    }
    std::string text = format.leadingZeroHour ? twoDigits(shownHour) : std::to_string(shownHour);
    text += format.separator + twoDigits(minutes) + format.separator + twoDigits(seconds);
    if (format.twelveHour) {
        const std::string& marker = hours < 12 ? format.amMarker : format.pmMarker;
        text = format.markerBeforeTime ? marker + format.markerSeparator + text
                                       : text + format.markerSeparator + marker;
    }
    return text;
}

}  // namespace rtl
