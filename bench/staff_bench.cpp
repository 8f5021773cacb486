#include "BenchPage.h"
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

namespace {

// The two voices of the dense page (16 bars each, with dotted notes, octave
// marks and beamed eighths), both shown on staves.
const QString kStaffLines = QStringLiteral(
    "3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/"
    "3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/\r\n"
    "1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/"
    "1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/");

// One A4 page of 12 two-line note records, every line a staff, with a lyric
// record under each.
struct DenseStaffPage : bench::BenchPage {
    // inKey: the staff in the score's key (1=bE, 3/4), every line with clef and
    // key signature, the first system with the time signature; otherwise the
    // staff in C that documents without the setting show.
    explicit DenseStaffPage(bool inKey = false)
        : BenchPage(QStringLiteral("staff.krm"))
    {
        settings.staffInKey = inKey;
        settings.keyText = QStringLiteral("1=bE");
        settings.metreBeats = 3;
        settings.metreUnit = 4;
        for (int line = 0; line < 12; ++line) {
            const double top = 1500 + line * 1250;
            for (int lyric = 0; lyric < 2; ++lyric) {
                Record r;
                r.t = lyric ? 2 : 1;
                r.note = !lyric;
                r.x = 1191;
                r.w = 10716;
                r.y = float(lyric ? top + 850 : top);
                r.h = r.y + 400;
                r.fn = lyric ? QStringLiteral("DejaVu Sans") : QStringLiteral("musicsignvtd");
                r.fs = lyric ? 12 : 16;
                r.datap = lyric ? QStringLiteral("茉 莉 花") : kStaffLines;
                r.bak = lyric ? QString() : QStringLiteral("JJ");
                r.exp = lyric ? QStringLiteral("0,") : QStringLiteral("0,1,,,,,,,WuXianPu|WuXianPu|,");
                add(r);
            }
        }
        finish();
    }
};

} // namespace

// Laying out and drawing the page of staves from scratch: every cache emptied first.
static void BM_FirstDrawingStaffPage(benchmark::State& state)
{
    DenseStaffPage page(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        page.cursor.execute(Statement::ClearPageCaches, {0});
        state.ResumeTiming();
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.rendered);
    }
    state.counters["records"] = 24;
}
// Argument 0: the staff in C; 1: in the score's key with clef, key and time.
BENCHMARK(BM_FirstDrawingStaffPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Replaying the same page from the caches its first drawing stored.
static void BM_ReplayStaffPage(benchmark::State& state)
{
    DenseStaffPage page;
    page.drawing->printdata(page.options);
    for (auto _ : state) {
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.replayed);
    }
    state.counters["records"] = 24;
}
BENCHMARK(BM_ReplayStaffPage)->Unit(benchmark::kMillisecond);
