// Conversions between the program's UTF-8 text and the UTF-16 text of the Windows API.
#pragma once

#include <string>

namespace win32port {

// Invalid UTF-8 bytes become U+FFFD, so a broken text still shows rather than vanishing.
std::wstring toWide(const std::string& utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(const std::wstring& utf16);

}  // namespace win32port
