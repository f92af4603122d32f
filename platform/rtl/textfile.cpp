// Text files: the number forms written, the reading rules, file replacement and I/O error codes.
#include "platform/rtl/textfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ios>
#include <limits>

#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

// Codes of the run-time library that an operating-system error is reported with.
constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidNumericInput = 106;
// Errors without a code of their own: "Disk read error" and "Disk write error".
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
// Windows' codes for a full disk and for a file that another program holds; the program shows
// the same number on every platform.
constexpr int kDiskFull = 112;
constexpr int kSharingViolation = 32;

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr int kEndOfFileMark = 26;  // Ctrl-Z ends a text file wherever it stands

constexpr std::size_t kIntegerTokenLimit = 32;
constexpr std::size_t kRealTokenLimit = 64;

std::error_code lastSystemError() {
    return {errno, std::generic_category()};
}

bool isParentFolderMissing(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    std::error_code ignored;
    return !parent.empty() && !std::filesystem::is_directory(parent, ignored);
}

// A failed open reports "not found" for a missing folder as well; the platform the program was
// made for tells the two apart (2 for the file, 3 for its folder), so look at the folder.
int openErrorCode(const std::filesystem::path& path, std::error_code error, int fallback) {
    const int code = ioErrorCode(error, fallback);
    if (code == kFileNotFound && isParentFolderMissing(path)) {
        return kInvalidFilename;
    }
    return code;
}

class DiskWriteStep : public FileWriteStep {
  public:
    void write(std::ofstream& file, std::string_view bytes) override {
        errno = 0;
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            throw EInOutError(ioErrorCode(lastSystemError(), kDiskWriteError));
        }
    }
};

DiskWriteStep diskWriteStep;
FileWriteStep* currentWriteStep = &diskWriteStep;

void writeAndClose(std::ofstream& file, std::string_view content) {
    currentWriteStep->write(file, content);
    errno = 0;
    file.close();
    if (file.fail()) {
        throw EInOutError(ioErrorCode(lastSystemError(), kDiskWriteError));
    }
}

// A name beside `target` that no file has yet, for the new content until it is complete.
std::filesystem::path unusedTemporaryPath(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path candidate = folder;
        candidate /= target.filename();
        candidate += ".~" + std::to_string(attempt) + ".tmp";
        std::error_code error;
        const auto candidateStatus = std::filesystem::symlink_status(candidate, error);
        if (!std::filesystem::exists(candidateStatus)) {
            return candidate;
        }
    }
    throw EInOutError(kAccessDenied);
}

// Devices and pipes cannot be replaced by a renamed file without destroying them; they get the
// content written into them, as the plain file commands would do.
void writeInPlace(const std::filesystem::path& target, std::string_view content) {
    errno = 0;
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        throw EInOutError(openErrorCode(target, lastSystemError(), kDiskWriteError));
    }
    writeAndClose(file, content);
}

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

}  // namespace

int ioErrorCode(std::error_code error, int fallback) {
    if (!error) {
        return fallback;
    }
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() != std::generic_category()) {
        return error.value();
    }
    switch (static_cast<std::errc>(condition.value())) {
        case std::errc::no_such_file_or_directory:
            return kFileNotFound;
        case std::errc::not_a_directory:
        case std::errc::filename_too_long:
            return kInvalidFilename;
        case std::errc::too_many_files_open:
        case std::errc::too_many_files_open_in_system:
            return kTooManyOpenFiles;
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
        case std::errc::is_a_directory:
        case std::errc::read_only_file_system:
            return kAccessDenied;
        case std::errc::no_space_on_device:
            return kDiskFull;
        case std::errc::text_file_busy:
        case std::errc::device_or_resource_busy:
            return kSharingViolation;
        default:
            break;
    }
    // Other errors keep their own number, unless it would pass for one of the codes above with a
    // different meaning (an interrupted call is 4 and a device error 5 on Linux).
    const int value = condition.value();
    if (value <= kAccessDenied || value == kInvalidNumericInput) {
        return fallback;
    }
    return value;
}

std::filesystem::path pathFromUtf8(const std::string& utf8Path) {
    // The system's file functions end a name at a NUL, so such a name would open another file.
    if (utf8Path.find('\0') != std::string::npos) {
        throw EInOutError(kInvalidFilename);
    }
    try {
        const std::u8string text(reinterpret_cast<const char8_t*>(utf8Path.data()),
                                 utf8Path.size());
        return std::filesystem::path(text);
    } catch (const std::system_error&) {
        // Windows converts the name to UTF-16 here and refuses invalid UTF-8.
        throw EInOutError(kInvalidFilename);
    }
}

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
    // to_chars, unlike printf, does not take the decimal point from the user's locale.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                                      std::chars_format::scientific, 14);
    const std::string_view scientific(digits, static_cast<std::size_t>(result.ptr - digits));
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

FileWriteStep* setFileWriteStep(FileWriteStep* step) {
    FileWriteStep* const previous = currentWriteStep == &diskWriteStep ? nullptr : currentWriteStep;
    currentWriteStep = step != nullptr ? step : &diskWriteStep;
    return previous;
}

void replaceFile(const std::string& utf8Path, std::string_view content) {
    std::filesystem::path target = pathFromUtf8(utf8Path);
    std::error_code error;
    // Renaming onto a link would replace the link; the file it names is the one to replace.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) {
            target = std::move(resolved);
        }
    }
    const std::filesystem::file_status targetStatus = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(targetStatus)) {
        throw EInOutError(kAccessDenied);
    }
    if (!target.has_filename() || isParentFolderMissing(target)) {
        throw EInOutError(kInvalidFilename);
    }
    const bool targetExists = std::filesystem::exists(targetStatus);
    if (targetExists && !std::filesystem::is_regular_file(targetStatus)) {
        writeInPlace(target, content);
        return;
    }
    if (targetExists) {
        // A file that may not be written must refuse the save, although the rename below would
        // pass over it. Opening it for update neither empties nor changes it.
        errno = 0;
        std::fstream probe(target, std::ios::in | std::ios::out | std::ios::binary);
        if (!probe.is_open()) {
            throw EInOutError(openErrorCode(target, lastSystemError(), kDiskWriteError));
        }
    }

    const std::filesystem::path temporary = unusedTemporaryPath(target);
    errno = 0;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        throw EInOutError(openErrorCode(temporary, lastSystemError(), kDiskWriteError));
    }
    try {
        writeAndClose(file, content);
        if (targetExists) {
            std::filesystem::permissions(temporary, targetStatus.permissions(), error);
        }
        std::filesystem::rename(temporary, target, error);
        if (error) {
            throw EInOutError(ioErrorCode(error, kDiskWriteError));
        }
    } catch (...) {
        file.close();
        std::filesystem::remove(temporary, error);
        throw;
    }
}

std::ifstream openForReading(const std::string& utf8Path) {
    const std::filesystem::path path = pathFromUtf8(utf8Path);
    std::error_code error;
    // Some systems open a folder for reading and fail only at the first read; it is refused here
    // as it is elsewhere.
    if (std::filesystem::is_directory(path, error)) {
        throw EInOutError(kAccessDenied);
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        throw EInOutError(openErrorCode(path, lastSystemError(), kDiskReadError));
    }
    return file;
}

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
    const auto [end, error] = std::from_chars(unsignedNumber.data(), last, magnitude);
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
    std::streamsize count = 0;
    try {
        count = source == nullptr ? 0 : source->sgetn(buffer_.data(), buffer_.size());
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

}  // namespace rtl
