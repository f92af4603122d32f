// Reads the user's time pattern, as the Qt, Win32 and web ports get it, into the long time format.
// Windows and Qt report patterns of their own; the web page writes the browser's in Windows' form.
#include "platform/ports/common/time_pattern.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ports {

using rtl::LongTimeFormat;

namespace {

// One piece of a time pattern: a field, a morning/afternoon marker, something ignored, or text.
struct PatternToken {
    enum class Kind { Hour, Minute, Second, Marker, Ignored, Literal };
    Kind kind;
    char letter = 0;  // the field's letter: 'h' or 'H' for the hour
    int count = 0;    // how often the letter stands, 2 for "HH"
    enum class MarkerCase { AsGiven, Upper, Lower } markerCase = MarkerCase::AsGiven;
    std::string text;  // the literal text
};

bool isTimeField(const PatternToken& token) {
    return token.kind == PatternToken::Kind::Hour || token.kind == PatternToken::Kind::Minute ||
           token.kind == PatternToken::Kind::Second;
}

std::size_t runLength(const std::string& pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) {
        ++end;
    }
    return end - at;
}

// Splits a Windows or Qt time pattern. Both quote literal text in apostrophes, with two
// apostrophes standing for one. Windows writes the marker "tt"; Qt writes "AP", "ap", "A" or "a"
// and uses a single "t" for the time zone, which the clock label does not show. Qt's "z"
// (milliseconds) is ignored as well, since the text drops the milliseconds.
std::vector<PatternToken> tokenize(const std::string& pattern) {
    using Kind = PatternToken::Kind;
    std::vector<PatternToken> tokens;
    const auto appendLiteral = [&tokens](const std::string& text) {
        if (!tokens.empty() && tokens.back().kind == Kind::Literal) {
            tokens.back().text += text;
        } else {
            tokens.push_back({Kind::Literal, 0, 0, PatternToken::MarkerCase::AsGiven, text});
        }
    };
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char letter = pattern[at];
        if (letter == '\'') {
            if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
                appendLiteral("'");
                at += 2;
                continue;
            }
            const std::size_t close = pattern.find('\'', at + 1);
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            appendLiteral(pattern.substr(at + 1, end - at - 1));
            at = close == std::string::npos ? pattern.size() : close + 1;
            continue;
        }
        if (letter == 'A' || letter == 'a') {
            PatternToken marker{Kind::Marker, letter, 1, PatternToken::MarkerCase::AsGiven, {}};
            const bool pair =
                at + 1 < pattern.size() && (pattern[at + 1] == 'P' || pattern[at + 1] == 'p');
            // Qt: "AP"/"A" upper case, "ap"/"a" lower case, the mixed forms as the locale writes.
            if (!pair || (letter == 'A') == (pattern[at + 1] == 'P')) {
                marker.markerCase = letter == 'A' ? PatternToken::MarkerCase::Upper
                                                  : PatternToken::MarkerCase::Lower;
            }
            tokens.push_back(marker);
            at += pair ? 2 : 1;
            continue;
        }
        const std::size_t count = runLength(pattern, at);
        PatternToken field{
            Kind::Literal, letter, static_cast<int>(count), PatternToken::MarkerCase::AsGiven, {}};
        switch (letter) {
            case 'h':
            case 'H':
                field.kind = Kind::Hour;
                break;
            case 'm':
                field.kind = Kind::Minute;
                break;
            case 's':
                field.kind = Kind::Second;
                break;
            case 't':
                field.kind = count >= 2 ? Kind::Marker : Kind::Ignored;
                break;
            case 'z':
                field.kind = Kind::Ignored;
                break;
            default:
                appendLiteral(std::string(1, letter));
                ++at;
                continue;
        }
        tokens.push_back(field);
        at += count;
    }
    return tokens;
}

// The literal text between two tokens; text in front of an ignored token goes with it.
std::string literalBetween(const std::vector<PatternToken>& tokens, std::size_t from,
                           std::size_t to) {
    std::string text;
    for (std::size_t index = from + 1; index < to; ++index) {
        if (tokens[index].kind == PatternToken::Kind::Literal) {
            text += tokens[index].text;
        } else {
            text.clear();
        }
    }
    return text;
}

std::string asciiWithCase(std::string text, PatternToken::MarkerCase markerCase) {
    // Only ASCII letters change case; the bytes of other UTF-8 characters stay as they are.
    for (char& character : text) {
        if (markerCase == PatternToken::MarkerCase::Upper && character >= 'a' && character <= 'z') {
            character = static_cast<char>(character - 'a' + 'A');
        } else if (markerCase == PatternToken::MarkerCase::Lower && character >= 'A' &&
                   character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

LongTimeFormat parseLongTimeFormat(const std::string& pattern, const std::string& amMarker,
                                   const std::string& pmMarker) {
    using Kind = PatternToken::Kind;
    LongTimeFormat format;
    format.amMarker = amMarker;
    format.pmMarker = pmMarker;
    const std::vector<PatternToken> tokens = tokenize(pattern);

    std::size_t hour = tokens.size();
    std::size_t marker = tokens.size();
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        if (tokens[index].kind == Kind::Hour && hour == tokens.size()) {
            hour = index;
        } else if (tokens[index].kind == Kind::Marker && marker == tokens.size()) {
            marker = index;
        }
    }
    if (hour == tokens.size()) {
        return format;  // no hour field: keep the 24-hour "HH:mm:ss" form
    }
    format.leadingZeroHour = tokens[hour].count >= 2;

    std::size_t afterHour = hour + 1;
    while (afterHour < tokens.size() && !isTimeField(tokens[afterHour])) {
        ++afterHour;
    }
    format.separator = literalBetween(tokens, hour, afterHour);

    // "H" is a 24-hour field on both platforms: a marker beside it has nothing to tell.
    if (marker != tokens.size() && tokens[hour].letter == 'h') {
        format.twelveHour = true;
        format.markerBeforeTime = marker < hour;
        if (format.markerBeforeTime) {
            format.markerSeparator = literalBetween(tokens, marker, hour);
        } else {
            std::size_t lastField = marker;
            while (!isTimeField(tokens[lastField])) {
                --lastField;
            }
            format.markerSeparator = literalBetween(tokens, lastField, marker);
        }
        format.amMarker = asciiWithCase(amMarker, tokens[marker].markerCase);
        format.pmMarker = asciiWithCase(pmMarker, tokens[marker].markerCase);
    }
    return format;
}

}  // namespace ports
