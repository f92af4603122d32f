// The table of saved-game file contents and what loading each of them gives.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "tests/savegame/example_game.h"

namespace savegame_test {

// The table of saved-game contents is built here by taking the example game and spoiling or
// varying one thing at a time. fileCases makes the longer variants first and then lists them
// through loads and fails; a case whose error is empty is one that must load. Whatever a case
// leaves unset keeps the example's value, so a row names just what differs. The grids work the
// same way through the two expected functions, which fall back to the example when the optional is
// empty.
struct FileCase {
    std::string name;
    std::string content;
    std::string error;  // the text of the error the load ends with; empty when the file loads
    std::int32_t moves = kExampleMoves;
    double elapsed = kExampleElapsed;
    std::optional<game::Grid> solutionGrid;  // the example's when not given
    std::optional<game::Grid> playerGrid;

    game::Grid expectedSolution() const { return solutionGrid.value_or(exampleSolution()); }
    game::Grid expectedPlayerGrid() const { return playerGrid.value_or(examplePlayerGrid()); }
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of a failing
// case; without it the output would be a dump of the bytes of the struct.
inline void PrintTo(const FileCase& fileCase, std::ostream* out) {
    *out << fileCase.name;
}

// Leaves error empty, which is what marks the case as one that loads. A case with other grids sets
// them on the returned object, as the digits case does.
inline FileCase loads(std::string name, std::string content, std::int32_t moves = kExampleMoves,
                      double elapsed = kExampleElapsed) {
    FileCase fileCase;
    fileCase.name = std::move(name);
    fileCase.content = std::move(content);
    fileCase.moves = moves;
    fileCase.elapsed = elapsed;
    return fileCase;
}

// The error must not be empty, since an empty one would mean that the file loads. Moves and
// elapsed time stay at the example's values.
inline FileCase fails(std::string name, std::string content, std::string error) {
    FileCase fileCase;
    fileCase.name = std::move(name);
    fileCase.content = std::move(content);
    fileCase.error = std::move(error);
    return fileCase;
}

// The example's lines with line `number` (from 1) replaced by `text`.
inline std::vector<std::string> exampleWithLine(int number, const std::string& text) {
    // The number must lie between 1 and the count of lines, as nothing checks the index. The text
    // comes without a line end, which joinLines adds later, but it may hold an LF of its own, as
    // one of the cases does.
    std::vector<std::string> lines = exampleLines();
    lines[number - 1] = text;
    return lines;
}

inline std::vector<FileCase> fileCases() {
    const std::string invalidNumber = "Invalid numeric input";
    const std::string example = exampleFile();

    std::vector<std::string> withEmptyLines = exampleLines();
    // The insertion behind the first number has to come before the one at the front. Made the
    // other way round, begin() + 1 would point between the two leading empty lines and nothing
    // would separate the moves from the elapsed time.
    withEmptyLines.insert(withEmptyLines.begin() + 1, {"", "  ", ""});
    withEmptyLines.insert(withEmptyLines.begin(), {"", ""});

    std::vector<std::string> withLongLines = exampleLines();
    for (int line = 3; line <= 22; ++line) {
        withLongLines[line - 1] += line % 2 ? "xyz 12 ab" : "0123456789";
    }
    withLongLines.push_back("garbage after the last line");
    withLongLines.push_back("-1");

    // The same ten strings serve as lines of the file and, through gridFromColumns, as the
    // expected grid, so the two cannot drift apart.
    const std::vector<std::string> digitsColumns = {
        "3456789012", "9876543210", "0000000000", "0000000000", "0000000000",
        "0000000000", "0000000000", "0000000000", "0000000000", "0000000009"};
    std::vector<std::string> withDigits = exampleLines();
    std::copy(digitsColumns.begin(), digitsColumns.end(), withDigits.begin() + 12);

    std::vector<std::string> withoutLastLine = exampleLines();
    withoutLastLine.pop_back();

    std::string endMarkInGrid = example;
    endMarkInGrid[exampleLines()[0].size() + 2 + 25 + 12 * 5 + 4] = 26;  // line 8, 5th character

    // Starts with a blank because the quoted line goes in front, giving for instance "'01110' is
    // not a valid grid line of 10 digits".
    const std::string shortLine = " is not a valid grid line of 10 digits";
    FileCase digits = loads("grid digits 3 to 9", joinLines(withDigits));
    digits.playerGrid = gridFromColumns(digitsColumns);

    // Hexadecimal 25 is 37, so those rows expect the example's own moves. A wrong character is
    // reported before a wrong length: "00x" complains of 'x', not of three characters. CR ends a
    // line, LF alone does not, and lines missing at the end read as empty. The literal with the
    // byte E4 is split in two because a hexadecimal escape would otherwise take in the digits
    // behind it.
    std::vector<FileCase> cases = {
        loads("the example", example),
        loads("moves, a blank and a word", joinLines(exampleWithLine(1, "37 word"))),
        fails("moves directly followed by letters", joinLines(exampleWithLine(1, "37abc")),
              invalidNumber),
        loads("hexadecimal moves", joinLines(exampleWithLine(1, "$25"))),
        loads("hexadecimal moves with 0x", joinLines(exampleWithLine(1, "0x25"))),
        loads("moves with a plus sign", joinLines(exampleWithLine(1, "+37"))),
        loads("smallest moves", joinLines(exampleWithLine(1, "-2147483648")), -2147483647 - 1),
        loads("largest moves", joinLines(exampleWithLine(1, "2147483647")), 2147483647),
        fails("moves beyond 32 bits", joinLines(exampleWithLine(1, "2147483648")), invalidNumber),
        fails("moves as a real number", joinLines(exampleWithLine(1, "37.0")), invalidNumber),
        loads("empty lines before both numbers", joinLines(withEmptyLines)),
        loads("elapsed time 0.5", joinLines(exampleWithLine(2, "0.5")), kExampleMoves, 0.5),
        loads("elapsed time 5E-1", joinLines(exampleWithLine(2, "5E-1")), kExampleMoves, 0.5),
        loads("negative elapsed time", joinLines(exampleWithLine(2, "-1.23000000000000E-0002")),
              kExampleMoves, -0.0123),
        fails("elapsed time beyond the range of a double", joinLines(exampleWithLine(2, "1E999")),
              invalidNumber),
        fails("negative elapsed time beyond the range", joinLines(exampleWithLine(2, "-1E400")),
              invalidNumber),
        loads("elapsed time below the smallest double", joinLines(exampleWithLine(2, "1E-999")),
              kExampleMoves, 0.0),
        fails("elapsed time with two points", joinLines(exampleWithLine(2, "1.2.3")),
              invalidNumber),
        fails("elapsed time as a word", joinLines(exampleWithLine(2, "Inf")), invalidNumber),
        fails("an empty file", "", "''" + shortLine),
        fails("lines ended by LF alone", joinLines(exampleLines(), "\n"), "''" + shortLine),
        loads("lines ended by CR alone", joinLines(exampleLines(), "\r")),
        loads("characters after the 10th and lines after the 22nd", joinLines(withLongLines)),
        digits,
        fails("a letter in a grid line", joinLines(exampleWithLine(5, "01a1111100")),
              "'a' is not a valid integer value"),
        fails("a blank in a grid line", joinLines(exampleWithLine(15, "0101 11100")),
              "' ' is not a valid integer value"),
        fails("a sign in a grid line", joinLines(exampleWithLine(22, "000000000-")),
              "'-' is not a valid integer value"),
        fails("an LF inside a grid line", joinLines(exampleWithLine(3, "00100\n00000")),
              "'\n' is not a valid integer value"),
        // A byte of the file shows as its Windows-1252 character; the five bytes that code page
        // leaves free show as the control characters of the same number.
        fails("the byte E4 in a grid line",
              joinLines(exampleWithLine(7,
                                        "0000\xe4"
                                        "10100")),
              "'\xc3\xa4' is not a valid integer value"),
        fails("the byte 80 in a grid line", joinLines(exampleWithLine(13, "\x80")),
              "'\xe2\x82\xac' is not a valid integer value"),
        fails("the byte 81 in a grid line", joinLines(exampleWithLine(4, "01\x81")),
              "'\xc2\x81' is not a valid integer value"),
        fails("the byte 9D in a grid line", joinLines(exampleWithLine(21, "000000000\x9d")),
              "'\xc2\x9d' is not a valid integer value"),
        fails("the byte 9F in a grid line", joinLines(exampleWithLine(9, "\x9f")),
              "'\xc5\xb8' is not a valid integer value"),
        fails("the byte A0 in a grid line", joinLines(exampleWithLine(10, "\xa0")),
              "'\xc2\xa0' is not a valid integer value"),
        fails("the byte FF in a grid line", joinLines(exampleWithLine(22, "\xff")),
              "'\xc3\xbf' is not a valid integer value"),
        fails("a letter before a short line ends", joinLines(exampleWithLine(12, "00x")),
              "'x' is not a valid integer value"),
        fails("a short grid line", joinLines(exampleWithLine(8, "01110")), "'01110'" + shortLine),
        fails("an empty grid line", joinLines(exampleWithLine(20, "")), "''" + shortLine),
        fails("the last line missing", joinLines(withoutLastLine), "''" + shortLine),
        fails("character 26 inside a grid line", endMarkInGrid, "'0000'" + shortLine),
        loads("the last line without its line end", example.substr(0, example.size() - 2)),
    };
    return cases;
}

}  // namespace savegame_test
