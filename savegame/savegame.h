// The saved-game file of 22 lines: writing it from a game and reading it into a separate value.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "game/state.h"
#include "platform/rtl/datetime.h"

namespace savegame {

// What a saved-game file holds: the move count, the elapsed days and both grids. A reader returns
// one only when all 22 lines were read and converted, so a damaged file yields none of it.
struct SavedGame {
    std::int32_t moves = 0;
    rtl::TDateTime elapsed = 0;
    game::Grid solutionGrid;
    game::Grid playerGrid;
};

// The 22 lines: moves, elapsed days in the 23-character real form, then one line per column of the
// solution and one per column of the player's grid, each line ended by CR LF.
std::string formatSavedGame(std::int32_t moves, rtl::TDateTime elapsed,
                            const game::Grid& solutionGrid, const game::Grid& playerGrid);

// Writes the 22 lines to `path` by rtl::replaceFile: the old file is replaced only when the new
// content is on the disk, and a failure leaves it byte for byte with no temporary file beside it;
// what is not a regular file is refused with 5. Throws rtl::EInOutError with the code. A
// non-finite elapsed time would give a file that cannot be read back, so it is refused with code
// 106 before anything is written.
void writeSavedGame(const std::string& path, std::int32_t moves, rtl::TDateTime elapsed,
                    const game::Grid& solutionGrid, const game::Grid& playerGrid);

// How far into a file the reader goes. A saved game is a few hundred bytes: a file that has not
// come to the 10th character of line 22 within this many bytes holds lines that no saved game has,
// however long the reading rules let a line be, and is read as if it ended there, which leaves a
// grid line short. So a file of any size is answered at once, also one of gigabytes of NUL bytes
// (a sparse file), which line 1's number would otherwise skip to the file's end. A file that
// loads, loads as a reading of the whole file would load it; nothing after line 22 is needed.
inline constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 20;

// Reads and checks the whole file; throws rtl::EInOutError (2, 3, 5 also for anything that is not
// a regular file, 32, 106, ...) or rtl::EConvertError ("'a' is not a valid integer value", or a
// text naming the grid line that is shorter than 10 characters; the file's bytes show as their
// Windows-1252 characters); returns the values only when all of it was read.
SavedGame readSavedGame(const std::string& path);

// The same from any stream: the reading rules and the read limit are the file's, and nothing is
// kept of a line beyond what is used.
SavedGame readSavedGame(std::istream& in);

}  // namespace savegame
