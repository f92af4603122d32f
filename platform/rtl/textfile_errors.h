// I/O error codes of the text files, shared by their reading and writing halves.
#pragma once

#include <filesystem>
#include <system_error>

namespace rtl {

// Codes without a text of their own: a read or write that failed without a system error, a full
// disk and a file that another program holds open. They are the same numbers on every platform.
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kDiskFull = 112;
constexpr int kSharingViolation = 32;

// The error the last failed C library call left in errno.
std::error_code lastSystemError();

// Whether the folder that `path` names its file in does not exist (or is no folder).
bool isParentFolderMissing(const std::filesystem::path& path);

// The code of a failed open of `path`: as ioErrorCode, except that a missing folder of the path
// is 3 "Invalid filename" where the system says "not found" for the file and its folder alike.
int openErrorCode(const std::filesystem::path& path, std::error_code error, int fallback);

}  // namespace rtl
