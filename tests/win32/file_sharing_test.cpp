// Saves and loads on Windows against files that another handle holds, folders, devices and
// read-only files: the answers are Windows' own codes, and a save leaves no hidden or stray file.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"
#include "tests/win32/win32_test_support.h"

namespace {

using testing_support::ScratchFolder;

void save(const std::wstring& path, int moves) {
    savegame::writeSavedGame(win32port::toUtf8(path), moves, 0.0123,
                             testing_support::sampleGrid(moves),
                             testing_support::sampleGrid(moves + 1));
}

int movesIn(const std::wstring& path) {
    return savegame::readSavedGame(win32port::toUtf8(path)).moves;
}

// The text of the error box that a command ends with, or "done".
template <class Command>
std::string boxTextOf(const Command& command) {
    try {
        command();
        return "done";
    } catch (const rtl::Exception& error) {
        return forms::exceptionBoxText(error.Message);
    }
}

// A second handle on a file that shares nothing, as another program holding it open would.
class ExclusiveHandle {
  public:
    explicit ExclusiveHandle(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~ExclusiveHandle() {
        if (held()) {
            CloseHandle(handle_);
        }
    }
    ExclusiveHandle(const ExclusiveHandle&) = delete;
    ExclusiveHandle& operator=(const ExclusiveHandle&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Whether this user can write a read-only file: Wine keeps the attribute in the Unix
// permissions, which do not stop root.
bool readOnlyStopsWriting(const std::wstring& path) {
    const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return true;
    }
    CloseHandle(probe);
    return false;
}

// A saved game (3 moves) that is saved over (4 moves) and loaded again while it is in a state of
// its own: what the save and the load say, what the file holds afterwards, whether it is hidden.
enum class FileState { Plain, Hidden, ReadOnly, HeldWithoutSharing };

struct SavedOverCase {
    const char* what;
    FileState state;
    const char* saveText;
    const char* loadText;
    int movesAfter;
    bool hiddenAfter;
};

class SavedOver : public ::testing::TestWithParam<SavedOverCase> {};

TEST_P(SavedOver, AnswersWithWindowsCodesAndLeavesNoOtherFile) {
    const SavedOverCase& entry = GetParam();
    ScratchFolder folder(L"zellbild-teilen-");
    ASSERT_TRUE(folder.made());
    const std::wstring file = folder.path(L"spiel.zbd");
    save(file, 3);
    if (entry.state == FileState::Hidden) {
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    } else if (entry.state == FileState::ReadOnly) {
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        if (!readOnlyStopsWriting(file)) {
            GTEST_SKIP() << "this user may write a read-only file";
        }
    }
    {
        std::optional<ExclusiveHandle> holder;
        if (entry.state == FileState::HeldWithoutSharing) {
            holder.emplace(file);
            ASSERT_TRUE(holder->held());
        }
        EXPECT_EQ(boxTextOf([&] { save(file, 4); }), entry.saveText);
        EXPECT_EQ(boxTextOf([&] { movesIn(file); }), entry.loadText);
    }
    EXPECT_EQ(movesIn(file), entry.movesAfter);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0, entry.hiddenAfter);
    // Nothing beside it: no temporary file, no second copy.
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"spiel.zbd"});
}

INSTANTIATE_TEST_SUITE_P(
    FileSharing, SavedOver,
    ::testing::Values(
        SavedOverCase{"APlainFileIsReplacedAndStaysVisible", FileState::Plain, "done", "done", 4,
                      false},
        SavedOverCase{"AHiddenFileStaysHidden", FileState::Hidden, "done", "done", 4, true},
        SavedOverCase{"AReadOnlyFileIsAccessDeniedAndKeepsItsContent", FileState::ReadOnly,
                      "File access denied.", "done", 3, false},
        SavedOverCase{"AFileHeldWithoutSharingIsIoError32ForSaveAndLoad",
                      FileState::HeldWithoutSharing, "I/O error 32.", "I/O error 32.", 3, false}),
    [](const auto& param) { return std::string(param.param.what); });

// A save or a load of a name that is no saved game: a folder, a device, a missing file or folder.
struct NoGameCase {
    const char* what;
    bool saving;
    const wchar_t* name;  // in the scratch folder, which holds the folder "ordner.zbd"; or a device
    bool device;
    const char* expected;
};

class NoGame : public ::testing::TestWithParam<NoGameCase> {};

TEST_P(NoGame, IsWindowsOwnAnswerAndLeavesTheFolderAsItWas) {
    const NoGameCase& entry = GetParam();
    ScratchFolder folder(L"zellbild-teilen-");
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(CreateDirectoryW(folder.path(L"ordner.zbd").c_str(), nullptr));
    const std::wstring path = entry.device ? std::wstring(entry.name) : folder.path(entry.name);
    EXPECT_EQ(boxTextOf([&] { entry.saving ? save(path, 1) : void(movesIn(path)); }),
              entry.expected);
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"ordner.zbd"});
}

INSTANTIATE_TEST_SUITE_P(
    FileSharing, NoGame,
    ::testing::Values(
        NoGameCase{"LoadingAFolder", false, L"ordner.zbd", false, "File access denied."},
        NoGameCase{"SavingOverAFolder", true, L"ordner.zbd", false, "File access denied."},
        NoGameCase{"LoadingADevice", false, L"NUL", true, "File access denied."},
        NoGameCase{"LoadingAMissingFile", false, L"fehlt.zbd", false, "File not found."},
        NoGameCase{"LoadingFromAMissingFolder", false, L"kein\\spiel.zbd", false,
                   "Invalid filename."},
        NoGameCase{"SavingIntoAMissingFolder", true, L"kein\\spiel.zbd", false,
                   "Invalid filename."}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
