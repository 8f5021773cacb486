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

// The display list of a dense line of numbered notation: per bar four notes
// with their octave dots and duration lines, a bar line, a slur per bar and a
// bar number; 16 bars.
QString denseLineList(double top)
{
    Primitives p;
    p.startRecording();
    double x = 1300;
    for (int bar = 0; bar < 16; ++bar) {
        p.barNumber(x, top - 200, bar + 1, false, QStringLiteral("DejaVu Sans"), 8, 0);
        const double barStart = x;
        for (int note = 0; note < 4; ++note) {
            p.text(QString::number(1 + (bar + note) % 7), x, top, 1, 1, QStringLiteral("musicsignvtd"), 16, 0);
            if (note % 2 == 0)
                p.filledEllipse(x + 60, top + 700, 3, 3, 0);
            p.line(x, top + 650, x + 130, top + 650, 0);
            if (note % 3 == 0)
                p.line(x, top + 690, x + 130, top + 690, 0);
            x += 140;
        }
        p.curve(QPointF(barStart + 40, top - 20), QPointF(barStart + 280, top - 160), QPointF(x - 100, top - 20), 0);
        if (bar % 4 == 3)
            p.flatSlur(barStart, top - 120, x - 40, 0, 0);
        p.line(x + 10, top + 100, x + 10, top + 560, 0);
        x += 40;
    }
    return p.takeRecording();
}

QString lyricList(double top)
{
    Primitives p;
    p.startRecording();
    double x = 1300;
    for (int word = 0; word < 64; ++word) {
        p.text(QStringLiteral("茉"), x, top, 1, 1, QStringLiteral("DejaVu Sans"), 12, 0);
        x += 140;
    }
    return p.takeRecording();
}

// Two voices of 16 bars with dotted notes, octave dots, slurs and quavers.
const QString kNoteLines = QStringLiteral(
    "3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/"
    "3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/\r\n"
    "1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/"
    "1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/");

// One A4 page of 12 note lines with a lyric line under each, every record
// with its drawing cache.
struct DensePage : bench::BenchPage {
    DensePage()
        : BenchPage(QStringLiteral("dense.krm"))
    {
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
                r.datap = lyric ? QStringLiteral("茉 莉 花") : kNoteLines;
                r.bak = lyric ? QString() : QStringLiteral("JJ");
                r.draw = lyric ? lyricList(r.y) : denseLineList(r.y);
                add(r);
            }
        }
        finish();
    }
};

} // namespace

// Redrawing a dense page whose records all have their drawing cache.
static void BM_ReplayDensePage(benchmark::State& state)
{
    DensePage page;
    page.options.zoom = double(state.range(0)) / 100;
    for (auto _ : state) {
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.replayed);
    }
    state.counters["records"] = 24;
}
BENCHMARK(BM_ReplayDensePage)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Laying out and drawing the same page from scratch: every cache emptied first.
static void BM_FirstDrawingDensePage(benchmark::State& state)
{
    DensePage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.cursor.execute(Statement::ClearPageCaches, {0});
        state.ResumeTiming();
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.rendered);
    }
    state.counters["records"] = 24;
}
BENCHMARK(BM_FirstDrawingDensePage)->Unit(benchmark::kMillisecond);

// Replaying one note line's list onto the off-screen page.
static void BM_ReplayOneLine(benchmark::State& state)
{
    notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/Fonts")));
    DrawingSurface surface;
    surface.setSize(11907, 16839);
    Primitives p;
    p.setBackend(&surface.device());
    const QString list = denseLineList(1500);
    for (auto _ : state)
        p.DrawStrItems(list);
    state.counters["chars"] = double(list.size());
}
BENCHMARK(BM_ReplayOneLine)->Unit(benchmark::kMicrosecond);

// Recording a long list: the buffer is written in place.
static void BM_RecordLongList(benchmark::State& state)
{
    Primitives p;
    for (auto _ : state) {
        p.startRecording();
        for (int i = 0; i < state.range(0); ++i)
            p.filledRect(i, 2 * i, i + 30, 2 * i + 600, 0);
        benchmark::DoNotOptimize(p.takeRecording());
    }
}
BENCHMARK(BM_RecordLongList)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
