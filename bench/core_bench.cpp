// Speed of the clue strings and of the whole solved test that every repaint of the board runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "game/bank.h"
#include "game/clues.h"

namespace {

game::Grid pictureFromBank(std::size_t picture) {
    game::Grid grid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        const auto line =
            game::kPuzzleBank[(picture - 1) * 10 + static_cast<std::size_t>(column - 1)];
        for (int row = 1; row <= game::kGridSize; ++row) {
            grid(column, row) =
                line[static_cast<std::size_t>(row - 1)] == '_' ? game::kEmpty : game::kFilled;
        }
    }
    return grid;
}

// A mix of lines: several runs, a full line, an empty one, marks between runs.
const std::array<game::LineCells, 4> kLines = {{
    {1, 1, 1, 1, 0, 1, 1, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 2, 1, 0, 1, 2, 1, 0},
}};

void BM_LineClue(benchmark::State& state) {
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::lineClue(kLines[index]));
        index = (index + 1) % kLines.size();
    }
}
BENCHMARK(BM_LineClue);

// What the renderer's last step does: the solution's clue set, the player's, and the 20
// comparisons. The player's grid solves the picture, so every pair is compared.
void BM_SolvedTest(benchmark::State& state) {
    const game::Grid solution = pictureFromBank(58);
    game::Grid player = solution;
    for (auto& column : player.cells) {
        for (auto& cell : column) {
            cell = cell == game::kFilled ? game::kFilled : game::kMarked;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(solution);
        benchmark::DoNotOptimize(player);
        const game::ClueSet solutionClues = game::buildPlayerClues(solution);
        const game::ClueSet playerClues = game::buildPlayerClues(player);
        benchmark::DoNotOptimize(game::cluesAgree(solutionClues, playerClues));
    }
}
BENCHMARK(BM_SolvedTest);

}  // namespace
