// The main window on the headless port: one whole render of the board, and a press on the board
// through the event queue to the repainted board and move label.
#include <benchmark/benchmark.h>

#include "bench/board_in_play.h"
#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"
#include "tests/support/window_session.h"
#include "ui/uzellbild.h"

namespace {

// A shown window with the benchmarks' game in play.
struct ShownWindow : testing_support::WindowSessionOn<headlessport::HeadlessPort> {
    explicit ShownWindow(bool rasterise) {
        port.rasterise = rasterise;
        show();
        bench::putBoardInPlay(*form);
        // A stopped clock: presses never end in the solved message's box.
        form->Timer1->SetEnabled(false);
    }
};

void BM_RenderBoard(benchmark::State& state) {
    ShownWindow window(state.range(0) != 0);
    for (auto _ : state) {
        window.form->p7ze(window.form->Pb1);
    }
    benchmark::DoNotOptimize(window.port.screen(*window.form->Pb1).totalCalls());
}
BENCHMARK(BM_RenderBoard)->ArgName("rasterise")->Arg(0)->Arg(1);

void BM_PressToRepaint(benchmark::State& state) {
    ShownWindow window(state.range(0) != 0);
    auto& board = *window.form->Pb1;
    for (auto _ : state) {
        // Cell (5, 5) at the design size; successive presses clear and fill it in turn.
        window.port.postPress(board, forms::TMouseButton::mbLeft, 441, 394);
        window.port.processMessages();
    }
    benchmark::DoNotOptimize(window.form->moves);
}
BENCHMARK(BM_PressToRepaint)->ArgName("rasterise")->Arg(0)->Arg(1);

}  // namespace
