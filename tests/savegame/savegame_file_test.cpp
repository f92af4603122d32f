// Tests of the saved-game file: the exact bytes written, the reading rules and damaged files.
#include "savegame/savegame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"
#include "tests/savegame/example_game.h"
#include "tests/savegame/file_cases.h"
#include "tests/support/test_names.h"

namespace {

using savegame_test::exampleFile;
using savegame_test::examplePlayerGrid;
using savegame_test::exampleSolution;
using savegame_test::FileCase;
using savegame_test::kExampleElapsed;
using savegame_test::kExampleMoves;
using savegame_test::readBytes;
using savegame_test::TemporaryFolder;
using savegame_test::writeBytes;

// Checks the saved-game file from both sides: what `formatSavedGame` and `writeSavedGame` produce,
// and what `readSavedGame` makes of good, damaged and oversized input. The table of file cases
// goes through one set of expectations twice, once from a string stream and once from a file on
// disk. The damage tests derive their input from the example bytes by cutting or replacing, and a
// load there must either survive being written and read again or end in a run-time library
// exception. The long-stream tests feed the reader from a buffer that makes its bytes on demand
// and counts how many were taken, so the read limit can be checked without a huge file.
TEST(SavedGameFile, TheExampleGameGivesTheExampleBytes) {
    // The index order: line 2 + c runs down column c.
    ASSERT_EQ(exampleSolution()(1, 3), 1);
    ASSERT_EQ(exampleSolution()(4, 10), 1);
    ASSERT_EQ(examplePlayerGrid()(4, 1), 2);
    ASSERT_EQ(examplePlayerGrid()(5, 3), 2);

    const std::string text = savegame::formatSavedGame(kExampleMoves, kExampleElapsed,
                                                       exampleSolution(), examplePlayerGrid());
    EXPECT_EQ(text.size(), 269u);
    EXPECT_EQ(text, exampleFile());

    TemporaryFolder folder;
    const std::string path = folder.file("example.zbd");
    savegame::writeSavedGame(path, kExampleMoves, kExampleElapsed, exampleSolution(),
                             examplePlayerGrid());
    EXPECT_EQ(readBytes(folder.path() / "example.zbd"), exampleFile());
}

TEST(SavedGameFile, WritingAndReadingBackGivesTheSameGame) {
    struct Game {
        std::int32_t moves;
        double elapsed;
    };
    // The extremes of both fields. The smallest 32-bit integer is spelled as a difference because
    // 2147483648 does not fit an `int` literal. 1.79769313486231e308 lies just below the largest
    // double, 1.7976931348623157e308, which would overflow if rounded to 15 digits; the last value
    // is the smallest positive double.
    const std::vector<Game> games = {
        {kExampleMoves, kExampleElapsed}, {0, 0.0},
        {-2147483647 - 1, -1.0 / 86400},  {2147483647, 123456.789012345678},
        {5, 1.79769313486231e308},        {6, 4.9406564584124654e-324}};
    game::Grid solution = exampleSolution();
    game::Grid player = examplePlayerGrid();
    // Digits above 2, a different one in each grid, so that grids exchanged on only one of the two
    // ways would show up in the comparison.
    player(10, 10) = 9;
    solution(7, 2) = 3;
    TemporaryFolder folder;
    const std::string path = folder.file("round trip.zbd");
    for (const Game& game : games) {
        // The path stays the same for all games, so from the second pass on the write has to
        // replace an existing file.
        savegame::writeSavedGame(path, game.moves, game.elapsed, solution, player);
        const savegame::SavedGame read = savegame::readSavedGame(path);
        EXPECT_EQ(read.moves, game.moves);
        // One unit in the 15th significant digit is the loss allowed to the text form. For
        // 123456.789 the logarithm's floor is 5, so the unit is 10^(5 - 14) = 1e-9. For the
        // smallest double the power underflows to 0, which demands an exact result.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(game.elapsed))) - 14);
        EXPECT_LE(std::fabs(read.elapsed - game.elapsed), game.elapsed == 0 ? 0.0 : unit);
        EXPECT_EQ(read.solutionGrid, solution);
        EXPECT_EQ(read.playerGrid, player);
    }
}

class FileCaseTest : public testing::TestWithParam<FileCase> {};

// Takes the load as a function so that the stream and the file path meet the same expectations. An
// empty `error` means the content must load; otherwise the exception's text must match exactly. An
// exception of another type is not caught here and fails the test.
void expectOutcome(const FileCase& fileCase, const std::function<savegame::SavedGame()>& load) {
    if (fileCase.error.empty()) {
        const savegame::SavedGame read = load();
        EXPECT_EQ(read.moves, fileCase.moves);
        EXPECT_EQ(read.elapsed, fileCase.elapsed);
        EXPECT_EQ(read.solutionGrid, fileCase.expectedSolution());
        EXPECT_EQ(read.playerGrid, fileCase.expectedPlayerGrid());
        return;
    }
    try {
        load();
        FAIL() << "the file loaded";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 106);
        EXPECT_EQ(error.Message, fileCase.error);
    } catch (const rtl::EConvertError& error) {
        EXPECT_EQ(error.Message, fileCase.error);
    }
}

TEST_P(FileCaseTest, LoadsOrFailsAsTheReadingRulesSay) {
    const FileCase& fileCase = GetParam();
    // Capturing by reference is fine because `expectOutcome` runs the function before it returns.
    // The stream is created inside, so the load starts at the first byte.
    expectOutcome(fileCase, [&] {
        std::istringstream in(fileCase.content);
        return savegame::readSavedGame(in);
    });
    TemporaryFolder folder;
    writeBytes(folder.path() / "case.zbd", fileCase.content);
    expectOutcome(fileCase, [&] { return savegame::readSavedGame(folder.file("case.zbd")); });
}

INSTANTIATE_TEST_SUITE_P(Files, FileCaseTest, testing::ValuesIn(savegame_test::fileCases()),
                         [](const testing::TestParamInfo<FileCase>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and refuses duplicates, while the case names contain spaces.
                             return testing_support::testNameOf(param.param.name);
                         });

TEST(SavedGameFile, GridDigitsThreeToNineAreWrittenBackUnchanged) {
    for (const FileCase& fileCase : savegame_test::fileCases()) {
        if (fileCase.name != "grid digits 3 to 9") {
            continue;
        }
        std::istringstream in(fileCase.content);
        const savegame::SavedGame read = savegame::readSavedGame(in);
        // Comparing with the original content works only while this case is written exactly as the
        // writer would write it, line ends included.
        EXPECT_EQ(
            savegame::formatSavedGame(read.moves, read.elapsed, read.solutionGrid, read.playerGrid),
            fileCase.content);
        return;
    }
    // Reached when no case bears the name, so that renaming it in the table cannot turn this test
    // into one that checks nothing.
    FAIL() << "the table has no case with the digits 3 to 9";
}

// Whatever a damaged file holds, the load gives a game that writes and reads back as itself, or
// one of the run-time library's errors; nothing else.
void expectLoadsOrFailsCleanly(const std::string& content, int& loads, int& failures) {
    // Declared outside the `try` so that only the first load may fail. An exception from the later
    // writing or rereading is not counted in `failures` but escapes and fails the test.
    savegame::SavedGame read;
    try {
        std::istringstream in(content);
        read = savegame::readSavedGame(in);
    } catch (const rtl::Exception&) {
        ++failures;
        return;
    }
    ++loads;
    ASSERT_TRUE(std::isfinite(read.elapsed));
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            ASSERT_LE(read.solutionGrid(column, row), 9);
            ASSERT_LE(read.playerGrid(column, row), 9);
        }
    }
    const std::string written =
        savegame::formatSavedGame(read.moves, read.elapsed, read.solutionGrid, read.playerGrid);
    std::istringstream again(written);
    const savegame::SavedGame reread = savegame::readSavedGame(again);
    EXPECT_EQ(reread.moves, read.moves);
    EXPECT_EQ(reread.solutionGrid, read.solutionGrid);
    EXPECT_EQ(reread.playerGrid, read.playerGrid);
    // The elapsed time is compared through its text, not as a number: the first writing may round
    // it, but a second writing must then give the same text again.
    EXPECT_EQ(savegame::formatSavedGame(reread.moves, reread.elapsed, reread.solutionGrid,
                                        reread.playerGrid),
              written);
}

TEST(DamagedFiles, EveryCutOfTheExampleLoadsOnlyWithItsWholeLastGridLine) {
    const std::string example = exampleFile();
    const std::size_t lastGridLineEnd = example.size() - 2;
    for (std::size_t length = 0; length < example.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        // Fresh counters for each cut, so `loads` ends as 1 or 0 for this length alone.
        int loads = 0;
        int failures = 0;
        expectLoadsOrFailsCleanly(example.substr(0, length), loads, failures);
        EXPECT_EQ(loads, length >= lastGridLineEnd ? 1 : 0);
    }
}

TEST(DamagedFiles, EveryByteOfTheExampleFlippedLoadsOrFailsCleanly) {
    const std::string example = exampleFile();
    const std::vector<char> replacements = {'0', '1', '9', ' ', 'a', '-',    '.',    'E',
                                            '$', 0,   10,  13,  26,  '\x7f', '\x80', '\xff'};
    int loads = 0;
    int failures = 0;
    for (std::size_t position = 0; position < example.size(); ++position) {
        for (char replacement : replacements) {
            // Putting the same byte back would leave the example undamaged; it would load and make
            // the check for at least one load below meaningless.
            if (example[position] == replacement) {
                continue;
            }
            std::string damaged = example;
            damaged[position] = replacement;
            // The cast keeps bytes above 127 readable: where `char` is signed, '\xff' would
            // otherwise be reported as -1 instead of 255.
            SCOPED_TRACE("byte " + std::to_string(position) + " set to " +
                         std::to_string(static_cast<unsigned char>(replacement)));
            expectLoadsOrFailsCleanly(damaged, loads, failures);
        }
    }
    // The counters run over all positions and replacements. Requiring both to be above zero shows
    // that neither outcome swallowed the whole run, without fixing how many there are of each.
    EXPECT_GT(loads, 0);
    EXPECT_GT(failures, 0);
}

// A stream far longer than memory would hold comfortably, made on the fly: `head`, then `count`
// copies of `fill`, then `tail`.
class LongStreamBuffer : public std::streambuf {
  public:
    // The head becomes the first get area at once. If it is empty, the first read finds nothing
    // there and goes straight to `underflow`.
    LongStreamBuffer(std::string head, char fill, std::uint64_t count, std::string tail)
        : head_(std::move(head)), tail_(std::move(tail)), remaining_(count) {
        std::memset(block_, fill, sizeof block_);
        serve(head_.data(), head_.size());
    }

    // How many bytes the reader has taken.
    std::uint64_t consumed() const {
        // `served_` counts whole areas when they are handed out, so what is still unread in the
        // current one is taken off. With 269 bytes served and 169 unread, 100 were consumed.
        return served_ - static_cast<std::uint64_t>(egptr() - gptr());
    }

  protected:
    // Called when the current area is used up: it hands out the fill in blocks of up to 65536
    // bytes, then the tail once, then end of file. A gigabyte thus takes 16384 rounds over the
    // same block. `to_int_type` keeps a byte of 0xFF from looking like end of file.
    int_type underflow() override {
        if (remaining_ > 0) {
            const std::uint64_t size = std::min<std::uint64_t>(remaining_, sizeof block_);
            remaining_ -= size;
            serve(block_, size);
            return traits_type::to_int_type(block_[0]);
        }
        // Without this flag the tail would be served again at every later call and the stream
        // would never end.
        if (!tailServed_) {
            tailServed_ = true;
            serve(tail_.data(), tail_.size());
            return tail_.empty() ? traits_type::eof() : traits_type::to_int_type(tail_[0]);
        }
        return traits_type::eof();
    }

  private:
    void serve(char* data, std::uint64_t size) {
        setg(data, data, data + size);
        served_ += size;
    }

    std::uint64_t served_ = 0;
    std::string head_;
    std::string tail_;
    std::uint64_t remaining_;
    bool tailServed_ = false;
    char block_[1 << 16];
};

struct LongStreamCase {
    std::string name;
    std::string head;
    char fill;
    std::uint64_t count;
    std::string tail;
    std::string error;  // empty when the example game loads
};

void PrintTo(const LongStreamCase& longCase, std::ostream* out) {
    *out << longCase.name;
}

constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
const std::string kShortLine = " is not a valid grid line of 10 digits";
// Line 22's 10th character is the third byte from the example's end.
constexpr std::uint64_t kBlanksFillingTheLimit = savegame::kReadLimit - (269 - 2);

std::vector<LongStreamCase> longStreamCases() {
    const std::string example = exampleFile();
    const std::size_t firstGridLine = 4 + 25;
    return {
        {"a gigabyte of junk after line 22", example, 'x', kGigabyte, "", ""},
        {"line 22 running a gigabyte past its 10th character",
         example.substr(0, example.size() - 2), '7', kGigabyte, "\r\n", ""},
        {"blanks before line 1 up to the 10th character of line 22 as the last byte read", "", ' ',
         kBlanksFillingTheLimit, example, ""},
        // One byte more and the reader ends before line 22 has 10 characters.
        {"blanks before line 1 one byte past the limit", "", ' ', kBlanksFillingTheLimit + 1,
         example, "'000000000'" + kShortLine},
        {"a gigabyte of NUL bytes before line 1", "", '\0', kGigabyte, example, "''" + kShortLine},
        {"a gigabyte of letters in the rest of line 1", "37 ", 'x', kGigabyte, example.substr(2),
         "''" + kShortLine},
        {"a first grid line of a gigabyte", example.substr(0, firstGridLine + 10), '7', kGigabyte,
         example.substr(firstGridLine + 10), "''" + kShortLine},
    };
}

class LongStreamTest : public testing::TestWithParam<LongStreamCase> {};

// A saved game's lines lie within the read limit: what lies beyond is never read, neither junk
// after line 22 nor lines too long to be a saved game's.
TEST_P(LongStreamTest, IsReadNoFurtherThanTheLimit) {
    const LongStreamCase& longCase = GetParam();
    // Must outlive `in`, which only points to it, and is asked for its count after the read.
    LongStreamBuffer buffer(longCase.head, longCase.fill, longCase.count, longCase.tail);
    std::istream in(&buffer);
    if (longCase.error.empty()) {
        const savegame::SavedGame read = savegame::readSavedGame(in);
        EXPECT_EQ(read.moves, kExampleMoves);
        EXPECT_EQ(read.elapsed, kExampleElapsed);
        EXPECT_EQ(read.solutionGrid, exampleSolution());
        EXPECT_EQ(read.playerGrid, examplePlayerGrid());
    } else {
        try {
            savegame::readSavedGame(in);
            FAIL() << "the stream loaded";
        } catch (const rtl::EConvertError& error) {
            EXPECT_EQ(error.Message, longCase.error);
        }
    }
    // Holds for loads and expected errors alike. Bytes handed out in a block but not taken by the
    // reader do not count.
    EXPECT_LE(buffer.consumed(), savegame::kReadLimit);
}

INSTANTIATE_TEST_SUITE_P(Streams, LongStreamTest, testing::ValuesIn(longStreamCases()),
                         [](const testing::TestParamInfo<LongStreamCase>& param) {
                             return testing_support::testNameOf(param.param.name);
                         });

}  // namespace
