// Feeds arbitrary bytes to the saved-game reader: it must load them or raise a run-time error whose
// text is valid UTF-8, and what it loads must write and read back as itself.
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

// Whether `text` is well-formed UTF-8, as every port takes the text of an error box.
bool isUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    savegame::SavedGame read;
    try {
        read = savegame::readSavedGame(in);
    } catch (const rtl::Exception& error) {
        require(isUtf8(error.Message));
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
