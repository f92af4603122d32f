// Tests of loads from sparse files of gigabytes, which take no room on the disk and read as NUL
// bytes where nothing was written; each load runs in a child process that an alarm ends, so that
// a reader that goes through the whole file fails the test instead of holding it up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"
#include "tests/savegame/child_outcome.h"
#include "tests/savegame/example_game.h"
#include "tests/support/test_names.h"

namespace {

using savegame_test::exampleFile;
using savegame_test::examplePlayerGrid;
using savegame_test::exampleSolution;
using savegame_test::outcomeInChild;
using savegame_test::TemporaryFolder;
namespace fs = std::filesystem;

constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;

// Bytes written at an offset of the file; everything else is a hole.
struct Piece {
    std::uint64_t offset;
    std::string bytes;
};

struct SparseCase {
    std::string name;
    std::uint64_t size;
    std::vector<Piece> pieces;
    std::string outcome;  // "done" when it loads as the example game
};

void PrintTo(const SparseCase& sparseCase, std::ostream* out) {
    *out << sparseCase.name;
}

// Makes the file with ftruncate and pwrite, so that only the written pieces take room.
bool makeSparseFile(const fs::path& path, const SparseCase& sparseCase) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    bool made = ::ftruncate(descriptor, static_cast<off_t>(sparseCase.size)) == 0;
    for (const Piece& piece : sparseCase.pieces) {
        made = made && ::pwrite(descriptor, piece.bytes.data(), piece.bytes.size(),
                                static_cast<off_t>(piece.offset)) ==
                           static_cast<ssize_t>(piece.bytes.size());
    }
    return ::close(descriptor) == 0 && made;
}

const std::string kEmptyGridLine = "'' is not a valid grid line of 10 digits";

std::vector<SparseCase> sparseCases() {
    const std::string example = exampleFile();
    const std::size_t firstGridLine = 4 + 25;
    return {
        {"nothing but a hole of 4 GB", 4 * kGigabyte, {}, kEmptyGridLine},
        {"line 1 followed by a hole of 2 GB", 2 * kGigabyte, {{0, "37\r\n"}}, kEmptyGridLine},
        {"a hole of 3 GB after line 22", 3 * kGigabyte, {{0, example}}, "done"},
        {"line 22 without its line end running into a hole",
         2 * kGigabyte,
         {{0, example.substr(0, example.size() - 2)}},
         "done"},
        // The whole reading would skip the hole and load the game behind it; no saved game is
        // that long.
        {"the example behind a hole of 3 GB",
         3 * kGigabyte + example.size(),
         {{3 * kGigabyte, example}},
         kEmptyGridLine},
        {"a first grid line running into a hole",
         2 * kGigabyte,
         {{0, example.substr(0, firstGridLine + 10)},
          {kGigabyte, example.substr(firstGridLine + 10)}},
         kEmptyGridLine},
    };
}

class SparseFileTest : public testing::TestWithParam<SparseCase> {};

TEST_P(SparseFileTest, IsAnsweredWithoutReadingItsHoles) {
    const SparseCase& sparseCase = GetParam();
    TemporaryFolder folder;
    const fs::path path = folder.path() / "sparse.zbd";
    if (!makeSparseFile(path, sparseCase)) {
        GTEST_SKIP() << "no file of " << sparseCase.size << " bytes could be made here";
    }
    const std::u8string name = path.u8string();
    EXPECT_EQ(outcomeInChild([&] {
                  const savegame::SavedGame read =
                      savegame::readSavedGame(std::string(name.begin(), name.end()));
                  if (read.moves != savegame_test::kExampleMoves ||
                      read.elapsed != savegame_test::kExampleElapsed ||
                      read.solutionGrid != exampleSolution() ||
                      read.playerGrid != examplePlayerGrid()) {
                      throw rtl::Exception("another game");
                  }
              }),
              sparseCase.outcome);
}

INSTANTIATE_TEST_SUITE_P(Files, SparseFileTest, testing::ValuesIn(sparseCases()),
                         [](const testing::TestParamInfo<SparseCase>& param) {
                             return testing_support::testNameOf(param.param.name);
                         });

}  // namespace
