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

// Four bars of 4/4 twice over: a melody with dots, octave marks, a chord and
// slurs above an accompaniment in chords.
const QString kMelody = QStringLiteral("Zz1z2V3;z45/x8x1x7x6z5z4q135w81/Z65z3zV21/*5;z*68z1z23/"
                                       "Zz1z2V3;z45/x8x1x7x6z5z4q135w81/Z65z3zV21/*5;z*68z1z23\"");
const QString kChords = QStringLiteral("*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*5:*5:/"
                                       "*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*1:::\"");

// One syllable for each note of the lower line, in two verses.
QString verses()
{
    const QString one = QStringLiteral("好 一 朵 美 丽 的 茉 莉 花，芬 芳 美 丽 满 枝 桠 / 又 香 又 白 人 人 夸。");
    const QString two = QStringLiteral("|Oh my,| what a love- ly flow- er, sweet and white in ev- ery hour; / all a- dore it, so do I.");
    QString a, b;
    for (int i = 0; i < 3; ++i) {
        a += one + u' ';
        b += two + u' ';
    }
    return a + QStringLiteral("\r\n") + b;
}

// The dense page of the note benchmarks, eight systems of two lines, each
// with two verses of lyrics under its lower line, aligned to the notes and
// widening them where the words are long.
struct LyricPage : bench::BenchPage {
    LyricPage()
        : BenchPage(QStringLiteral("lyrics.krm"))
    {
        settings.lyricsAutoAlign = true;
        settings.wordAutoWidth = true;
        const QString lyrics = verses();
        for (int i = 0; i < 8; ++i) {
            const float top = float(900 + i * 1950);
            for (const bool notes : {true, false}) {
                Record r;
                r.t = notes ? 1 : 2;
                r.note = notes;
                r.x = 1191;
                r.w = 10716;
                r.y = notes ? top : top + 1500; // inside the band of the lower line
                r.h = r.y + (notes ? 1400 : 400);
                r.fn = notes ? QStringLiteral("musicsignvtd") : QStringLiteral("WenQuanYi Micro Hei");
                r.fs = notes ? 12 : 10;
                r.datap = notes ? kMelody + QStringLiteral("\r\n") + kChords : lyrics;
                r.bak = QStringLiteral("JJ");
                r.exp = QStringLiteral("0,1,,,,,,,,");
                add(r);
            }
        }
        finish();
    }
};

} // namespace

// Laying out and painting the page with no display lists: notes, the lyric
// widths under every system, and the lyrics under their notes.
static void BM_LyricPageFirstDrawing(benchmark::State& state)
{
    LyricPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.cursor.execute(Statement::ClearAllCaches);
        state.ResumeTiming();
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.rendered);
    }
    state.counters["records"] = 16;
}
BENCHMARK(BM_LyricPageFirstDrawing)->Unit(benchmark::kMillisecond);

// Only the lyric records lost their lists (their text was edited): the notes
// are replayed and each lyric record finds its notes by laying them out again.
static void BM_LyricPageLyricsRedrawn(benchmark::State& state)
{
    LyricPage page;
    page.drawing->printdata(page.options);
    for (auto _ : state) {
        state.PauseTiming();
        page.cursor.query(Query::MemByLayerAndPage, {2, 0});
        QList<qint64> keys;
        for (page.cursor.moveFirst(); !page.cursor.eof(); page.cursor.moveNext())
            keys << page.cursor.key();
        for (qint64 k : keys)
            page.cursor.execute(Statement::ClearRecordCache, {k});
        state.ResumeTiming();
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.rendered);
    }
}
BENCHMARK(BM_LyricPageLyricsRedrawn)->Unit(benchmark::kMillisecond);

// The page again from its display lists.
static void BM_LyricPageReplay(benchmark::State& state)
{
    LyricPage page;
    page.drawing->printdata(page.options);
    for (auto _ : state) {
        const PageDrawResult r = page.drawing->printdata(page.options);
        benchmark::DoNotOptimize(r.replayed);
    }
}
BENCHMARK(BM_LyricPageReplay)->Unit(benchmark::kMillisecond);
