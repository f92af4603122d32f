// Tests of the text-file rules: the real-number form, the number tokens, lines and error codes.
#include "platform/rtl/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace {

// Fixes the text-file format from both sides: what the writer puts out, which number tokens are
// accepted, and how the reader moves through lines. Parameterized tests hold one table row per
// case, while the reader tests make several calls on one reader, because each call starts where
// the last one stopped. A typical sequence reads a value and then calls skipLine, since reading
// leaves the line end in place. The last tests cover the mapping of system errors to run-time
// codes and the conversion of file names and Windows-1252 bytes.
struct RealTextCase {
    double value;
    const char* text;
};

// The fixture adds nothing of its own; it only ties the row type to the tests, and the body below
// runs once for each row.
class FormatRealTest : public testing::TestWithParam<RealTextCase> {};

TEST_P(FormatRealTest, WritesTheTwentyThreeCharacterForm) {
    const std::string text = rtl::formatReal(GetParam().value);
    EXPECT_EQ(text, GetParam().text);
    // The width is the sum of fixed parts: sign or blank 1, first digit 1, point 1, decimals 14, E
    // 1, exponent sign 1 and exponent digits 4, which makes 23.
    EXPECT_EQ(text.size(), 23u);
}

// Fifteen significant digits are kept, so 123456789012345678 rounds up to end in 346. The largest
// double, 1.7976931348623157E308, would by the same rule end in 232 and could not be read back, so
// 231 is expected. Negative zero is written without its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatRealTest,
    testing::Values(RealTextCase{0.0123, " 1.23000000000000E-0002"},
                    RealTextCase{1.5, " 1.50000000000000E+0000"},
                    RealTextCase{0.0, " 0.00000000000000E+0000"},
                    RealTextCase{-0.0, " 0.00000000000000E+0000"},
                    RealTextCase{-2.5e-5, "-2.50000000000000E-0005"},
                    RealTextCase{37.0, " 3.70000000000000E+0001"},
                    RealTextCase{1e100, " 1.00000000000000E+0100"},
                    RealTextCase{123456789012345678.0, " 1.23456789012346E+0017"},
                    RealTextCase{4.9406564584124654e-324, " 4.94065645841247E-0324"},
                    // The largest doubles would round up beyond the range of a double.
                    RealTextCase{std::numeric_limits<double>::max(), " 1.79769313486231E+0308"},
                    RealTextCase{-std::numeric_limits<double>::max(), "-1.79769313486231E+0308"}));

// The decimal unit of the 15th significant digit of the value a text in the real form holds.
double unitOfFifteenthDigit(const std::string& text) {
    // The conversion takes the sign and leading zeros of the exponent as they are: "E-0002" gives
    // -2. For 1.5 the exponent is 0 and the unit is 1e-14, the place of the last decimal written.
    const int exponent = std::stoi(text.substr(text.find('E') + 1));
    return std::pow(10.0, exponent - 14);
}

TEST(FormatRealRoundTrip, ReadsBackWithinOneUnitOfTheFifteenthDigit) {
    // The fixed seed makes a failure repeatable: the same build draws the same 20000 values on
    // every run.
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        // The product stays below about 1e301, well inside the range of a double, so no draw
        // becomes infinite.
        const double value = mantissa(engine) * std::pow(10.0, exponent(engine));
        const std::string text = rtl::formatReal(value);
        std::istringstream in(text);
        const double read = rtl::TextReader(in).readReal();
        EXPECT_LT(std::fabs(read - value), unitOfFifteenthDigit(text)) << text;
        // Writing the value that was read must give the same text again, so repeated saving and
        // loading cannot let a number drift.
        EXPECT_EQ(rtl::formatReal(read), text);
    }
}

TEST(TextWriter, WritesNumbersStringsAndCrLf) {
    rtl::TextWriter writer;
    writer.writeInteger(-2147483648LL);
    writer.writeLineEnd();
    writer.writeInteger(0);
    writer.writeString("0123");
    writer.writeReal(1.5);
    writer.writeLineEnd();
    // Nothing is put between items: the integer 0 and the string "0123" run together as "00123".
    // The blank before 1.5 is the sign place of the real form, not a separator.
    EXPECT_EQ(writer.text(), "-2147483648\r\n00123 1.50000000000000E+0000\r\n");
}

struct IntegerTokenCase {
    const char* token;
    bool accepted;
    std::int32_t value;
};

class IntegerTokenTest : public testing::TestWithParam<IntegerTokenCase> {};

TEST_P(IntegerTokenTest, AcceptsDecimalAndHexadecimalFormsOnly) {
    // No row expects 12345, so a parser that reports success without storing a value fails the
    // test. After a refusal the content of the variable is not checked.
    std::int32_t value = 12345;
    EXPECT_EQ(rtl::parseIntegerToken(GetParam().token, value), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(value, GetParam().value);
    }
}

// Hexadecimal tokens may fill all 32 bits and are taken as a bit pattern, so $FFFFFFFF is -1,
// while the decimal 2147483648 is refused as too large. A sign is allowed only with decimal
// digits, and leading zeros do not count towards the size: $000000025 is still 37.
INSTANTIATE_TEST_SUITE_P(
    Tokens, IntegerTokenTest,
    testing::Values(IntegerTokenCase{"37", true, 37}, IntegerTokenCase{"+37", true, 37},
                    IntegerTokenCase{"-37", true, -37}, IntegerTokenCase{"-0", true, 0},
                    IntegerTokenCase{"000037", true, 37}, IntegerTokenCase{"$25", true, 37},
                    IntegerTokenCase{"x25", true, 37}, IntegerTokenCase{"X25", true, 37},
                    IntegerTokenCase{"0x25", true, 37}, IntegerTokenCase{"0X25", true, 37},
                    IntegerTokenCase{"$ff", true, 255}, IntegerTokenCase{"$000000025", true, 37},
                    IntegerTokenCase{"$7FFFFFFF", true, 2147483647},
                    IntegerTokenCase{"$FFFFFFFF", true, -1},
                    IntegerTokenCase{"$80000000", true, std::numeric_limits<std::int32_t>::min()},
                    IntegerTokenCase{"2147483647", true, 2147483647},
                    IntegerTokenCase{"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
                    IntegerTokenCase{"2147483648", false, 0},
                    IntegerTokenCase{"-2147483649", false, 0},
                    IntegerTokenCase{"99999999999999999999", false, 0},
                    IntegerTokenCase{"$100000000", false, 0}, IntegerTokenCase{"37abc", false, 0},
                    IntegerTokenCase{"", false, 0}, IntegerTokenCase{"+", false, 0},
                    IntegerTokenCase{"-", false, 0}, IntegerTokenCase{"$", false, 0},
                    IntegerTokenCase{"0x", false, 0}, IntegerTokenCase{"-$25", false, 0},
                    IntegerTokenCase{"$-25", false, 0}, IntegerTokenCase{"$+25", false, 0},
                    IntegerTokenCase{"+-3", false, 0}, IntegerTokenCase{"--3", false, 0},
                    IntegerTokenCase{"3.0", false, 0}, IntegerTokenCase{"0x1g", false, 0},
                    IntegerTokenCase{"1e3", false, 0}));

struct RealTokenCase {
    const char* token;
    bool accepted;
    double value;
};

class RealTokenTest : public testing::TestWithParam<RealTokenCase> {};

TEST_P(RealTokenTest, AcceptsSignDigitsPointAndExponentOnly) {
    double value = 12345.0;
    EXPECT_EQ(rtl::parseRealToken(GetParam().token, value), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(value, GetParam().value);
        // Comparison with == treats 0.0 and -0.0 as equal, so the sign needs its own check; the
        // row "-1e-999" depends on it.
        EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
    }
}

// The range is judged by the whole value, not by the exponent alone: 0.0001e310 is 1e306 and
// accepted, 10000e305 is 1e309 and refused. A zero mantissa stays 0 under any exponent, and an
// exponent too long for an integer type must still be handled as too large.
INSTANTIATE_TEST_SUITE_P(
    Tokens, RealTokenTest,
    testing::Values(
        RealTokenCase{"0.5", true, 0.5}, RealTokenCase{"5E-1", true, 0.5},
        RealTokenCase{"5e-1", true, 0.5}, RealTokenCase{".5", true, 0.5},
        RealTokenCase{"5.", true, 5.0}, RealTokenCase{"+5", true, 5.0},
        RealTokenCase{"-5", true, -5.0}, RealTokenCase{"5E+1", true, 50.0},
        RealTokenCase{"-1.23000000000000E-0002", true, -0.0123},
        RealTokenCase{"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
        RealTokenCase{"0.0001e310", true, 1e306},
        // Below the smallest double the value is 0; it keeps its sign.
        RealTokenCase{"1E-999", true, 0.0}, RealTokenCase{"-1e-999", true, -0.0},
        RealTokenCase{"0e99999999", true, 0.0},
        RealTokenCase{"0.000000000000000000000000000000000000000000001e-300", true, 0.0},
        // Beyond the largest double: not a number the program can hold.
        RealTokenCase{"1E999", false, 0}, RealTokenCase{"-1E999", false, 0},
        RealTokenCase{"1.8e308", false, 0}, RealTokenCase{"10000e305", false, 0},
        RealTokenCase{"1E99999999999999999999999999999999999999999999999999", false, 0},
        RealTokenCase{"", false, 0}, RealTokenCase{".", false, 0}, RealTokenCase{"-.", false, 0},
        RealTokenCase{"1..2", false, 0}, RealTokenCase{"1.2.3", false, 0},
        RealTokenCase{"E5", false, 0}, RealTokenCase{"5E", false, 0},
        RealTokenCase{"5E+", false, 0}, RealTokenCase{"5E1.0", false, 0},
        RealTokenCase{"inf", false, 0}, RealTokenCase{"nan", false, 0},
        RealTokenCase{"0x1p3", false, 0}, RealTokenCase{"1,5", false, 0},
        RealTokenCase{"--1", false, 0}, RealTokenCase{"5x", false, 0}));

// What a reader makes of a text: integer, real or lines, one call after the other.
TEST(TextReader, IntegerSkipsControlCharactersAndBlanksAcrossLines) {
    // The array contains a NUL in the middle, so the string is built with an explicit length; the
    // 1 taken off is the literal's own terminator.
    const char text[] = "\r\n\r\n \t\x01\0\n 42 rest\r\nnext";
    std::istringstream in(std::string(text, sizeof text - 1));
    rtl::TextReader reader(in);
    EXPECT_EQ(reader.readInteger(), 42);
    // Reading 42 leaves " rest" and the line end unread; without this call the next readLine would
    // return what is left of the same line.
    reader.skipLine();
    EXPECT_EQ(reader.readLine(100), "next");
}

TEST(TextReader, EndOfFileGivesZeroAndAnEmptyLineWithoutError) {
    std::istringstream in("");
    rtl::TextReader reader(in);
    EXPECT_EQ(reader.readInteger(), 0);
    reader.skipLine();
    EXPECT_EQ(reader.readReal(), 0.0);
    EXPECT_EQ(reader.readLine(10), "");
}

TEST(TextReader, CharacterTwentySixEndsTheFile) {
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
    // "\x1a2" would be one escape. The 2 and the 7 behind the character must both stay unread.
    std::istringstream in(
        "4\x1a"
        "2\r\n7\r\n");
    rtl::TextReader reader(in);
    EXPECT_EQ(reader.readInteger(), 4);
    reader.skipLine();
    EXPECT_EQ(reader.readInteger(), 0);
    EXPECT_EQ(reader.readLine(10), "");
}

TEST(TextReader, TheReadLimitIsTheEndOfTheFile) {
    std::istringstream in("12345\r\n6\r\n");
    // With a limit of 3 only "123" of "12345" exists for the reader. The number simply ends there
    // without an error, and later calls behave as at the end of a file.
    rtl::TextReader reader(in, 3);
    EXPECT_EQ(reader.readInteger(), 123);
    EXPECT_EQ(reader.readLine(10), "");
    reader.skipLine();
    EXPECT_EQ(reader.readInteger(), 0);
    // The stream gave no more than the limit.
    EXPECT_EQ(in.rdbuf()->sgetc(), '4');

    std::istringstream nothing("42\r\n");
    // A limit of 0 means an empty file, not an unlimited one.
    rtl::TextReader readingNothing(nothing, 0);
    EXPECT_EQ(readingNothing.readInteger(), 0);
}

TEST(TextReader, TakesAtMostThirtyTwoCharactersOfAnInteger) {
    // The first 32 characters are zeros; the 7 behind them is part of the skipped line rest.
    std::istringstream in(std::string(32, '0') + "7\r\n5\r\n");
    rtl::TextReader reader(in);
    // Were a 33rd character taken, the result would be 7 instead of 0.
    EXPECT_EQ(reader.readInteger(), 0);
    reader.skipLine();
    EXPECT_EQ(reader.readInteger(), 5);
}

TEST(TextReader, TakesAtMostSixtyFourCharactersOfAReal) {
    std::istringstream in("1" + std::string(70, '0') + "\r\n");
    rtl::TextReader reader(in);
    // The 64 characters are the 1 and 63 of the 70 zeros, which gives 1e63; reading all of them
    // would give 1e70.
    EXPECT_EQ(reader.readReal(), 1e63);
}

TEST(TextReader, IntegerFollowedByLettersIsInvalidNumericInput) {
    std::istringstream in("37abc\r\n");
    rtl::TextReader reader(in);
    try {
        // The token includes the letters, so the call fails as a whole rather than returning 37
        // and leaving "abc" behind.
        reader.readInteger();
        FAIL() << "37abc was read as a number";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 106);
        EXPECT_EQ(error.Message, "Invalid numeric input");
    }
}

TEST(TextReader, OnlyCarriageReturnEndsALine) {
    // skipLine takes a carriage return together with a line feed directly behind it. After "gh"
    // the next character is another carriage return, so only one is taken and an empty line
    // follows. The last entry is the empty line read at the end of the file.
    std::istringstream in("ab\ncd\r\nef\rgh\r\r\nij");
    rtl::TextReader reader(in);
    const std::vector<std::string> expected = {"ab\ncd", "ef", "gh", "", "ij", ""};
    for (const std::string& line : expected) {
        EXPECT_EQ(reader.readLine(100), line);
        reader.skipLine();
    }
}

TEST(TextReader, KeepsOnlyThePartOfALineAskedForAndSkipsTheRest) {
    std::istringstream in("0123456789abcdef\r\nnext\r\n");
    rtl::TextReader reader(in);
    // The call also passes over "abcdef", the part beyond the ten characters; otherwise the second
    // call would return it.
    EXPECT_EQ(reader.readLine(10), "0123456789");
    EXPECT_EQ(reader.readLine(10), "");  // the line end stays until it is skipped
    reader.skipLine();
    EXPECT_EQ(reader.readLine(10), "next");
}

// A stream buffer whose every read fails as a broken disk would.
class FailingBuffer : public std::streambuf {
  protected:
    // A new stream buffer holds no characters, so the very first read ends up here.
    int_type underflow() override {
        throw std::ios_base::failure("read failed", std::make_error_code(std::errc::io_error));
    }
};

TEST(TextReader, AReadErrorOfTheStreamIsAnInOutError) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    rtl::TextReader reader(in);
    try {
        reader.readInteger();
        FAIL() << "a failing read gave a value";
    } catch (const rtl::EInOutError& error) {
        // The code is the general 100, not the system's own number, which on Linux is 5 and would
        // read as "File access denied".
        EXPECT_EQ(error.ErrorCode, 100);
        EXPECT_EQ(error.Message, "I/O error 100");
    }
}

struct ErrorCodeCase {
    std::errc error;
    int code;
};

class IoErrorCodeTest : public testing::TestWithParam<ErrorCodeCase> {};

TEST_P(IoErrorCodeTest, MapsSystemErrorsToRunTimeCodes) {
    // The fallback 101 differs from each mapped code in the table, so a row that expects 101
    // proves that the fallback was used.
    EXPECT_EQ(rtl::ioErrorCode(std::make_error_code(GetParam().error), 101), GetParam().code);
}

// Several system errors share one run-time code, so the mapping cannot be turned back. On Linux
// the last two rows have the numbers 5 and 4, which as run-time codes mean "File access denied"
// and "Too many open files".
INSTANTIATE_TEST_SUITE_P(
    Errors, IoErrorCodeTest,
    testing::Values(ErrorCodeCase{std::errc::no_such_file_or_directory, 2},
                    ErrorCodeCase{std::errc::not_a_directory, 3},
                    ErrorCodeCase{std::errc::filename_too_long, 3},
                    ErrorCodeCase{std::errc::too_many_files_open, 4},
                    ErrorCodeCase{std::errc::too_many_files_open_in_system, 4},
                    ErrorCodeCase{std::errc::permission_denied, 5},
                    ErrorCodeCase{std::errc::operation_not_permitted, 5},
                    ErrorCodeCase{std::errc::is_a_directory, 5},
                    ErrorCodeCase{std::errc::read_only_file_system, 5},
                    // A loop of links names no file that could be opened.
                    ErrorCodeCase{std::errc::too_many_symbolic_link_levels, 5},
                    ErrorCodeCase{std::errc::no_space_on_device, 112},
                    ErrorCodeCase{std::errc::text_file_busy, 32},
                    // Numbers that would pass for codes with another meaning take the fallback.
                    ErrorCodeCase{std::errc::io_error, 101},
                    ErrorCodeCase{std::errc::interrupted, 101}),
    [](const testing::TestParamInfo<ErrorCodeCase>& param) {
        // Test names must be unique and may hold only letters and digits here, so the name is
        // built from the error number and the expected code.
        return "errno" + std::to_string(static_cast<int>(param.param.error)) + "Gives" +
               std::to_string(param.param.code);
    });

TEST(IoErrorCode, NoErrorTakesTheFallbackAndOthersKeepTheirNumber) {
    // An empty error code has the value 0, which would look like success if it were passed on, so
    // the caller's fallback takes its place.
    EXPECT_EQ(rtl::ioErrorCode(std::error_code(), 100), 100);
    const std::error_code other = std::make_error_code(std::errc::invalid_argument);
    EXPECT_EQ(rtl::ioErrorCode(other, 100), other.value());
}

TEST(PathFromUtf8, KeepsEveryCharacterAndRefusesAnEmbeddedNul) {
    const std::string name = "Spielstand \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac.zbd";
    // The way back goes through u8string because string() would use the platform's own encoding,
    // which need not be UTF-8.
    const std::u8string back = rtl::pathFromUtf8(name).u8string();
    EXPECT_EQ(std::string(back.begin(), back.end()), name);
    try {
        // The length 7 is given so that the NUL and the text behind it get into the string. System
        // calls that end a name at the first NUL would otherwise open a file called "a".
        rtl::pathFromUtf8(std::string("a\0b.zbd", 7));
        FAIL() << "a name with a NUL was taken";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 3);
    }
}

struct CodePageCase {
    unsigned char byte;
    const char* utf8;
};

class Windows1252Test : public testing::TestWithParam<CodePageCase> {};

TEST_P(Windows1252Test, AByteOfTheFileIsItsWindows1252Character) {
    // The view below has the explicit length 1, so the single byte needs no terminator.
    const char byte = static_cast<char>(GetParam().byte);
    EXPECT_EQ(rtl::utf8FromWindows1252(std::string_view(&byte, 1)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Windows1252Test,
    testing::Values(CodePageCase{'0', "0"}, CodePageCase{0x7f, "\x7f"},
                    CodePageCase{0x80, "\xe2\x82\xac"},  // euro sign
                    CodePageCase{0x8a, "\xc5\xa0"},      // S with caron
                    CodePageCase{0x99, "\xe2\x84\xa2"},  // trade mark sign
                    CodePageCase{0x9f, "\xc5\xb8"},      // Y with diaeresis
                    CodePageCase{0xa0, "\xc2\xa0"},      // no-break space
                    CodePageCase{0xc4, "\xc3\x84"},      // A with diaeresis
                    CodePageCase{0xdf, "\xc3\x9f"},      // sharp s
                    CodePageCase{0xe4, "\xc3\xa4"},      // a with diaeresis
                    CodePageCase{0xff, "\xc3\xbf"},
                    // Left free by the code page: the control character of the same number.
                    CodePageCase{0x81, "\xc2\x81"}, CodePageCase{0x8d, "\xc2\x8d"},
                    CodePageCase{0x8f, "\xc2\x8f"}, CodePageCase{0x90, "\xc2\x90"},
                    CodePageCase{0x9d, "\xc2\x9d"}));

// Every byte gives one character: ASCII as itself, every other byte as valid UTF-8 of two or
// three bytes, and no two bytes the same character.
TEST(Windows1252, EveryByteIsOneDistinctCharacter) {
    std::vector<std::string> seen;
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const std::string text = rtl::utf8FromWindows1252(std::string_view(&byte, 1));
        if (value < 0x80) {
            EXPECT_EQ(text, std::string(1, byte));
        } else {
            // These two checks end the test at once on failure, because the lines after them index
            // into the text.
            ASSERT_GE(text.size(), 2u) << value;
            ASSERT_LE(text.size(), 3u) << value;
            // A first byte starting with the bits 110 announces two bytes: 0xC3 shifted right by 5
            // is 6, while 0xE2, which starts three bytes, gives 7.
            EXPECT_EQ(static_cast<unsigned char>(text[0]) >> 5 == 0x6, text.size() == 2) << value;
            for (std::size_t i = 1; i < text.size(); ++i) {
                // Each byte after the first must start with the bits 10.
                EXPECT_EQ(static_cast<unsigned char>(text[i]) & 0xC0, 0x80) << value;
            }
        }
        // The count is taken before the text is added, so it sees only the characters of smaller
        // bytes, and 0 means that none of them is the same.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << value;
        seen.push_back(text);
    }
    // In a longer text each byte is converted by itself and the order is kept: four bytes become 1
    // + 2 + 3 + 1 = 7.
    EXPECT_EQ(rtl::utf8FromWindows1252("0\xe4\x80x"), "0\xc3\xa4\xe2\x82\xacx");
}

}  // namespace
