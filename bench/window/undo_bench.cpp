#include "WindowBench.h"

#include <benchmark/benchmark.h>

namespace kantorel::bench {

// One Undo in the window on a document of 500 records after one change: the
// snapshot is copied back, reloaded and the page drawn again. The Redo that
// brings the change back for the next round is outside the timing.
static void BM_UndoOneStepOn500Records(benchmark::State& state)
{
    WindowBench b;
    b.open(b.makeDocument(QStringLiteral("u.krm"), 500, 10));
    MainWindow& w = *b.window;
    QAction* undo = w.action(QStringLiteral("actUndo"));
    QAction* redo = w.action(QStringLiteral("actRedo"));
    // The change: a new page after the current one (a snapshot is taken first).
    w.action(QStringLiteral("actPageAfter"))->trigger();
    if (w.session().pageCount() != 11 || !undo->isEnabled()) {
        state.SkipWithError("the change did not make an undo step");
        return;
    }
    for (auto _ : state) {
        undo->trigger();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (w.session().pageCount() != 10 || !redo->isEnabled()) {
            state.SkipWithError("undo did not restore the document");
            break;
        }
        redo->trigger();
        QCoreApplication::processEvents();
        if (w.session().pageCount() != 11) {
            state.SkipWithError("redo did not bring the change back");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOneStepOn500Records)->Unit(benchmark::kMillisecond);

} // namespace kantorel::bench
