#include "BenchPage.h"
#include "notation/Primitives.h"
#include "store/BlankDocument.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/FontList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

// Four bars of 4/4 with mixed durations, dots, octave marks and a chord; the
// upper line plays them twice, the lower line accompanies with chords.
const QString kUpper = QStringLiteral("z1z23;z45/x8x1x7x6z5z4q135w81/65z3z21/*5;z*68z1z23/"
                                      "z1z23;z45/x8x1x7x6z5z4q135w81/65z3z21/*5;z*68z1z23\"");
const QString kLower = QStringLiteral("*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*5:*5:/"
                                      "*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*1:::\"");

// The page of the rendering targets: ten note records of two lines, eight bars
// each (about 700 notes), laid out and painted by the real renderers.
struct DenseNotePage : bench::BenchPage {
    DenseNotePage()
        : BenchPage(QStringLiteral("dense.krm"))
    {
        for (int i = 0; i < 10; ++i) {
            Record r;
            r.t = 1;
            r.note = true;
            r.x = 1191;
            r.w = 10716;
            r.y = float(1200 + i * 1500);
            r.h = r.y + 1400;
            r.fn = QStringLiteral("musicsignvtd");
            r.fs = 16;
            r.datap = kUpper + QStringLiteral("\r\n") + kLower;
            r.bak = QStringLiteral("JJ");
            r.exp = QStringLiteral("0,1,,,,,,,,");
            add(r);
        }
        finish();
    }
};

} // namespace

// Laying out and painting the page with no display lists.
static void BM_DenseNotePageFirstDrawing(benchmark::State& state)
{
    DenseNotePage page;
    for (auto _ : state) {
        state.PauseTiming();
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
    DenseNotePage page;
    page.drawing->printdata(page.options);
    for (auto _ : state) {
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.replayed);
    }
}
BENCHMARK(BM_DenseNotePageReplay)->Unit(benchmark::kMillisecond);
