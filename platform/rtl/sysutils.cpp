// The exception family, integer/text conversions and half-to-even rounding of the run-time library.
#include "platform/rtl/sysutils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace rtl {

EInOutError::EInOutError(int errorCode) : Exception(ioErrorText(errorCode)), ErrorCode(errorCode) {}

std::string ioErrorText(int errorCode) {
    switch (errorCode) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFilename:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        case kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(errorCode);
    }
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::int32_t StrToInt(const std::string& text) {
    // from_chars takes no "+", which the conversion accepts in front of the digits.
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last) {
        throw EConvertError("'" + text + "' is not a valid integer value");
    }
    return value;
}

double roundHalfEven(double value) {
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    if (std::fabs(fraction) != 0.5) {
        return std::round(value);
    }
    // An exact half: of the two neighbours take the even one. value / 2 is exact here, since
    // a value with a fraction of one half is far from the smallest doubles.
    return 2.0 * std::round(value / 2.0);
}

std::int64_t Round(double value) {
    const double rounded = roundHalfEven(value);
    if (std::isnan(rounded)) {
        return 0;
    }
    // 2^63 is the first double above the range; -2^63 itself is the lowest value.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (rounded >= kTwoTo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -kTwoTo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace rtl
