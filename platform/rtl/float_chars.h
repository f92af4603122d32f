// Doubles to and from decimal text without the user's locale: the standard library's charconv
// where it has the floating-point forms, the C library's functions where it lacks them
// (Emscripten's libc++, whose C library knows no locale but "C").
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace rtl {

// The scientific form with `precision` digits after the point ("1.23000000000000e-02"), written
// into [first, last); returns the end of the text.
inline char* toScientificChars(char* first, char* last, double value, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::scientific, precision).ptr;
#else
    const int length =
        std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e", precision, value);
    return length < 0 || length >= last - first ? first : first + length;
#endif
}

// A decimal number with an optional point and exponent from [first, last), as from_chars reads it.
inline std::from_chars_result fromDecimalChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);  // strtod needs an end mark
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + used, std::errc()};
#endif
}

}  // namespace rtl
