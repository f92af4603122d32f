// Conversions between the program's UTF-8 text and the UTF-16 text of the Windows API.
#include "platform/ports/win32/win32_utf16.h"

#include <windows.h>

#include <climits>

namespace win32port {

// Both conversions call the API twice: without a buffer it only returns the size needed, then it
// fills a string of that size. Passing the length explicitly keeps embedded nulls and counts no
// terminator.
std::wstring toWide(const std::string& utf8) {
    // The API takes an int length and fails on zero.
    if (utf8.empty() || utf8.size() > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    // Flags of 0 let invalid bytes be replaced; MB_ERR_INVALID_CHARS would make the call fail.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string toUtf8(const std::wstring& utf16) {
    if (utf16.empty() || utf16.size() > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    // Counts bytes, not characters: one euro sign, a single UTF-16 unit, needs 3. CP_UTF8 requires
    // both last arguments to be null.
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string utf8(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace win32port
