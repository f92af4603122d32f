// Saves and loads games under names with non-ASCII characters, as the file dialogs hand them over.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"

namespace {

// The names of the files in a folder, as Windows stores them.
std::vector<std::wstring> filesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

game::Grid sampleGrid(int seed) {
    game::Grid grid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            grid(column, row) = static_cast<game::CellCode>((column * 7 + row * 3 + seed) % 3);
        }
    }
    return grid;
}

// A fresh folder of its own under the user's temporary folder, itself with a non-ASCII name.
std::wstring makeScratchFolder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = std::wstring(temporary) + L"zellbild-namen-\u00E4-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            return folder;
        }
    }
    return {};
}

void removeFolder(const std::wstring& folder) {
    for (const std::wstring& name : filesIn(folder)) {
        const std::wstring path = folder + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            removeFolder(path);
        } else {
            DeleteFileW(path.c_str());
        }
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

TEST(FileNames, SavedGamesKeepNonAsciiNames) {
    const std::wstring folder = makeScratchFolder();
    ASSERT_FALSE(folder.empty()) << "no scratch folder";
    // Latin letters with diacritics, a sign outside Latin-1, a character outside the basic plane
    // (a surrogate pair in UTF-16), and one the ANSI code page cannot hold.
    const std::vector<std::wstring> names = {
        L"Zwischenstand \u00E4\u00F6\u00FC\u00DF.zbd",
        L"Spiel \u20AC 1.zbd",
        L"\U0001F600.zbd",
        L"\u0418\u0433\u0440\u0430.zbd",
    };
    int seed = 0;
    for (const std::wstring& name : names) {
        ++seed;
        const std::wstring widePath = folder + L"\\" + name;
        const std::string utf8Path = win32port::toUtf8(widePath);
        const std::string label = win32port::toUtf8(name);
        try {
            savegame::writeSavedGame(utf8Path, 30 + seed, 0.0123, sampleGrid(seed),
                                     sampleGrid(seed + 1));
            EXPECT_NE(GetFileAttributesW(widePath.c_str()), INVALID_FILE_ATTRIBUTES)
                << "saved under its own name: " << label;
            // Saving again replaces the same file rather than making a second one.
            savegame::writeSavedGame(utf8Path, 40 + seed, 0.0123, sampleGrid(seed),
                                     sampleGrid(seed + 2));
            const savegame::SavedGame loaded = savegame::readSavedGame(utf8Path);
            EXPECT_EQ(loaded.moves, 40 + seed) << "moves read back: " << label;
            EXPECT_TRUE(loaded.solutionGrid == sampleGrid(seed)) << "solution read back: " << label;
            EXPECT_TRUE(loaded.playerGrid == sampleGrid(seed + 2))
                << "player grid read back: " << label;
        } catch (const rtl::Exception& error) {
            ADD_FAILURE() << label << ": " << error.Message;
        }
    }
    // Nothing else, such as a file under a garbled name or a left-over temporary file.
    const std::vector<std::wstring> present = filesIn(folder);
    EXPECT_EQ(present.size(), names.size()) << "exactly the saved files in the folder";
    try {
        savegame::readSavedGame(win32port::toUtf8(folder + L"\\fehlt \u00FC.zbd"));
        ADD_FAILURE() << "a missing file with a non-ASCII name is reported";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 2) << "a missing file is File not found";
    }
    removeFolder(folder);
}
