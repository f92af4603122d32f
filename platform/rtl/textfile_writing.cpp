// Text files, writing: the real-number form and the text of a file.
#include "platform/rtl/textfile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ios>

#include "platform/rtl/float_chars.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile_errors.h"

namespace rtl {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

}  // namespace

std::string formatReal(double value) {
    constexpr std::size_t kWidth = 23;
    if (!std::isfinite(value)) {
        const std::string text = std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf");
        return std::string(kWidth - text.size(), ' ') + text;
    }
    if (value == 0.0) {
        return " 0.00000000000000E+0000";
    }
    // The largest double rounds up to 15 digits that no double can hold; the largest 15-digit
    // value below it keeps the text readable and differs by less than one unit of the 15th digit.
    constexpr double kLargestReadable = 1.79769313486231e308;
    if (std::fabs(value) > kLargestReadable) {
        value = std::copysign(kLargestReadable, value);
    }
    // Written without the user's locale, which could otherwise change the decimal point.
    char digits[32];
    const char* const end = toScientificChars(digits, digits + sizeof digits, std::fabs(value), 14);
    const std::string_view scientific(digits, static_cast<std::size_t>(end - digits));
    const std::size_t e = scientific.find('e');
    const std::string_view mantissa = scientific.substr(0, e);         // "1.23000000000000"
    const char exponentSign = scientific[e + 1];                       // '+' or '-'
    const std::string_view exponentDigits = scientific.substr(e + 2);  // at least two digits

    std::string text;
    text.reserve(kWidth);
    text += value < 0 ? '-' : ' ';
    text += mantissa;
    text += 'E';
    text += exponentSign;
    text.append(4 - exponentDigits.size(), '0');
    text += exponentDigits;
    return text;
}

void TextWriter::writeInteger(std::int64_t value) {
    text_ += IntToStr(value);
}

void TextWriter::writeReal(double value) {
    text_ += formatReal(value);
}

void TextWriter::writeString(std::string_view text) {
    text_ += text;
}

void TextWriter::writeLineEnd() {
    text_ += kCarriageReturn;
    text_ += kLineFeed;
}

}  // namespace rtl
