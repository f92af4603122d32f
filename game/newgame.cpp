// The new-puzzle procedure: reset the game, then draw a bank picture or a random one.
#include "game/newgame.h"

#include <cstdint>

#include "platform/rtl/random.h"

namespace game {
namespace {

constexpr double kBankPictureChance = 0.4;
constexpr double kEmptyCellChance = 0.45;

// Line i of the picture is column i; a character other than "_" fills its cell. A bank of fewer
// than 10 lines has no whole picture: its missing lines and characters leave cells empty rather
// than reading past the end.
void fillFromBank(Grid& solution, const std::vector<std::string>& bankLines,
                  std::size_t firstLine) {
    for (int column = 1; column <= kGridSize; ++column) {
        const std::size_t lineIndex = firstLine + static_cast<std::size_t>(column - 1);
        if (lineIndex >= bankLines.size()) {
            break;
        }
        const std::string& line = bankLines[lineIndex];
        for (int row = 1; row <= kGridSize && static_cast<std::size_t>(row) <= line.size(); ++row) {
            solution(column, row) =
                line[static_cast<std::size_t>(row - 1)] == '_' ? kEmpty : kFilled;
        }
    }
}

}  // namespace

bool startNewPuzzle(GameState& state, const std::vector<std::string>& bankLines,
                    rtl::TDateTime now) {
    if (bankLines.empty()) {
        return false;
    }
    state.moves = 0;
    state.startTime = now;
    state.playerGrid = Grid{};
    state.solutionGrid = state.playerGrid;

    if (rtl::Random() < kBankPictureChance) {
        // A bank larger than 2^31 - 1 pictures cannot arise; the count is capped rather than
        // wrapped so that the draw stays within the bank.
        const std::size_t pictures = bankLines.size() / kGridSize;
        const auto pictureCount = static_cast<std::int32_t>(
            pictures > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : pictures);
        const std::int32_t picture = rtl::Random(pictureCount);
        fillFromBank(state.solutionGrid, bankLines, static_cast<std::size_t>(picture) * kGridSize);
    } else {
        for (int column = 1; column <= kGridSize; ++column) {
            for (int row = 1; row <= kGridSize; ++row) {
                state.solutionGrid(column, row) =
                    rtl::Random() < kEmptyCellChance ? kEmpty : kFilled;
            }
        }
    }
    return true;
}

}  // namespace game
