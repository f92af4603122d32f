// Saves and loads on Windows against files that another handle holds, folders, devices and
// read-only files: the answers are Windows' own codes, and a save leaves no hidden or stray file.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"

namespace {

game::Grid sampleGrid(int seed) {
    game::Grid grid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            grid(column, row) = static_cast<game::CellCode>((column * 5 + row + seed) % 3);
        }
    }
    return grid;
}

// A fresh folder under the user's temporary folder, removed with its files afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        wchar_t temporary[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temporary);
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            const std::wstring folder = std::wstring(temporary) + L"zellbild-teilen-" +
                                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                                        std::to_wstring(attempt);
            if (CreateDirectoryW(folder.c_str(), nullptr)) {
                folder_ = folder;
                return;
            }
        }
    }
    ~ScratchFolder() {
        for (const std::wstring& name : names()) {
            const std::wstring path = folder_ + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(path.c_str())) {
                RemoveDirectoryW(path.c_str());
            }
        }
        RemoveDirectoryW(folder_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !folder_.empty(); }
    std::wstring path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    std::string utf8(const std::wstring& name) const { return win32port::toUtf8(path(name)); }

    // The names in the folder, hidden ones included.
    std::vector<std::wstring> names() const {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            return found;
        }
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") {
                found.push_back(name);
            }
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return found;
    }

  private:
    std::wstring folder_;
};

void save(const std::string& path, int moves) {
    savegame::writeSavedGame(path, moves, 0.0123, sampleGrid(moves), sampleGrid(moves + 1));
}

// The text of the error box that a command ends with, or "done".
std::string boxTextOf(const std::function<void()>& command) {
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
    ~ExclusiveHandle() { release(); }
    ExclusiveHandle(const ExclusiveHandle&) = delete;
    ExclusiveHandle& operator=(const ExclusiveHandle&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (held()) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

TEST(FileSharing, AFileHeldWithoutSharingIsIoError32ForSaveAndLoad) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    save(folder.utf8(L"held.zbd"), 7);
    ExclusiveHandle holder(folder.path(L"held.zbd"));
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(boxTextOf([&] { save(folder.utf8(L"held.zbd"), 8); }), "I/O error 32.");
    EXPECT_EQ(boxTextOf([&] { savegame::readSavedGame(folder.utf8(L"held.zbd")); }),
              "I/O error 32.");
    holder.release();
    // The held file kept its content and nothing was left beside it.
    EXPECT_EQ(savegame::readSavedGame(folder.utf8(L"held.zbd")).moves, 7);
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"held.zbd"});
}

TEST(FileSharing, ASaveLeavesTheFileVisibleAndNoTemporaryFile) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    save(folder.utf8(L"spiel.zbd"), 3);
    save(folder.utf8(L"spiel.zbd"), 4);
    const DWORD attributes = GetFileAttributesW(folder.path(L"spiel.zbd").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(savegame::readSavedGame(folder.utf8(L"spiel.zbd")).moves, 4);
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"spiel.zbd"});
}

TEST(FileSharing, AHiddenFileStaysHiddenWhenSavedOver) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    save(folder.utf8(L"versteckt.zbd"), 3);
    ASSERT_TRUE(SetFileAttributesW(folder.path(L"versteckt.zbd").c_str(), FILE_ATTRIBUTE_HIDDEN));
    save(folder.utf8(L"versteckt.zbd"), 5);
    const DWORD attributes = GetFileAttributesW(folder.path(L"versteckt.zbd").c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(savegame::readSavedGame(folder.utf8(L"versteckt.zbd")).moves, 5);
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"versteckt.zbd"});
}

TEST(FileSharing, AReadOnlyFileIsAccessDeniedAndKeepsItsContent) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    save(folder.utf8(L"fest.zbd"), 3);
    ASSERT_TRUE(SetFileAttributesW(folder.path(L"fest.zbd").c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine keeps the attribute in the Unix permissions, which do not stop root.
    const HANDLE probe = CreateFileW(folder.path(L"fest.zbd").c_str(), GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this user may write a read-only file";
    }
    EXPECT_EQ(boxTextOf([&] { save(folder.utf8(L"fest.zbd"), 9); }), "File access denied.");
    EXPECT_EQ(savegame::readSavedGame(folder.utf8(L"fest.zbd")).moves, 3);
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"fest.zbd"});
}

TEST(FileSharing, AFolderAndADeviceAreAccessDenied) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(CreateDirectoryW(folder.path(L"ordner.zbd").c_str(), nullptr));
    EXPECT_EQ(boxTextOf([&] { savegame::readSavedGame(folder.utf8(L"ordner.zbd")); }),
              "File access denied.");
    EXPECT_EQ(boxTextOf([&] { save(folder.utf8(L"ordner.zbd"), 1); }), "File access denied.");
    EXPECT_EQ(boxTextOf([] { savegame::readSavedGame("NUL"); }), "File access denied.");
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"ordner.zbd"});
}

TEST(FileSharing, MissingFilesAndFoldersKeepWindowsCodes) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    EXPECT_EQ(boxTextOf([&] { savegame::readSavedGame(folder.utf8(L"fehlt.zbd")); }),
              "File not found.");
    EXPECT_EQ(boxTextOf([&] { savegame::readSavedGame(folder.utf8(L"kein\\spiel.zbd")); }),
              "Invalid filename.");
    EXPECT_EQ(boxTextOf([&] { save(folder.utf8(L"kein\\spiel.zbd"), 1); }), "Invalid filename.");
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
