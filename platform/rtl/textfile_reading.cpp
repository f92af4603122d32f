// Text files, reading: opening a file, the number tokens, lines, the end of a file, the code page.
#include "platform/rtl/textfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ios>

#include "platform/rtl/float_chars.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile_errors.h"

namespace rtl {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr int kEndOfFileMark = 26;  // Ctrl-Z ends a text file wherever it stands

constexpr std::size_t kIntegerTokenLimit = 32;
constexpr std::size_t kRealTokenLimit = 64;

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool parseHexadecimal(std::string_view digits, std::int32_t& value) {
    std::uint32_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    // A value with the top bit set reads as the negative number of the same 32 bits.
    value = static_cast<std::int32_t>(magnitude);
    return true;
}

// Whether `token` is sign, digits with at most one ".", and an optional exponent with digits.
bool isRealNumberForm(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    std::size_t mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < token.size(); ++i) {
        if (isDecimalDigit(token[i])) {
            ++mantissaDigits;
        } else if (token[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i == token.size()) {
        return true;
    }
    if (token[i] != 'E' && token[i] != 'e') {
        return false;
    }
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    if (i == token.size()) {
        return false;
    }
    for (; i < token.size(); ++i) {
        if (!isDecimalDigit(token[i])) {
            return false;
        }
    }
    return true;
}

// For a well-formed number that a double cannot hold: whether it is too large (rather than too
// small, which reads as 0). The decimal exponent of its first significant digit tells.
bool isBeyondLargestDouble(std::string_view unsignedNumber) {
    std::int64_t leadingPosition = 0;  // decimal exponent of the first non-zero digit, unscaled
    bool found = false;
    std::int64_t integerDigits = 0;
    std::size_t i = 0;
    for (; i < unsignedNumber.size() && isDecimalDigit(unsignedNumber[i]); ++i) {
        if (found || unsignedNumber[i] != '0') {
            found = true;
            ++integerDigits;
        }
    }
    if (found) {
        leadingPosition = integerDigits - 1;
    } else if (i < unsignedNumber.size() && unsignedNumber[i] == '.') {
        for (++i; i < unsignedNumber.size() && unsignedNumber[i] == '0'; ++i) {
            --leadingPosition;
        }
        --leadingPosition;
    }
    while (i < unsignedNumber.size() && unsignedNumber[i] != 'E' && unsignedNumber[i] != 'e') {
        ++i;
    }
    std::int64_t exponent = 0;
    if (i < unsignedNumber.size()) {
        ++i;
        const bool negative = i < unsignedNumber.size() && unsignedNumber[i] == '-';
        if (i < unsignedNumber.size() && (unsignedNumber[i] == '-' || unsignedNumber[i] == '+')) {
            ++i;
        }
        // The token is at most 64 characters, so a cap far beyond any double's exponent keeps
        // this sum from overflowing without changing the answer.
        for (; i < unsignedNumber.size(); ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (unsignedNumber[i] - '0'), 1000000);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    return leadingPosition + exponent > 0;
}

// Refuses what is not a regular file before opening it, so that nothing is opened that may wait
// (a pipe) or never end (a device); the system's open checks once more what it opened.
native::File openRegularFileForReading(const std::string& utf8Path) {
    const std::filesystem::path path = pathFromUtf8(utf8Path);
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw EInOutError(kAccessDenied);
    }
    return native::openForReading(path);
}

}  // namespace

bool parseIntegerToken(std::string_view token, std::int32_t& value) {
    if (token.empty()) {
        return false;
    }
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (token.starts_with(prefix)) {
            return parseHexadecimal(token.substr(prefix.size()), value);
        }
    }
    std::size_t start = 0;
    if (token[0] == '+' || token[0] == '-') {
        start = 1;
    }
    if (start == token.size()) {
        return false;
    }
    for (std::size_t i = start; i < token.size(); ++i) {
        if (!isDecimalDigit(token[i])) {
            return false;
        }
    }
    // from_chars takes a "-" but no "+"; a "+" was checked above to stand before digits only.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    const char* last = token.data() + token.size();
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, 10);
    if (error != std::errc() || end != last) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseRealToken(std::string_view token, double& value) {
    if (!isRealNumberForm(token)) {
        return false;
    }
    const bool negative = token[0] == '-';
    const std::string_view unsignedNumber =
        (token[0] == '+' || token[0] == '-') ? token.substr(1) : token;
    double magnitude = 0.0;
    const char* last = unsignedNumber.data() + unsignedNumber.size();
    const auto [end, error] = fromDecimalChars(unsignedNumber.data(), last, magnitude);
    if (error == std::errc::result_out_of_range) {
        if (isBeyondLargestDouble(unsignedNumber)) {
            return false;
        }
        magnitude = 0.0;
    } else if (error != std::errc() || end != last) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

bool TextReader::fill() {
    if (atEnd_) {
        return false;
    }
    std::streambuf* const source = in_.rdbuf();
    const auto wanted =
        static_cast<std::streamsize>(std::min<std::uint64_t>(buffer_.size(), unreadBytesAllowed_));
    std::streamsize count = 0;
    try {
        count = source == nullptr || wanted == 0 ? 0 : source->sgetn(buffer_.data(), wanted);
    } catch (const std::ios_base::failure& failure) {
        // The file buffer throws on a failed read; its code carries the system error if any.
        const std::error_code code = failure.code().category() == std::iostream_category()
                                         ? lastSystemError()
                                         : failure.code();
        throw EInOutError(ioErrorCode(code, kDiskReadError));
    }
    if (count <= 0) {
        atEnd_ = true;
        return false;
    }
    position_ = 0;
    size_ = static_cast<std::size_t>(count);
    unreadBytesAllowed_ -= size_;
    return true;
}

int TextReader::peek() {
    if (position_ == size_ && !fill()) {
        return kEnd;
    }
    const auto c = static_cast<unsigned char>(buffer_[position_]);
    return c == kEndOfFileMark ? kEnd : c;
}

void TextReader::scanToLineEnd(std::string* kept, std::size_t keep) {
    while (position_ < size_ || fill()) {
        const char* const chunk = buffer_.data() + position_;
        const std::size_t available = size_ - position_;
        // The line ends at a CR, or earlier at a character 26 that ends the file.
        const void* const lineEnd = std::memchr(chunk, kCarriageReturn, available);
        const std::size_t beforeLineEnd =
            lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - chunk)
                               : available;
        const void* const endMark = std::memchr(chunk, kEndOfFileMark, beforeLineEnd);
        const std::size_t length =
            endMark != nullptr ? static_cast<std::size_t>(static_cast<const char*>(endMark) - chunk)
                               : beforeLineEnd;
        if (kept != nullptr && kept->size() < keep) {
            kept->append(chunk, std::min(length, keep - kept->size()));
        }
        position_ += length;
        if (length < available) {
            return;
        }
    }
}

std::string TextReader::takeToken(std::size_t limit) {
    int c = peek();
    while (c != kEnd && c <= ' ') {
        advance();
        c = peek();
    }
    std::string token;
    while (token.size() < limit && c != kEnd && c > ' ') {
        token.push_back(static_cast<char>(c));
        advance();
        c = peek();
    }
    return token;
}

std::int32_t TextReader::readInteger() {
    const std::string token = takeToken(kIntegerTokenLimit);
    if (token.empty()) {
        return 0;
    }
    std::int32_t value = 0;
    if (!parseIntegerToken(token, value)) {
        throw EInOutError(kInvalidNumericInput);
    }
    return value;
}

double TextReader::readReal() {
    const std::string token = takeToken(kRealTokenLimit);
    if (token.empty()) {
        return 0.0;
    }
    double value = 0.0;
    if (!parseRealToken(token, value)) {
        throw EInOutError(kInvalidNumericInput);
    }
    return value;
}

std::string TextReader::readLine(std::size_t keep) {
    std::string kept;
    scanToLineEnd(&kept, keep);
    return kept;
}

void TextReader::skipLine() {
    scanToLineEnd(nullptr, 0);
    if (peek() == kCarriageReturn) {
        advance();
        if (peek() == kLineFeed) {
            advance();
        }
    }
}

InputFile::InputFile(const std::string& utf8Path)
    : buffer_(openRegularFileForReading(utf8Path)), stream_(&buffer_) {}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
    if (gptr() == egptr()) {
        const std::size_t count = file_.read(data_.data(), data_.size());
        if (count == 0) {
            return traits_type::eof();
        }
        setg(data_.data(), data_.data(), data_.data() + count);
    }
    return traits_type::to_int_type(*gptr());
}

std::string utf8FromWindows1252(std::string_view bytes) {
    // 0x80 to 0x9F; the rest of the upper half is the Latin-1 range U+00A0 to U+00FF.
    static constexpr char16_t kFrom80To9F[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        const char32_t code = value >= 0x80 && value < 0xA0 ? kFrom80To9F[value - 0x80] : value;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

}  // namespace rtl
