// Text files, writing: the real-number form, the text of a file, and replacing a file safely.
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

}  // namespace rtl
