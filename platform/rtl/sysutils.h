// Run-time library basics: the exception family, integer/text conversions and rounding.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rtl {

// Base of every error the run-time library raises; the application's guard shows Message.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Run-time I/O error codes that have a text of their own; every other code is shown by its number.
constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidNumericInput = 106;

// A failed file operation; ErrorCode is the run-time error number ("File not found" is 2, ...).
class EInOutError : public Exception {
  public:
    explicit EInOutError(int errorCode);
    EInOutError(int errorCode, std::string message)
        : Exception(std::move(message)), ErrorCode(errorCode) {}

    int ErrorCode;
};

// A text that does not convert to a number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The fixed text of a run-time I/O error code: 2 "File not found", ..., other codes "I/O error %d".
std::string ioErrorText(int errorCode);

// Decimal text of a 32-bit signed integer, "-" in front of a negative value.
std::string IntToStr(std::int64_t value);

// Decimal text to a 32-bit signed integer; raises EConvertError
// "'<text>' is not a valid integer value" for anything else.
std::int32_t StrToInt(const std::string& text);

// Rounds to the nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Meant for finite values within the range of a 64-bit integer; beyond that range the result
// saturates at its ends and NaN gives 0, so that no input is undefined behaviour.
std::int64_t Round(double value);

// The same rounding, kept as a double: also exact for whole numbers beyond 64 bits.
// Infinities and NaN come back unchanged.
double roundHalfEven(double value);

}  // namespace rtl
