// Tests of saved games on real files: error codes, permissions, links, write-protected files and
// folders, names of every length, and saves that fail at any of their steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"
#include "savegame/savegame.h"
#include "tests/savegame/example_game.h"
#include "tests/savegame/save_steps.h"
#include "tests/support/test_names.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

using savegame_test::exampleFile;
using savegame_test::examplePlayerGrid;
using savegame_test::exampleSolution;
using savegame_test::kExampleElapsed;
using savegame_test::kExampleMoves;
using savegame_test::readBytes;
using savegame_test::SaveSteps;
using savegame_test::TemporaryFolder;
using savegame_test::writeBytes;

// Saves and loads run here on real files in a temporary folder, and the tests then compare the
// error code, the bytes on the disk and the list of folder entries, which would give away a
// leftover temporary file. Some failures are real, such as a missing folder or a WriteProtection
// guard; others are injected by a SaveSteps object for a chosen step of the save. Either obstacle
// has to be in place before the save and stay alive until it returns. This helper checks the code
// and its text together, and lets other kinds of exception through to fail the test.
void expectInOutError(const std::function<void()>& command, int code) {
    try {
        command();
        // FAIL returns from this helper alone; the test that called it goes on with its remaining
        // checks.
        FAIL() << "no error, expected I/O error " << code;
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, code);
        EXPECT_EQ(error.Message, rtl::ioErrorText(code));
    }
}

// Saves the same game as exampleFile() holds, so a test can check a successful save by comparing
// bytes.
void saveExampleTo(const std::string& path) {
    savegame::writeSavedGame(path, kExampleMoves, kExampleElapsed, exampleSolution(),
                             examplePlayerGrid());
}

TEST(RealFiles, ErrorCodesOfMissingFilesFoldersAndFolderNames) {
    TemporaryFolder folder;
    // A complete game, so that a refusal of "file.zbd/game.zbd" below comes from the path and not
    // from the content.
    writeBytes(folder.path() / "file.zbd", exampleFile());
    std::filesystem::create_directory(folder.path() / "folder.zbd");

    expectInOutError([&] { savegame::readSavedGame(folder.file("missing.zbd")); }, 2);
    expectInOutError([&] { savegame::readSavedGame(folder.file("no folder/game.zbd")); }, 3);
    expectInOutError([&] { saveExampleTo(folder.file("no folder/game.zbd")); }, 3);
    // A file where a folder of the path should be is a missing folder too.
    expectInOutError([&] { savegame::readSavedGame(folder.file("file.zbd/game.zbd")); }, 3);
    expectInOutError([&] { saveExampleTo(folder.file("file.zbd/game.zbd")); }, 3);
    // The name of an existing folder gives 5, for loading as for saving, unlike the 3 for a folder
    // that is missing on the way.
    expectInOutError([&] { savegame::readSavedGame(folder.file("folder.zbd")); }, 5);
    expectInOutError([&] { saveExampleTo(folder.file("folder.zbd")); }, 5);

    // The refused saves must have changed neither the file nor the folder they ran into.
    EXPECT_EQ(readBytes(folder.path() / "file.zbd"), exampleFile());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "folder.zbd"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "folder.zbd"));
    // Two entries are the ones made above; a third would be a file left behind by a refused save.
    EXPECT_EQ(savegame_test::folderEntries(folder.path()).size(), 2u);
}

TEST(RealFiles, NamesWithAnyCharactersOpenTheRightFile) {
    TemporaryFolder folder;
    const std::string name = "Zwischenstand \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f \xe2\x82\xac #1.zbd";
    saveExampleTo(folder.file(name));
    // Looks for the file under its proper name without going through the load. A name garbled in
    // the same way by saving and loading would pass the load check below on its own.
    EXPECT_EQ(readBytes(rtl::pathFromUtf8(folder.file(name))), exampleFile());
    EXPECT_EQ(savegame::readSavedGame(folder.file(name)).playerGrid, examplePlayerGrid());
}

// Keeps a file from being changed, also by root, while the guard lives: the file's own permissions
// for an ordinary user, and the immutable flag of Linux file systems for root.
class WriteProtection {
  public:
    // Takes away the write permissions first and then tries whether writing still works. Root is
    // not held back by permissions, so for root the immutable flag is tried as a second step.
    // Throws when the permissions cannot be changed.
    explicit WriteProtection(const std::filesystem::path& path) : path_(path) {
        std::filesystem::permissions(path_,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        if (!isWritable()) {
            active_ = true;
            return;
        }
#ifdef __linux__
        setImmutable(true);
#endif
        // Tests again instead of trusting the flag, since setImmutable gives up silently where the
        // file system or the user's rights do not allow it.
        active_ = !isWritable();
    }
    // The flag has to go first, because Linux refuses to change the permissions of an immutable
    // file. A test declares the guard after its TemporaryFolder, so that it is destroyed earlier
    // and the folder can then be deleted. Of the write permissions, the owner's alone is given
    // back.
    ~WriteProtection() {
#ifdef __linux__
        if (immutable_) {
            setImmutable(false);
        }
#endif
        // The overload with an error code keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    // A copy would lift the protection at its own end, while the first guard still counts on it.
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    // False when neither way could lock the path; a test must ask this and skip itself, as its
    // save would then succeed.
    bool active() const {
        return active_;
    }

  private:
    // Really opens something for writing, because the permission bits say nothing about what root
    // may do.
    bool isWritable() const {
        if (std::filesystem::is_directory(path_)) {
            const std::filesystem::path probePath = path_ / "probe";
            // The unnamed stream is closed at the end of this statement, before the probe is
            // removed. The probe must be gone again, since a test later expects the locked folder
            // to be empty.
            const bool created = std::ofstream(probePath, std::ios::binary).is_open();
            std::error_code ignored;
            std::filesystem::remove(probePath, ignored);
            return created;
        }
        // Opening for reading and writing together neither creates the file nor cuts it to zero
        // length; with out alone the probe would destroy the content that the test compares later.
        return std::fstream(path_, std::ios::in | std::ios::out | std::ios::binary).is_open();
    }
#ifdef __linux__
    // Reads the flags, changes the one bit and writes them back, so that other flags of the file
    // survive. Any failure on the way leaves immutable_ as it was.
    void setImmutable(bool on) {
        // Opened for reading, because write access has just been taken away and a folder cannot be
        // opened for writing at all.
        const int descriptor = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (descriptor < 0) {
            return;
        }
        int flags = 0;
        if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0) {
                // Set after the call has succeeded, so the destructor clears the flag just when
                // this guard has put it there.
                immutable_ = on;
            }
        }
        ::close(descriptor);
    }
    bool immutable_ = false;
#endif

    std::filesystem::path path_;
    bool active_ = false;
};

// Moving a new file over an old one needs rights on the folder, not on the old file, so on Linux a
// plain rename would replace a file that its owner has protected. The save has to notice the
// protection of the target itself.
TEST(RealFiles, AFileThatMayNotBeWrittenIsAccessDeniedAndStaysAsItWas) {
    TemporaryFolder folder;
    const std::string old = "an older file\r\n";
    writeBytes(folder.path() / "locked.zbd", old);
    WriteProtection protection(folder.path() / "locked.zbd");
    if (!protection.active()) {
        GTEST_SKIP() << "this user may write any file and the file system cannot lock one";
    }
    expectInOutError([&] { saveExampleTo(folder.file("locked.zbd")); }, 5);
    EXPECT_EQ(readBytes(folder.path() / "locked.zbd"), old);
    EXPECT_EQ(savegame_test::folderEntries(folder.path()).size(), 1u);
}

// Here neither a temporary file nor the target can be made. With a writable target already in the
// folder the save succeeds, as a later test shows.
TEST(RealFiles, AFolderThatMayNotBeWrittenIsAccessDenied) {
    TemporaryFolder folder;
    const std::filesystem::path locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    WriteProtection protection(locked);
    if (!protection.active()) {
        GTEST_SKIP() << "this user may write into any folder and the file system cannot lock one";
    }
    expectInOutError([&] { saveExampleTo(folder.file("locked/game.zbd")); }, 5);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(RealFiles, SavingOverAnExistingFileReplacesItAndKeepsItsPermissions) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "game.zbd";
    // Much longer than a saved game, whose twenty grid lines take 240 bytes, so a save that did
    // not shorten the file would leave a tail of x.
    writeBytes(path, std::string(5000, 'x'));
    // These are the permissions 0640. A new file made with the usual umask of 022 would get 0644,
    // so a save that just swaps files would show here.
    const auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read;
    std::filesystem::permissions(path, perms);
    saveExampleTo(folder.file("game.zbd"));
    EXPECT_EQ(readBytes(path), exampleFile());
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms);
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), std::vector<std::string>{"game.zbd"});
}

// A rename onto the link's own path would replace the link by a plain file and leave the old game
// in "games" untouched; the checks below rule out both.
TEST(RealFiles, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "games");
    writeBytes(folder.path() / "games" / "real.zbd", "old\r\n");
    std::error_code error;
    // The target is relative and is resolved from the folder that holds the link, not from the
    // current folder.
    std::filesystem::create_symlink("games/real.zbd", folder.path() / "link.zbd", error);
    if (error) {
        GTEST_SKIP() << "this system cannot make symbolic links: " << error.message();
    }
    saveExampleTo(folder.file("link.zbd"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.zbd"));
    EXPECT_EQ(readBytes(folder.path() / "games" / "real.zbd"), exampleFile());
    EXPECT_EQ(savegame_test::folderEntries(folder.path() / "games"),
              std::vector<std::string>{"real.zbd"});
}

// A write that puts the first bytes on the disk and then fails as a full disk does.
class FullDiskTest : public testing::TestWithParam<std::size_t> {
  protected:
    // The failure has code 112 and the test parameter as the number of bytes written before it. As
    // a member of the fixture it is in place before the test body starts and lasts until after it.
    SaveSteps steps_{{{rtl::SaveStep::Write, {112, GetParam()}}}};
};

TEST_P(FullDiskTest, ASaveThatFailsPartWayLeavesTheOldFileByteForByte) {
    TemporaryFolder folder;
    std::string old = exampleFile();
    // The moves are 37, so a leading 9 makes the old file differ from the new one while the length
    // stays equal. Even a single byte written over it would show.
    old[0] = '9';
    writeBytes(folder.path() / "game.zbd", old);
    expectInOutError([&] { saveExampleTo(folder.file("game.zbd")); }, 112);
    EXPECT_EQ(readBytes(folder.path() / "game.zbd"), old);
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), std::vector<std::string>{"game.zbd"});
}

// With no old file to keep, the folder must end up empty: neither the start of a game nor a
// temporary file may remain.
TEST_P(FullDiskTest, ASaveThatFailsPartWayLeavesNoNewFile) {
    TemporaryFolder folder;
    expectInOutError([&] { saveExampleTo(folder.file("game.zbd")); }, 112);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Offsets, FullDiskTest, testing::Values(0, 1, 128, 268));

// A saved word such as "Inf" could not be loaded again, as the load refuses it as a number. The
// save therefore has to fail with 106 before it touches the file.
TEST(RealFiles, ANonFiniteElapsedTimeIsNotWritten) {
    TemporaryFolder folder;
    writeBytes(folder.path() / "game.zbd", "old\r\n");
    for (double elapsed :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        expectInOutError(
            [&] {
                savegame::writeSavedGame(folder.file("game.zbd"), 1, elapsed, exampleSolution(),
                                         examplePlayerGrid());
            },
            106);
    }
    // Checked once after the loop, as damage done by any of the three attempts would still be
    // there.
    EXPECT_EQ(readBytes(folder.path() / "game.zbd"), "old\r\n");
}

// The protection of the folder stops new entries, hence the temporary file, but the game in it
// keeps its own write permission. The save must then fall back to writing into the existing file.
TEST(RealFiles, AFolderThatTakesNoNewFileStillSavesOverAWritableFileInPlace) {
    TemporaryFolder folder;
    const std::filesystem::path locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    writeBytes(locked / "game.zbd", "an older game\r\n");
    WriteProtection protection(locked);
    if (!protection.active()) {
        GTEST_SKIP() << "this user may write into any folder and the file system cannot lock one";
    }
    saveExampleTo(folder.file("locked/game.zbd"));
    EXPECT_EQ(readBytes(locked / "game.zbd"), exampleFile());
    EXPECT_EQ(savegame_test::folderEntries(locked), std::vector<std::string>{"game.zbd"});
}

// What is at the target's place after a save.
enum class Afterwards { OldFile, NewFile, NoFile, StartOfNewFile };

// One injected failure or a combination, with the state it must leave behind.
struct StepCase {
    std::string name;
    // Steps that are not listed run normally. Each failure gives the error code and, for a write,
    // the number of bytes that get through first.
    std::map<rtl::SaveStep, rtl::SaveFailure> failures;
    bool targetExists;
    int code;  // 0 when the save succeeds
    Afterwards afterwards;
    std::size_t bytesWritten = 0;  // of the new file, for StartOfNewFile
};

// Lets GoogleTest print the name of a failing case instead of its bytes.
void PrintTo(const StepCase& stepCase, std::ostream* out) {
    *out << stepCase.name;
}

using Step = rtl::SaveStep;
const std::string kOldGame = "an older game\r\n";

// With a temporary file, a failure up to MoveOver leaves the target alone, while a failed
// FlushFolder comes after the move: the error is reported although the new file is in place. A
// failing CreateTemporary sends the save to the target itself, where OpenInPlace may fail too.
// There an old file is lost once writing begins. In the row for StartOfNewFile, bytesWritten must
// repeat the number given to the Write failure, 134.
std::vector<StepCase> stepCases() {
    return {
        {"write fails at once", {{Step::Write, {112, 0}}}, true, 112, Afterwards::OldFile},
        {"write fails half-way", {{Step::Write, {112, 134}}}, true, 112, Afterwards::OldFile},
        {"flushing the file fails", {{Step::FlushFile, {101}}}, true, 101, Afterwards::OldFile},
        {"closing the file fails", {{Step::CloseFile, {101}}}, true, 101, Afterwards::OldFile},
        {"moving it over fails", {{Step::MoveOver, {5}}}, true, 5, Afterwards::OldFile},
        {"flushing the folder fails", {{Step::FlushFolder, {101}}}, true, 101, Afterwards::NewFile},
        {"new file: write fails", {{Step::Write, {112, 134}}}, false, 112, Afterwards::NoFile},
        {"new file: flushing fails", {{Step::FlushFile, {101}}}, false, 101, Afterwards::NoFile},
        {"new file: closing fails", {{Step::CloseFile, {101}}}, false, 101, Afterwards::NoFile},
        {"new file: moving fails", {{Step::MoveOver, {5}}}, false, 5, Afterwards::NoFile},
        {"new file: flushing the folder fails",
         {{Step::FlushFolder, {101}}},
         false,
         101,
         Afterwards::NewFile},
        // The folder takes no new file: the target is written in place.
        {"no temporary file", {{Step::CreateTemporary, {5}}}, true, 0, Afterwards::NewFile},
        {"new file: no temporary file",
         {{Step::CreateTemporary, {5}}},
         false,
         0,
         Afterwards::NewFile},
        {"no temporary file, target not writable",
         {{Step::CreateTemporary, {5}}, {Step::OpenInPlace, {5}}},
         true,
         5,
         Afterwards::OldFile},
        {"new file: no temporary file, target not made",
         {{Step::CreateTemporary, {5}}, {Step::OpenInPlace, {5}}},
         false,
         5,
         Afterwards::NoFile},
        // Written in place, a failure leaves what the plain save leaves: the start of the file.
        {"in place: write fails half-way",
         {{Step::CreateTemporary, {5}}, {Step::Write, {112, 134}}},
         true,
         112,
         Afterwards::StartOfNewFile,
         134},
        {"in place: flushing fails",
         {{Step::CreateTemporary, {5}}, {Step::FlushFile, {101}}},
         true,
         101,
         Afterwards::NewFile},
        {"in place: closing fails",
         {{Step::CreateTemporary, {5}}, {Step::CloseFile, {101}}},
         true,
         101,
         Afterwards::NewFile},
        // A file that the failed save made itself is removed again.
        {"new file in place: write fails",
         {{Step::CreateTemporary, {5}}, {Step::Write, {112, 134}}},
         false,
         112,
         Afterwards::NoFile},
        {"new file in place: flushing the folder fails",
         {{Step::CreateTemporary, {5}}, {Step::FlushFolder, {101}}},
         false,
         101,
         Afterwards::NoFile},
    };
}

class SaveStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(SaveStepTest, AFailureAtAnyStepIsReportedAndLeavesNoStrayFile) {
    const StepCase& stepCase = GetParam();
    TemporaryFolder folder;
    const std::filesystem::path target = folder.path() / "game.zbd";
    if (stepCase.targetExists) {
        writeBytes(target, kOldGame);
    }
    // Created after the old file has been written and named, so that it lives until the end of the
    // test.
    SaveSteps steps(stepCase.failures);
    // Code 0 calls the save directly: an error it throws would leave the test body and fail the
    // test.
    if (stepCase.code == 0) {
        saveExampleTo(folder.file("game.zbd"));
    } else {
        expectInOutError([&] { saveExampleTo(folder.file("game.zbd")); }, stepCase.code);
    }
    switch (stepCase.afterwards) {
        case Afterwards::OldFile:
            EXPECT_EQ(readBytes(target), kOldGame);
            break;
        case Afterwards::NewFile:
            EXPECT_EQ(readBytes(target), exampleFile());
            break;
        case Afterwards::StartOfNewFile:
            EXPECT_EQ(readBytes(target), exampleFile().substr(0, stepCase.bytesWritten));
            break;
        case Afterwards::NoFile:
            // symlink_status does not follow links, so even a link that leads nowhere would count
            // as something left at the target.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
            break;
    }
    // The whole list is compared, so a forgotten temporary file fails the test whatever its name
    // is.
    const std::vector<std::string> expected = stepCase.afterwards == Afterwards::NoFile
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"game.zbd"};
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveStepTest, testing::ValuesIn(stepCases()),
                         [](const testing::TestParamInfo<StepCase>& param) {
                             // GoogleTest accepts letters, digits and underscores in the name of a
                             // case, and the names in the table hold blanks, colons and commas.
                             // Two cases must not end up with the same name.
                             return testing_support::testNameOf(param.param.name);
                         });

TEST(SaveSteps, TheNewFileIsHiddenShortAndCompleteBeforeItIsMovedOverTheOldOne) {
    TemporaryFolder folder;
    // 251 letters and ".zbd" make 255, the longest name that common Linux file systems take. A
    // temporary name formed by adding to the target's name would not fit.
    const std::string longName = std::string(251, 'n') + ".zbd";
    writeBytes(folder.path() / longName, kOldGame);
    SaveSteps steps;
    std::vector<std::string> temporaryNames;
    // Looks into the folder in the middle of the save, at the moment when the temporary file is
    // finished and the target still has to be the old game.
    steps.onStep = [&](rtl::SaveStep step) {
        if (step != rtl::SaveStep::MoveOver) {
            return;
        }
        for (const std::string& name : savegame_test::folderEntries(folder.path())) {
            // Anything besides the target must be the temporary file, and by now it must hold the
            // whole new game.
            if (name != longName) {
                temporaryNames.push_back(name);
                EXPECT_EQ(readBytes(folder.path() / name), exampleFile());
            }
        }
        EXPECT_EQ(readBytes(folder.path() / longName), kOldGame);
    };
    saveExampleTo(folder.file(longName));
    // The order protects against a crash: the content is flushed before the move, so the target's
    // name never stands for a half-written file, and the folder is flushed last to make the move
    // itself last.
    const std::vector<rtl::SaveStep> expectedSteps = {
        rtl::SaveStep::CreateTemporary, rtl::SaveStep::Write,    rtl::SaveStep::FlushFile,
        rtl::SaveStep::CloseFile,       rtl::SaveStep::MoveOver, rtl::SaveStep::FlushFolder};
    EXPECT_EQ(steps.taken, expectedSteps);
    // An ASSERT, because the lines below read element 0 and must not run on an empty list.
    ASSERT_EQ(temporaryNames.size(), 1u);
    // A leading dot hides the file in Unix listings, should a crash leave it behind.
    EXPECT_EQ(temporaryNames[0][0], '.') << temporaryNames[0];
    EXPECT_LE(temporaryNames[0].size(), 32u) << temporaryNames[0];
    EXPECT_EQ(readBytes(folder.path() / longName), exampleFile());
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), std::vector<std::string>{longName});
}

TEST(SaveSteps, WithoutATemporaryFileTheTargetIsWrittenInPlaceAndFlushed) {
    TemporaryFolder folder;
    writeBytes(folder.path() / "game.zbd", kOldGame);
    SaveSteps steps({{rtl::SaveStep::CreateTemporary, {5}}});
    saveExampleTo(folder.file("game.zbd"));
    // Neither MoveOver nor FlushFolder appears: the target was there before, so its entry in the
    // folder does not change.
    const std::vector<rtl::SaveStep> expectedSteps = {
        rtl::SaveStep::CreateTemporary, rtl::SaveStep::OpenInPlace, rtl::SaveStep::Write,
        rtl::SaveStep::FlushFile, rtl::SaveStep::CloseFile};
    EXPECT_EQ(steps.taken, expectedSteps);
    EXPECT_EQ(readBytes(folder.path() / "game.zbd"), exampleFile());
}

class LongNameTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LongNameTest, NamesUpToTheLongestAFolderTakesSaveAndLoad) {
    TemporaryFolder folder;
    // The parameter is the full length including the four characters of ".zbd", so 255 gives 251
    // letters. It must not be below 4, where the unsigned subtraction would wrap round.
    const std::string name = std::string(GetParam() - 4, 'a') + ".zbd";
    saveExampleTo(folder.file(name));
    // The first save made a new file; with an old game in its place the second one takes the path
    // that replaces a file.
    writeBytes(folder.path() / name, kOldGame);
    saveExampleTo(folder.file(name));
    EXPECT_EQ(readBytes(folder.path() / name), exampleFile());
    EXPECT_EQ(savegame::readSavedGame(folder.file(name)).playerGrid, examplePlayerGrid());
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), std::vector<std::string>{name});
}

// 255 is the longest name; the values just below it catch a temporary name made by lengthening the
// target's, which would still work at 200.
INSTANTIATE_TEST_SUITE_P(Lengths, LongNameTest, testing::Values(200, 249, 250, 254, 255));

}  // namespace
