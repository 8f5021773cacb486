#include "notation/fonts/FontList.h"
#include "playback/LayoutCursor.h"
#include "playback/PlayCursor.h"
#include "playback/PlayRun.h"
#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/DocumentSettings.h"
#include "store/TableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

// 10,000 notes in two-voice records of four bars a line, ten records a page:
// what a long choral score holds.
struct PlayDocument {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("play.krm"));
    QString work = dir.filePath(QStringLiteral("doc"));

    PlayDocument()
    {
        QDir().mkpath(work);
        createBlankDocument(path);
        Database db;
        db.open(path);
        db.begin();
        const QString text = QStringLiteral("1 2 3 4/z5z6 z7z8 <1 1/5 6 7 1/2 1 7 1/\r\n"
                                            "*5 *6 *7 1/z3z4 z5z6 >7 7/*5 *5 *6 *7/1 *7 *6 *5/");
        const int notesPerRecord = 36;
        const int records = 10'000 / notesPerRecord + 1;
        for (int i = 0; i < records; ++i) {
            db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                    " values (1, 1191, ?, 10716, ?, 'musicsignvtd', 16, 0, 0, 0, ?, ?, '', '0,1,,,,,,,,', 1, 0, '')",
                    {1000 + (i % 10) * 1500, 2400 + (i % 10) * 1500, text, i / 10});
        }
        db.commit();
    }
};

// Play all as the window starts it, cursor places from the note layout: the
// collection, the play position file and the play data file (no page snapshots,
// which need a drawn page).
void BM_PlayAllTenThousandNotes(benchmark::State& state)
{
    notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/Fonts")));
    PlayDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    DocumentSettings settings;
    loadSettings(cursor, settings);
    const playback::LayoutCursorLayout layout(settings);
    playback::PlayEngine engine(cursor, &layout);
    engine.loadPlayKey();
    for (auto _ : state) {
        const playback::PlayRunResult r = engine.playAll(doc.work);
        if (!r.midiError.isEmpty() || r.recordsPlayed == 0)
            state.SkipWithError("play all failed");
        benchmark::DoNotOptimize(r.positionEnd);
    }
}
BENCHMARK(BM_PlayAllTenThousandNotes)->Unit(benchmark::kMillisecond);

// The same with the cursor spread evenly over each record (no fonts measured).
void BM_PlayAllTenThousandNotesEvenCursor(benchmark::State& state)
{
    PlayDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    const playback::EvenCursorLayout even;
    playback::PlayEngine engine(cursor, &even);
    engine.loadPlayKey();
    for (auto _ : state) {
        const playback::PlayRunResult r = engine.playAll(doc.work);
        benchmark::DoNotOptimize(r.positionEnd);
    }
}
BENCHMARK(BM_PlayAllTenThousandNotesEvenCursor)->Unit(benchmark::kMillisecond);

} // namespace
