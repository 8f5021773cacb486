#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"
#include "notation/TextMeasurer.h"
#include "playback/MidiFileWriter.h"
#include "playback/PlayCursor.h"
#include "playback/PlayRun.h"
#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/TableCursor.h"
#include "BenchMidi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

constexpr int Notes = 10'000;
constexpr int Voices = 4;

// A document of 10,000 notes in 4 voices: records of four lines, each line four
// bars of quarters and eighths with accidentals, a chord and a tie; ten records a page.
struct ScoreDocument {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("score.krm"));

    ScoreDocument()
    {
        createBlankDocument(path);
        Database db;
        db.open(path);
        db.begin();
        // 16 notes a line: "q15w" counts as one note, "Z5V5" as two.
        const QStringList lines = {
            QStringLiteral("1 2 3 4/z5z6 z7z8 <1 1/q15w Z5V5 3/2 1 7 1/"),
            QStringLiteral("*5 *6 *7 1/z3z4 z5z6 >7 7/*5 *5 *6 *7/1 *7 *6 *5/"),
            QStringLiteral("3 4 5 6/z1z2 z3z4 5 |6/q37w 5 4 3/2 3 4 5/"),
            QStringLiteral("(1 (5 (1 (5/m1m5 m1m5 (1 (5/(1 (5 (1 (5/(1 (5 (1 (5/"),
        };
        const QString text = lines.join(QStringLiteral("\r\n"));
        const int records = Notes / Voices / 16 + 1;
        for (int i = 0; i < records; ++i) {
            db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                    " values (1, 1191, ?, 10716, ?, 'musicsignvtd', 16, 0, 0, 0, ?, ?, '', '0,1,,,,,,,,', 1, 0, '')",
                    {1000 + (i % 10) * 1500, 2400 + (i % 10) * 1500, text, i / 10});
        }
        db.commit();
    }
};

void BM_ExportMidi(benchmark::State& state)
{
    ScoreDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    playback::PlayEngine engine(cursor);
    engine.loadPlayKey();
    const QString out = doc.dir.filePath(QStringLiteral("out.mid"));
    for (auto _ : state) {
        const playback::PlayRunResult r = engine.exportMidi(out);
        if (!r.midiError.isEmpty())
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(r.recordsPlayed);
    }
}
BENCHMARK(BM_ExportMidi)->Unit(benchmark::kMillisecond);

void BM_PlayAllWithPositions(benchmark::State& state)
{
    ScoreDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    const playback::EvenCursorLayout even;
    playback::PlayEngine engine(cursor, &even);
    engine.loadPlayKey();
    const QString work = doc.dir.filePath(QStringLiteral("doc"));
    QDir().mkpath(work);
    for (auto _ : state) {
        const playback::PlayRunResult r = engine.playAll(work);
        benchmark::DoNotOptimize(r.positionEnd);
    }
}
BENCHMARK(BM_PlayAllWithPositions)->Unit(benchmark::kMillisecond);

void BM_ReadMidiFile(benchmark::State& state)
{
    const QByteArray file = bench::tenThousandNotes();
    for (auto _ : state) {
        const midiimport::MidiReadResult r = midiimport::ReadMidiFile(file, {});
        if (!r.ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.tracks.size());
    }
}
BENCHMARK(BM_ReadMidiFile)->Unit(benchmark::kMillisecond);

void BM_ImportMidiIntoDocument(benchmark::State& state)
{
    const QByteArray file = bench::tenThousandNotes();
    QTemporaryDir dir;
    const QString blank = dir.filePath(QStringLiteral("blank.krm"));
    createBlankDocument(blank);
    const auto measurer = notation::makeFontMeasurer(QStringLiteral("musicsignvtd"), false, false);
    int n = 0;
    for (auto _ : state) {
        midiimport::MidiReadResult r = midiimport::ReadMidiFile(file, {});
        for (size_t t = 0; t < r.tracks.size(); ++t)
            r.tracks[t].selected = !r.tracks[t].text.isEmpty();
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("import%1.krm").arg(n++));
        QFile::copy(blank, path);
        TableCursor cursor;
        cursor.bind(path);
        state.ResumeTiming();
        const midiimport::MidiLayoutResult laid = midiimport::LoadMidiStr(cursor, r.tracks, *measurer);
        if (laid.records == 0)
            state.SkipWithError("nothing laid out");
        benchmark::DoNotOptimize(laid.records);
    }
}
BENCHMARK(BM_ImportMidiIntoDocument)->Unit(benchmark::kMillisecond);

} // namespace
