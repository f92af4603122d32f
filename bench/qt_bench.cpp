// Speed of one whole board render (p7ze) on the Qt port at the design size of 783 x 709.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/board_in_play.h"
#include "platform/forms/forms.h"
#include "platform/ports/qt/qt_port.h"
#include "tests/support/window_session.h"
#include "ui/uzellbild.h"

namespace {

// Without a display the board is drawn all the same; only the screen copy goes nowhere. Set
// before the port makes Qt's application object.
struct OffscreenWithoutDisplay {
    OffscreenWithoutDisplay() {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
};

// Qt keeps references to the arguments for the life of its application object.
struct ProgramArguments {
    int argc = 1;
    char name[9] = "qt_bench";
    char* argv[2] = {name, nullptr};
};

// The window of the program, shown once for all benchmarks of this file.
struct ShownWindow : OffscreenWithoutDisplay,
                     ProgramArguments,
                     testing_support::WindowSessionOn<qtport::QtPort> {
    ShownWindow() : WindowSessionOn(argc, argv) {
        show();
        // The clock is off, so no render ends in the solved message.
        form->Timer1->SetEnabled(false);
        bench::putBoardInPlay(*form);
    }
};

ShownWindow& shownWindow() {
    static ShownWindow window;
    return window;
}

// One call of the renderer: the bitmap made and filled, frames, grid, 20 clues, 100 cells, the
// copy onto the paint box, the move label and the solved test.
void BM_RenderBoard(benchmark::State& state) {
    ShownWindow& window = shownWindow();
    for (auto _ : state) {
        window.form->p7ze(nullptr);
    }
}
BENCHMARK(BM_RenderBoard)->Unit(benchmark::kMicrosecond);

// The render and the native repaint that puts it on the screen.
void BM_RenderBoardAndShow(benchmark::State& state) {
    ShownWindow& window = shownWindow();
    for (auto _ : state) {
        window.form->p7ze(nullptr);
        window.port.processMessages();
    }
}
BENCHMARK(BM_RenderBoardAndShow)->Unit(benchmark::kMicrosecond);

// For comparison on the same machine and load: a bare QPainter frame of the same size, the
// frames and grid lines only, without antialiasing, copied once.
void BM_BareQPainterFrame(benchmark::State& state) {
    QImage screen(783, 709, QImage::Format_RGB32);
    for (auto _ : state) {
        QImage frame(783, 709, QImage::Format_RGB32);
        frame.fill(Qt::white);
        {
            QPainter painter(&frame);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(66, 19, 651, 651);
            painter.setPen(QPen(Qt::black, 1));
            for (int i = 0; i < 10; ++i) {
                painter.drawLine(66, 169 + 50 * i, 716, 169 + 50 * i);
                painter.drawLine(216 + 50 * i, 19, 216 + 50 * i, 669);
            }
        }
        QPainter copy(&screen);
        copy.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_BareQPainterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
