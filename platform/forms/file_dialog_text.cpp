// The text rules of the file dialogs: reading a filter, adding the default extension.
#include <string>
#include <vector>

#include "platform/forms/dialogs.h"

namespace forms {

namespace {

// Blanks inside the text stay. Text of nothing but blanks comes back empty, which parseFileFilter
// takes as no mask.
std::string withoutBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // At least one non-blank exists here, so the second search cannot fail: " *.zbd " gives first
    // 1, last 5 and length 5.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty parts are kept, so "a||b" gives "a", "" and "b"; dropping them would shift the description
// and mask pairs in parseFileFilter.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<TFileFilterEntry> parseFileFilter(const std::string& filter) {
    std::vector<TFileFilterEntry> entries;
    if (filter.empty()) {
        return entries;
    }
    const std::vector<std::string> parts = split(filter, '|');
    // Testing at + 1 leaves out a last description that has no masks part: three parts give one
    // entry.
    for (size_t at = 0; at + 1 < parts.size(); at += 2) {
        TFileFilterEntry entry{parts[at], {}};
        for (const std::string& mask : split(parts[at + 1], ';')) {
            if (std::string trimmed = withoutBlanks(mask); !trimmed.empty()) {
                entry.Masks.push_back(std::move(trimmed));
            }
        }
        if (!entry.Masks.empty()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::string applyDefaultExtension(const std::string& name, const std::string& ext) {
    if (name.empty() || ext.empty()) {
        return name;
    }
    const size_t segmentStart = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot in a folder name does not count: in "a.b/c" the dot at 1 lies before the slash at 3,
    // so the extension is added. A name ending in a dot stays as it is.
    const bool hasExtension =
        dot != std::string::npos && (segmentStart == std::string::npos || dot > segmentStart);
    return hasExtension ? name : name + "." + ext;
}

}  // namespace forms
