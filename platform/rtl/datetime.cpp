// The system clock behind Now and GetTickCount, and the time-of-day text in the long time format.
#include "platform/rtl/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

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

// One piece of a time pattern: a field, a morning/afternoon marker, something ignored, or text.
struct PatternToken {
    enum class Kind { Hour, Minute, Second, Marker, Ignored, Literal };
    Kind kind;
    char letter = 0;  // the field's letter: 'h' or 'H' for the hour
    int count = 0;    // how often the letter stands, 2 for "HH"
    enum class MarkerCase { AsGiven, Upper, Lower } markerCase = MarkerCase::AsGiven;
    std::string text;  // the literal text
};

bool isTimeField(const PatternToken& token) {
    return token.kind == PatternToken::Kind::Hour || token.kind == PatternToken::Kind::Minute ||
           token.kind == PatternToken::Kind::Second;
}

std::size_t runLength(const std::string& pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) {
        ++end;
    }
    return end - at;
}

// Splits a Windows or Qt time pattern. Both quote literal text in apostrophes, with two
// apostrophes standing for one. Windows writes the marker "tt"; Qt writes "AP", "ap", "A" or "a"
// and uses a single "t" for the time zone, which the clock label does not show. Qt's "z"
// (milliseconds) is ignored as well, since the text drops the milliseconds.
std::vector<PatternToken> tokenize(const std::string& pattern) {
    using Kind = PatternToken::Kind;
    std::vector<PatternToken> tokens;
    const auto appendLiteral = [&tokens](const std::string& text) {
        if (!tokens.empty() && tokens.back().kind == Kind::Literal) {
            tokens.back().text += text;
        } else {
            tokens.push_back({Kind::Literal, 0, 0, PatternToken::MarkerCase::AsGiven, text});
        }
    };
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char letter = pattern[at];
        if (letter == '\'') {
            if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
                appendLiteral("'");
                at += 2;
                continue;
            }
            const std::size_t close = pattern.find('\'', at + 1);
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            appendLiteral(pattern.substr(at + 1, end - at - 1));
            at = close == std::string::npos ? pattern.size() : close + 1;
            continue;
        }
        if (letter == 'A' || letter == 'a') {
            PatternToken marker{Kind::Marker, letter, 1, PatternToken::MarkerCase::AsGiven, {}};
            const bool pair =
                at + 1 < pattern.size() && (pattern[at + 1] == 'P' || pattern[at + 1] == 'p');
            // Qt: "AP"/"A" upper case, "ap"/"a" lower case, the mixed forms as the locale writes.
            if (!pair || (letter == 'A') == (pattern[at + 1] == 'P')) {
                marker.markerCase = letter == 'A' ? PatternToken::MarkerCase::Upper
                                                  : PatternToken::MarkerCase::Lower;
            }
            tokens.push_back(marker);
            at += pair ? 2 : 1;
            continue;
        }
        const std::size_t count = runLength(pattern, at);
        PatternToken field{
            Kind::Literal, letter, static_cast<int>(count), PatternToken::MarkerCase::AsGiven, {}};
        switch (letter) {
            case 'h':
            case 'H':
                field.kind = Kind::Hour;
                break;
            case 'm':
                field.kind = Kind::Minute;
                break;
            case 's':
                field.kind = Kind::Second;
                break;
            case 't':
                field.kind = count >= 2 ? Kind::Marker : Kind::Ignored;
                break;
            case 'z':
                field.kind = Kind::Ignored;
                break;
            default:
                appendLiteral(std::string(1, letter));
                ++at;
                continue;
        }
        tokens.push_back(field);
        at += count;
    }
    return tokens;
}

// The literal text between two tokens; text in front of an ignored token goes with it.
std::string literalBetween(const std::vector<PatternToken>& tokens, std::size_t from,
                           std::size_t to) {
    std::string text;
    for (std::size_t index = from + 1; index < to; ++index) {
        if (tokens[index].kind == PatternToken::Kind::Literal) {
            text += tokens[index].text;
        } else {
            text.clear();
        }
    }
    return text;
}

std::string asciiWithCase(std::string text, PatternToken::MarkerCase markerCase) {
    // Only ASCII letters change case; the bytes of other UTF-8 characters stay as they are.
    for (char& character : text) {
        if (markerCase == PatternToken::MarkerCase::Upper && character >= 'a' && character <= 'z') {
            character = static_cast<char>(character - 'a' + 'A');
        } else if (markerCase == PatternToken::MarkerCase::Lower && character >= 'A' &&
                   character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return text;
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

LongTimeFormat parseLongTimeFormat(const std::string& pattern, const std::string& amMarker,
                                   const std::string& pmMarker) {
    using Kind = PatternToken::Kind;
    LongTimeFormat format;
    format.amMarker = amMarker;
    format.pmMarker = pmMarker;
    const std::vector<PatternToken> tokens = tokenize(pattern);

    std::size_t hour = tokens.size();
    std::size_t marker = tokens.size();
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        if (tokens[index].kind == Kind::Hour && hour == tokens.size()) {
            hour = index;
        } else if (tokens[index].kind == Kind::Marker && marker == tokens.size()) {
            marker = index;
        }
    }
    if (hour == tokens.size()) {
        return format;  // no hour field: keep the 24-hour "HH:mm:ss" form
    }
    format.leadingZeroHour = tokens[hour].count >= 2;

    std::size_t afterHour = hour + 1;
    while (afterHour < tokens.size() && !isTimeField(tokens[afterHour])) {
        ++afterHour;
    }
    format.separator = literalBetween(tokens, hour, afterHour);

    // "H" is a 24-hour field on both platforms: a marker beside it has nothing to tell.
    if (marker != tokens.size() && tokens[hour].letter == 'h') {
        format.twelveHour = true;
        format.markerBeforeTime = marker < hour;
        if (format.markerBeforeTime) {
            format.markerSeparator = literalBetween(tokens, marker, hour);
        } else {
            std::size_t lastField = marker;
            while (!isTimeField(tokens[lastField])) {
                --lastField;
            }
            format.markerSeparator = literalBetween(tokens, lastField, marker);
        }
        format.amMarker = asciiWithCase(amMarker, tokens[marker].markerCase);
        format.pmMarker = asciiWithCase(pmMarker, tokens[marker].markerCase);
    }
    return format;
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
