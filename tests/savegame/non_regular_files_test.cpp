// Tests of saves and loads against what is not a plain file (folders, pipes, sockets, devices,
// links that lead nowhere or in a circle), each run in a child process that an alarm ends, so that
// a call that blocks fails the test instead of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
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
using savegame_test::folderEntries;
using savegame_test::outcomeInChild;
using savegame_test::readBytes;
using savegame_test::TemporaryFolder;
using savegame_test::writeBytes;
namespace fs = std::filesystem;

// Each case puts something other than a plain file into a fresh folder, then loads from it or
// saves to it in a child and compares the outcome, which is "done" or an error text with its code.
// After a save the parent also checks the folder, because a refused save must not have replaced
// the thing or left files beside it. Links that lead nowhere are the exception: saving follows
// them and creates the file they name. The socket and the pipe with a reader have tests of their
// own, as the parent must hold a descriptor open during the call.
void saveExampleTo(const fs::path& path) {
    const std::u8string text = path.u8string();
    savegame::writeSavedGame(std::string(text.begin(), text.end()), savegame_test::kExampleMoves,
                             savegame_test::kExampleElapsed, exampleSolution(),
                             examplePlayerGrid());
}

// The game that is read is dropped, since the outcome of the call is what counts. The path is
// passed as UTF-8 bytes, copied because u8string has its own character type in C++20.
void loadFrom(const fs::path& path) {
    const std::u8string text = path.u8string();
    savegame::readSavedGame(std::string(text.begin(), text.end()));
}

// A listening Unix socket at `path` while the object lives.
class Socket {
  public:
    explicit Socket(const fs::path& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds; the address was zeroed before, so the
        // text stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // The chain stops at the first step that fails. The length is checked before bind, because
        // a path cut short by the copy would put the socket somewhere else: with the 108 bytes of
        // Linux, 107 characters is the longest path taken.
        bound_ = descriptor_ >= 0 && path.native().size() < sizeof address.sun_path &&
                 ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(descriptor_, 1) == 0;
    }
    // Closing does not remove the socket's entry from the folder; it stays until something deletes
    // the file.
    ~Socket() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // Two owners would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    // False when any step of the setup failed; the test then skips itself.
    bool bound() const { return bound_; }

  private:
    // Negative when no socket could be made, in which case the destructor leaves it alone.
    int descriptor_;
    bool bound_ = false;
};

// One thing in a folder that is chosen for loading or saving, and what must become of it.
struct SpecialCase {
    std::string name;
    // Makes the thing in the folder and gives the path that the dialog hands over.
    std::function<fs::path(const fs::path& folder)> make;
    // The exact text that outcomeInChild must give: the message with its code in brackets, or
    // "done" when the call returns.
    std::string loadOutcome;
    std::string saveOutcome;
    // Checks what the folder holds after the save.
    std::function<void(const fs::path& folder)> afterSave;
};

void PrintTo(const SpecialCase& specialCase, std::ostream* out) {
    *out << specialCase.name;
}

const std::string kAccessDenied = "File access denied (5)";

// Both lists are sorted, so a row may name its entries in any order. Extra entries fail the
// comparison as much as missing ones.
void expectEntries(const fs::path& folder, std::vector<std::string> expected) {
    std::vector<std::string> entries = folderEntries(folder);
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

fs::path makeFifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) {
        // ADD_FAILURE instead of FAIL, because FAIL returns without a value and this function has
        // to give back a path.
        ADD_FAILURE() << "mkfifo failed";
    }
    return path;
}

fs::path makeLink(const fs::path& to, const fs::path& link) {
    // The target is stored as given and need not exist; a relative one is resolved from the folder
    // of the link. Failure throws and ends the test.
    fs::create_symlink(to, link);
    return link;
}

// /dev/zero never comes to an end when read, and /dev/full answers each write with "no space
// left", so "access denied" for both shows a refusal by kind of file rather than a failed
// transfer. In the loop neither link leads to a file at all.
std::vector<SpecialCase> specialCases() {
    return {
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "folder.zbd");
             return f / "folder.zbd";
         },
         kAccessDenied, kAccessDenied,
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_directory(f / "folder.zbd"));
             EXPECT_TRUE(fs::is_empty(f / "folder.zbd"));
             expectEntries(f, {"folder.zbd"});
         }},
        {"a named pipe that nobody opened",
         [](const fs::path& f) { return makeFifo(f / "pipe.zbd"); }, kAccessDenied, kAccessDenied,
         [](const fs::path& f) {
             // A save that moves its new file over the target would leave a plain file here in
             // place of the pipe.
             EXPECT_TRUE(fs::is_fifo(f / "pipe.zbd"));
             expectEntries(f, {"pipe.zbd"});
         }},
        {"a link to a named pipe",
         [](const fs::path& f) { return makeLink(makeFifo(f / "pipe"), f / "link.zbd"); },
         kAccessDenied, kAccessDenied,
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "link.zbd"));
             EXPECT_TRUE(fs::is_fifo(f / "pipe"));
             expectEntries(f, {"pipe", "link.zbd"});
         }},
        {"a link to /dev/zero",
         [](const fs::path& f) { return makeLink("/dev/zero", f / "zero.zbd"); }, kAccessDenied,
         kAccessDenied,
         [](const fs::path& f) {
             // is_symlink looks at the link itself, so this fails if the save replaced the link by
             // a file.
             EXPECT_TRUE(fs::is_symlink(f / "zero.zbd"));
             expectEntries(f, {"zero.zbd"});
         }},
        {"a link to /dev/full",
         [](const fs::path& f) { return makeLink("/dev/full", f / "full.zbd"); }, kAccessDenied,
         kAccessDenied,
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "full.zbd"));
             expectEntries(f, {"full.zbd"});
         }},
        {"the device /dev/null itself", [](const fs::path&) { return fs::path("/dev/null"); },
         kAccessDenied, kAccessDenied,
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"a link that leads nowhere",
         [](const fs::path& f) {
             // The folder exists and just the last part of the link's path is missing, so loading
             // finds no file while saving can create it.
             fs::create_directory(f / "games");
             return makeLink("games/new.zbd", f / "link.zbd");
         },
         "File not found (2)", "done",
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "link.zbd"));
             // The game must arrive where the link points, with the link kept.
             EXPECT_EQ(readBytes(f / "games" / "new.zbd"), exampleFile());
             expectEntries(f, {"link.zbd", "games"});
             expectEntries(f / "games", {"new.zbd"});
         }},
        {"a chain of links that leads nowhere",
         [](const fs::path& f) {
             // first.zbd leads to second.zbd and that to new.zbd, so the save has to follow two
             // links before it creates the file.
             makeLink("new.zbd", f / "second.zbd");
             return makeLink("second.zbd", f / "first.zbd");
         },
         "File not found (2)", "done",
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "first.zbd"));
             EXPECT_TRUE(fs::is_symlink(f / "second.zbd"));
             EXPECT_EQ(readBytes(f / "new.zbd"), exampleFile());
             expectEntries(f, {"first.zbd", "second.zbd", "new.zbd"});
         }},
        {"a link into a folder that does not exist",
         [](const fs::path& f) { return makeLink("missing/new.zbd", f / "link.zbd"); },
         "File not found (2)", "Invalid filename (3)",
         [](const fs::path& f) {
             // Loading reports a missing file (2) here and saving a missing folder (3); the save
             // must not create the folder.
             EXPECT_TRUE(fs::is_symlink(f / "link.zbd"));
             expectEntries(f, {"link.zbd"});
         }},
        {"a loop of links",
         [](const fs::path& f) {
             // The first link is made while b.zbd does not exist yet, which is allowed; the second
             // closes the circle.
             makeLink("b.zbd", f / "a.zbd");
             return makeLink("a.zbd", f / "b.zbd");
         },
         kAccessDenied, kAccessDenied,
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "a.zbd"));
             EXPECT_TRUE(fs::is_symlink(f / "b.zbd"));
             expectEntries(f, {"a.zbd", "b.zbd"});
         }},
    };
}

class SpecialFileTest : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, LoadingRefusesWithoutBlocking) {
    TemporaryFolder folder;
    // Made in the parent, so that the child does nothing but the load.
    const fs::path path = GetParam().make(folder.path());
    EXPECT_EQ(outcomeInChild([&] { loadFrom(path); }), GetParam().loadOutcome);
}

TEST_P(SpecialFileTest, SavingRefusesWithoutBlockingOrFollowsTheLink) {
    TemporaryFolder folder;
    const fs::path path = GetParam().make(folder.path());
    EXPECT_EQ(outcomeInChild([&] { saveExampleTo(path); }), GetParam().saveOutcome);
    // Runs in the parent after the child has ended and sees what the save did, since both share
    // the disk.
    GetParam().afterSave(folder.path());
}

INSTANTIATE_TEST_SUITE_P(Things, SpecialFileTest, testing::ValuesIn(specialCases()),
                         [](const testing::TestParamInfo<SpecialCase>& param) {
                             // The names in the table contain blanks and slashes, which GoogleTest
                             // does not take in the name of a case.
                             return testing_support::testNameOf(param.param.name);
                         });

TEST(SpecialFiles, ASocketIsRefusedForLoadingAndSaving) {
    TemporaryFolder folder;
    const fs::path path = folder.path() / "socket.zbd";
    // Must live through both calls, so that there is a listener and the refusal cannot come from
    // an abandoned socket file.
    Socket socket(path);
    if (!socket.bound()) {
        GTEST_SKIP() << "no Unix socket could be made here";
    }
    EXPECT_EQ(outcomeInChild([&] { loadFrom(path); }), kAccessDenied);
    EXPECT_EQ(outcomeInChild([&] { saveExampleTo(path); }), kAccessDenied);
    // The save must not have put a plain file in the socket's place.
    EXPECT_TRUE(fs::is_socket(path));
    expectEntries(folder.path(), {"socket.zbd"});
}

TEST(SpecialFiles, ANamedPipeWithAReaderIsRefusedAsWell) {
    TemporaryFolder folder;
    const fs::path path = makeFifo(folder.path() / "pipe.zbd");
    // With O_NONBLOCK this returns at once although nobody has the pipe open for writing; without
    // it the test would wait here. With a reader present, opening for writing succeeds, so the
    // save must refuse because of the kind of file.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(outcomeInChild([&] { saveExampleTo(path); }), kAccessDenied);
    char byte = 0;
    // 0 means that no writer is left and -1 that nothing is waiting. Bytes written by the child
    // would still be in the pipe, as the reader has been open all along, and would give 1.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the save wrote into the pipe";
    ::close(reader);
}

}  // namespace
