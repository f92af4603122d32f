// The text files' file calls on Windows: the Win32 file API, whose error codes are the run-time
// codes.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/rtl/native_file.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile_errors.h"

namespace rtl::native {

namespace {

// Windows' error codes are the run-time library's I/O codes: 2 file not found, 3 path not found,
// 5 access denied, 32 a file that another program holds, 112 a full disk, and so on.
[[noreturn]] void raiseLastError(int fallback) {
    const DWORD code = GetLastError();
    throw EInOutError(code == ERROR_SUCCESS ? fallback : static_cast<int>(code));
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t handleValue(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// A folder cannot be opened this way (ERROR_ACCESS_DENIED); a pipe, a console or a device such
// as NUL can, and are refused here before anything reads or writes them.
File openRegularFile(const std::filesystem::path& path, DWORD access, int fallback) {
    const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        raiseLastError(fallback);
    }
    File file(handleValue(handle));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        throw EInOutError(kAccessDenied);
    }
    return file;
}

}  // namespace

File::~File() {
    if (handle_ != kNoHandle) {
        CloseHandle(handleOf(handle_));
    }
}

std::size_t File::read(char* buffer, std::size_t size) {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(handleOf(handle_), buffer, wanted, &count, nullptr)) {
        raiseLastError(kDiskReadError);
    }
    return count;
}

void File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handleOf(handle_), bytes.data(), wanted, &count, nullptr)) {
            raiseLastError(kDiskWriteError);
        }
        if (count == 0) {
            throw EInOutError(kDiskWriteError);
        }
        bytes.remove_prefix(count);
    }
}

void File::truncate() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handleOf(handle_), start, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(handle_))) {
        raiseLastError(kDiskWriteError);
    }
}

void File::flush() {
    if (!FlushFileBuffers(handleOf(handle_))) {
        raiseLastError(kDiskWriteError);
    }
}

void File::close() {
    if (!CloseHandle(handleOf(std::exchange(handle_, kNoHandle)))) {
        raiseLastError(kDiskWriteError);
    }
}

File openForReading(const std::filesystem::path& path) {
    return openRegularFile(path, GENERIC_READ, kDiskReadError);
}

File openExistingForWriting(const std::filesystem::path& path) {
    return openRegularFile(path, GENERIC_WRITE, kDiskWriteError);
}

std::optional<File> createNewFile(const std::filesystem::path& path, bool hidden) {
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            return std::nullopt;
        }
        SetLastError(code);
        raiseLastError(kDiskWriteError);
    }
    return File(handleValue(handle));
}

void moveOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    // A moved file keeps its own attributes: the hidden one of the new file must give way to those
    // of the file it replaces (a new file gets the usual ones).
    constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD targetAttributes = GetFileAttributesW(target.c_str());
    DWORD attributes = targetAttributes == INVALID_FILE_ATTRIBUTES
                           ? FILE_ATTRIBUTE_NORMAL
                           : (targetAttributes & kKeptAttributes);
    if (attributes == 0) {
        attributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (!SetFileAttributesW(source.c_str(), attributes)) {
        raiseLastError(kDiskWriteError);
    }
    // Write-through: the call returns only when the move is on the disk.
    if (!MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        raiseLastError(kDiskWriteError);
    }
}

void flushFolder(const std::filesystem::path&) {
    // The write-through move above already put the folder's entry on the disk; Windows has no
    // flush of a folder of its own.
}

}  // namespace rtl::native
