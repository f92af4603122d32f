// Feeds arbitrary bytes to the saved-game reader: it must load them or raise a run-time error, and
// what it loads must write and read back as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"

namespace {

// Stops the run the way a sanitizer finding does, so that libFuzzer keeps the input.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    savegame::SavedGame read;
    try {
        read = savegame::readSavedGame(in);
    } catch (const rtl::Exception&) {
        return 0;
    }
    require(std::isfinite(read.elapsed));
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            require(read.solutionGrid(column, row) <= 9 && read.playerGrid(column, row) <= 9);
        }
    }
    const std::string written =
        savegame::formatSavedGame(read.moves, read.elapsed, read.solutionGrid, read.playerGrid);
    std::istringstream again(written);
    const savegame::SavedGame reread = savegame::readSavedGame(again);
    require(reread.moves == read.moves && reread.solutionGrid == read.solutionGrid &&
            reread.playerGrid == read.playerGrid);
    require(savegame::formatSavedGame(reread.moves, reread.elapsed, reread.solutionGrid,
                                      reread.playerGrid) == written);
    return 0;
}
