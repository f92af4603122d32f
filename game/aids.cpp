// Help's correction of one wrong cell and the wrong-cell test that help and the reveal share.
#include "game/aids.h"

#include "platform/rtl/random.h"

namespace game {
namespace {

// The first try and 500 more.
constexpr int kHelpTries = 501;

}  // namespace

bool isWrongCell(CellCode solution, CellCode player) {
    return (solution == kFilled && player != kFilled) || (solution == kEmpty && player == kFilled);
}

bool isFilledInError(CellCode solution, CellCode player) {
    return player == kFilled && isWrongCell(solution, player);
}

int countWrongCells(const Grid& solution, const Grid& player) {
    int wrong = 0;
    for (int column = 1; column <= kGridSize; ++column) {
        for (int row = 1; row <= kGridSize; ++row) {
            wrong += isWrongCell(solution(column, row), player(column, row)) ? 1 : 0;
        }
    }
    return wrong;
}

void applyHelp(GameState& state) {
    // With a single wrong cell left help gives nothing away: the player must find the last one.
    if (countWrongCells(state.solutionGrid, state.playerGrid) >= 2) {
        for (int attempt = 0; attempt < kHelpTries; ++attempt) {
            const int column = rtl::Random(kGridSize) + 1;
            const int row = rtl::Random(kGridSize) + 1;
            const CellCode solution = state.solutionGrid(column, row);
            CellCode& player = state.playerGrid(column, row);
            if (isWrongCell(solution, player)) {
                player = solution;
                break;
            }
        }
    }
    state.startTime -= kHelpPenalty;
}

}  // namespace game
