/*
 * Times the DenseNotePage drawn in two ways: from scratch, with all caches cleared before each
 * pass outside the timed region, and as a replay after one untimed drawing has stored the display
 * lists. Both report milliseconds and keep a field of the result alive, so the drawing call is not
 * optimized away.
 */
#include "BenchPage.h"
#include "DenseNotePage.h"
#include "notation/draw/Primitives.h"
#include "store/BlankDocument.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/fonts/FontList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;



// Laying out and painting the page with no display lists.
static void BM_DenseNotePageFirstDrawing(benchmark::State& state)
{
    bench::DenseNotePage page;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing happens while timing is paused, so each iteration measures only layout plus
        // painting.
        page.cursor.execute(Statement::ClearAllCaches);
        state.ResumeTiming();
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.rendered);
    }
}
BENCHMARK(BM_DenseNotePageFirstDrawing)->Unit(benchmark::kMillisecond);

// Drawing the same page again from the display lists the first drawing stored.
static void BM_DenseNotePageReplay(benchmark::State& state)
{
    bench::DenseNotePage page;
    // This first drawing fills the caches; without it, the first timed iteration would lay the
    // page out instead of replaying it.
    page.drawing->printdata(page.options);
    for (auto _ : state) {
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.replayed);
    }
}
BENCHMARK(BM_DenseNotePageReplay)->Unit(benchmark::kMillisecond);
