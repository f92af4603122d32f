// The saved-game file of 22 lines: writing it from a game and reading it into a separate value.
#include "savegame/savegame.h"

#include <cmath>
#include <cstddef>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"

namespace savegame {

namespace {

void writeGridLines(rtl::TextWriter& writer, const game::Grid& grid) {
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            writer.writeInteger(grid(column, row));
        }
        writer.writeLineEnd();
    }
}

// One line per column; each of its first 10 characters, taken alone, must convert to a cell code.
void readGridLines(rtl::TextReader& reader, game::Grid& grid) {
    for (int column = 1; column <= game::kGridSize; ++column) {
        const std::string line = reader.readLine(game::kGridSize);
        reader.skipLine();
        for (int row = 1; row <= game::kGridSize; ++row) {
            if (static_cast<std::size_t>(row) > line.size()) {
                throw rtl::EConvertError("'" + line + "' is not a valid grid line of 10 digits");
            }
            // The integer conversion accepts "0" to "9" alone and names anything else in its
            // text, where a byte of the file shows as the character it stands for.
            const std::string cell = rtl::utf8FromWindows1252(line.substr(row - 1, 1));
            grid(column, row) = static_cast<game::CellCode>(rtl::StrToInt(cell));
        }
    }
}

}  // namespace

std::string formatSavedGame(std::int32_t moves, rtl::TDateTime elapsed,
                            const game::Grid& solutionGrid, const game::Grid& playerGrid) {
    rtl::TextWriter writer;
    writer.writeInteger(moves);
    writer.writeLineEnd();
    writer.writeReal(elapsed);
    writer.writeLineEnd();
    writeGridLines(writer, solutionGrid);
    writeGridLines(writer, playerGrid);
    return writer.text();
}

void writeSavedGame(const std::string& path, std::int32_t moves, rtl::TDateTime elapsed,
                    const game::Grid& solutionGrid, const game::Grid& playerGrid) {
    if (!std::isfinite(elapsed)) {
        throw rtl::EInOutError(rtl::kInvalidNumericInput);
    }
    rtl::replaceFile(path, formatSavedGame(moves, elapsed, solutionGrid, playerGrid));
}

SavedGame readSavedGame(std::istream& in) {
    rtl::TextReader reader(in, kReadLimit);
    SavedGame saved;
    saved.moves = reader.readInteger();
    reader.skipLine();
    saved.elapsed = reader.readReal();
    reader.skipLine();
    readGridLines(reader, saved.solutionGrid);
    readGridLines(reader, saved.playerGrid);
    return saved;
}

SavedGame readSavedGame(const std::string& path) {
    rtl::InputFile file(path);
    return readSavedGame(file.stream());
}

}  // namespace savegame
