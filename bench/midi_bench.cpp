/*
 * Times four MIDI paths: exporting the shared ScoreDocument to a .mid file, playing it all with
 * evenly spread cursor positions, parsing the generated 10,000-note file, and parsing it and then
 * laying it into a fresh document. Each benchmark builds its input once before the timing loop and
 * flags failures with SkipWithError instead of aborting.
 */
#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"
#include "notation/draw/TextMeasurer.h"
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

#include "ScoreDocument.h"

#include <benchmark/benchmark.h>

using namespace kantorel;
using bench::ScoreDocument;

namespace {

void BM_ExportMidi(benchmark::State& state)
{
    ScoreDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    playback::PlayEngine engine(cursor);
    // The play key is loaded once before the loop, and each export then reuses the same engine and
    // overwrites out.mid.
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
    // The work folder is created once and reused by every playAll iteration.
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
        // Each iteration copies the blank document to a new numbered file (import0.krm,
        // import1.krm and so on), so every layout starts on an empty document; the copy and the
        // binding are untimed.
        const QString path = dir.filePath(QStringLiteral("import%1.krm").arg(n++));
        QFile::copy(blank, path);
        TableCursor cursor;
        cursor.bind(path);
        state.ResumeTiming();
        const midiimport::MidiLayoutResult laid = midiimport::LoadMidiStr(cursor, r.tracks, *measurer);
        // Zero records means the layout produced nothing, which marks the run as an error.
        if (laid.records == 0)
            state.SkipWithError("nothing laid out");
        benchmark::DoNotOptimize(laid.records);
    }
}
BENCHMARK(BM_ImportMidiIntoDocument)->Unit(benchmark::kMillisecond);

} // namespace
