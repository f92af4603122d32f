// Text files: the number forms written, the reading rules, safe file replacement, I/O error codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/rtl/native_file.h"

namespace rtl {

// The run-time I/O error code of an operating-system error: 2 file not found, 3 folder missing,
// 4 too many open files, 5 access denied; other errors keep a code of their own. `fallback` serves
// when there is no error code or its number would be mistaken for one of those.
int ioErrorCode(std::error_code error, int fallback);

// A path from its UTF-8 text, so that any character opens the right file on every platform.
// Raises EInOutError 3 for a text that cannot name a file (an embedded NUL, invalid UTF-8).
std::filesystem::path pathFromUtf8(const std::string& utf8Path);

// A real number in the 23-character form: sign or blank, one digit, ".", 14 digits, "E", sign and
// a four-digit exponent ("0.0123" gives " 1.23000000000000E-0002").
std::string formatReal(double value);

// Collects the text of a file in memory; the file is written in one piece by replaceFile.
class TextWriter {
  public:
    void writeInteger(std::int64_t value);
    void writeReal(double value);
    void writeString(std::string_view text);
    void writeLineEnd();

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The steps of a save, in order, where a test may make one fail.
enum class SaveStep {
    CreateTemporary,  // the new file beside the target
    OpenInPlace,      // the target itself, where the folder takes no new file
    Write,
    FlushFile,
    CloseFile,
    MoveOver,     // the new file in place of the target
    FlushFolder,  // the folder's new entry on the disk
};

// A failure a test puts at a step: the error code, and for a write the bytes that reach the file
// before it fails.
struct SaveFailure {
    int code = 0;
    std::size_t bytesWritten = 0;
};

// Is told of every step of a save before it is taken, and may make it fail.
class SaveStepObserver {
  public:
    virtual ~SaveStepObserver() = default;
    virtual std::optional<SaveFailure> before(SaveStep step) = 0;
};

// Puts an observer at the steps of every save while it lives (one at a time).
class ObservedSaves {
  public:
    explicit ObservedSaves(SaveStepObserver& observer);
    ~ObservedSaves();
    ObservedSaves(const ObservedSaves&) = delete;
    ObservedSaves& operator=(const ObservedSaves&) = delete;

  private:
    SaveStepObserver* previous_;
};

// Puts `content` in place of the file at `utf8Path`, creating it if needed; a link is followed to
// the file it names, also where that file does not exist yet. Anything there that is not a
// regular file, and a loop of links, is refused with 5 before a byte is written. The content goes
// to a hidden temporary file beside the target that is flushed to the disk and moved over the
// target; the folder is flushed after the move. A failure before the move leaves the old file as
// it was and no temporary file behind; a failure to flush the folder is reported with the new
// content in place. Where the folder takes no new file but the target can be written, the target
// is emptied and written in place; a target that this created is removed again when that fails.
// Raises EInOutError.
void replaceFile(const std::string& utf8Path, std::string_view content);

// An existing regular file opened for reading (others may read it as well, but not write it), as
// a stream for TextReader. Anything that is not a regular file (a folder, a pipe, a socket, a
// device) is refused with 5 before a byte is read and without waiting on it; other failures raise
// EInOutError 2, 3, 4, 32, ...
class InputFile {
  public:
    explicit InputFile(const std::string& utf8Path);
    std::istream& stream() { return stream_; }

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(native::File file) : file_(std::move(file)) {}

      protected:
        int_type underflow() override;

      private:
        native::File file_;
        std::array<char, 4096> data_{};
    };

    Buffer buffer_;
    std::istream stream_;
};

// The text of a file's bytes, which are 8-bit Windows-1252 characters, as UTF-8: 0xE4 gives "ä",
// 0x80 "€". The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give
// the control characters of the same number, as Windows' own conversion does.
std::string utf8FromWindows1252(std::string_view bytes);

// Reads text by the rules of the text files, one character at a time, so that memory does not
// grow with the length of a line:
// - a line ends at CR, and an LF right after that CR belongs to the line end;
// - the end of the data or a character 26 is the end of the file, where reading is no error.
// Read errors of the stream raise EInOutError. The reader takes the stream's data in blocks, so it
// may have taken more of it than it has used.
class TextReader {
  public:
    static constexpr std::uint64_t kNoReadLimit = UINT64_MAX;

    // Takes no more than the first `readLimit` bytes of the stream: beyond them lies the end of
    // the file, whatever the stream still holds.
    explicit TextReader(std::istream& in, std::uint64_t readLimit = kNoReadLimit)
        : in_(in), unreadBytesAllowed_(readLimit) {}

    // Skips characters 0 to 32 across lines, then takes up to 32 characters above the blank: an
    // optional sign and decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
    // 0 at the end of the file; anything else is EInOutError 106.
    std::int32_t readInteger();
    // Skipped and taken like an integer, up to 64 characters: sign, digits with at most one ".",
    // an optional exponent. 0 at the end of the file; anything else, and a value too large for a
    // double, is EInOutError 106.
    double readReal();
    // The rest of the current line without its end, of which only the first `keep` characters are
    // returned. The line end stays unread.
    std::string readLine(std::size_t keep);
    // Skips the rest of the current line and its line end.
    void skipLine();

  private:
    static constexpr int kEnd = -1;
    // Refills the buffer; false at the end of the data.
    bool fill();
    // The next character as 0 to 255, or kEnd at the end of the file.
    int peek();
    void advance() { ++position_; }
    std::string takeToken(std::size_t limit);
    // Moves to the CR or end of file that ends the current line, appending up to `keep` of the
    // characters passed to `kept` when it is given.
    void scanToLineEnd(std::string* kept, std::size_t keep);

    std::istream& in_;
    // Read in blocks, so that a long line costs time but no memory.
    std::array<char, 8192> buffer_{};
    std::size_t position_ = 0;
    std::size_t size_ = 0;
    bool atEnd_ = false;
    // What remains of the read limit.
    std::uint64_t unreadBytesAllowed_;
};

// The value of an integer token as the reader takes it; false for anything it does not accept.
bool parseIntegerToken(std::string_view token, std::int32_t& value);
// The value of a real-number token as the reader takes it; false for anything it does not accept,
// including a value beyond the range of a double. A value below the smallest double becomes 0.
bool parseRealToken(std::string_view token, double& value);

}  // namespace rtl
