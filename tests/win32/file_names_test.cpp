// Saves and loads games under names with non-ASCII characters, as the file dialogs hand them over.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"
#include "tests/win32/win32_test_support.h"

using testing_support::sampleGrid;

TEST(FileNames, SavedGamesKeepNonAsciiNames) {
    // A folder of its own, itself with a non-ASCII name.
    testing_support::ScratchFolder scratch(L"zellbild-namen-\u00E4-");
    ASSERT_TRUE(scratch.made()) << "no scratch folder";
    const std::wstring& folder = scratch.folder();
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
    const std::vector<std::wstring> present = scratch.names();
    EXPECT_EQ(present.size(), names.size()) << "exactly the saved files in the folder";
    try {
        savegame::readSavedGame(win32port::toUtf8(folder + L"\\fehlt \u00FC.zbd"));
        ADD_FAILURE() << "a missing file with a non-ASCII name is reported";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 2) << "a missing file is File not found";
    }
}
