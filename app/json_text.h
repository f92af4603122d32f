// A text as a JSON string, for the programs that report the window as data (the page's first
// frame, the browser tests' desktop reference).
#pragma once

#include <string>

namespace app {

// The text in quotes, with quotes, backslashes and control characters escaped; UTF-8 passes as
// it is.
inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace app
