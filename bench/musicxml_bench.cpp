/*
 * Times MusicXML export of the shared ScoreDocument and import of that same export into blank
 * documents. The import benchmark first exports once, untimed, to in.musicxml, and then each
 * iteration times reading that file and laying out its score.
 */
#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/MusicXmlWriter.h"
#include "notation/draw/TextMeasurer.h"
#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/TableCursor.h"

#include <QFile>
#include <QTemporaryDir>

#include "ScoreDocument.h"

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

void BM_ExportMusicXml(benchmark::State& state)
{
    bench::ScoreDocument doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    const QString out = doc.dir.filePath(QStringLiteral("out.musicxml"));
    for (auto _ : state) {
        const musicxml::ExportResult r = musicxml::exportMusicXml(cursor, out);
        // The export must report success and at least 10,000 notes, the size the ScoreDocument was
        // built to hold; fewer notes marks the run as failed.
        if (!r.ok || r.notes < 10'000)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(r.notes);
    }
}
BENCHMARK(BM_ExportMusicXml)->Unit(benchmark::kMillisecond);

// Reading the exported file and laying its four parts into a new document.
void BM_ImportMusicXml(benchmark::State& state)
{
    bench::ScoreDocument doc;
    TableCursor source;
    source.bind(doc.path);
    const QString xml = doc.dir.filePath(QStringLiteral("in.musicxml"));
    musicxml::exportMusicXml(source, xml);
    // The source is unbound after the one export, and from here on only the XML file is used.
    source.unbind();
    const QString blank = doc.dir.filePath(QStringLiteral("blank.krm"));
    createBlankDocument(blank);
    const auto measurer = notation::makeFontMeasurer(QStringLiteral("musicsignvtd"), false, false);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As in the MIDI import, each pass gets its own numbered copy of the blank document, made
        // outside the timed region.
        const QString path = doc.dir.filePath(QStringLiteral("import%1.krm").arg(n++));
        QFile::copy(blank, path);
        TableCursor cursor;
        cursor.bind(path);
        state.ResumeTiming();
        const musicxml::ReadResult read = musicxml::readMusicXmlFile(xml);
        const musicxml::ImportResult laid = musicxml::layScore(cursor, read.score, *measurer);
        if (!read.ok || laid.records == 0)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(laid.records);
    }
}
BENCHMARK(BM_ImportMusicXml)->Unit(benchmark::kMillisecond);

} // namespace
