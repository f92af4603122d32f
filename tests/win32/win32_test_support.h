// What the Windows test programs share: a scratch folder of their own, a sample grid for saved
// games, and the child id of an MSAA call.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <vector>

#include "game/state.h"

namespace testing_support {

// A grid of every cell code, different for each seed.
inline game::Grid sampleGrid(int seed) {
    game::Grid grid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            grid(column, row) = static_cast<game::CellCode>((column * 7 + row * 3 + seed) % 3);
        }
    }
    return grid;
}

// The child id argument of an MSAA call: a cell's number, or CHILDID_SELF for the object itself.
inline VARIANT childId(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// A fresh folder under the user's temporary folder, its name starting with `prefix`; removed with
// everything in it (read-only and hidden files, folders) at the end.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::wstring& prefix) {
        wchar_t temporary[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temporary);
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            const std::wstring folder = std::wstring(temporary) + prefix +
                                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                                        std::to_wstring(attempt);
            if (CreateDirectoryW(folder.c_str(), nullptr)) {
                folder_ = folder;
                return;
            }
        }
    }
    ~ScratchFolder() {
        if (made()) {
            removeFolder(folder_);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !folder_.empty(); }
    const std::wstring& folder() const { return folder_; }
    std::wstring path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    // The names in the folder as Windows stores them, hidden ones included.
    std::vector<std::wstring> names() const { return namesIn(folder_); }

  private:
    static std::vector<std::wstring> namesIn(const std::wstring& folder) {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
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

    static void removeFolder(const std::wstring& folder) {
        for (const std::wstring& name : namesIn(folder)) {
            const std::wstring path = folder + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
                removeFolder(path);
            } else {
                DeleteFileW(path.c_str());
            }
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring folder_;
};

}  // namespace testing_support
