#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/MusicXmlWriter.h"
#include "notation/TextMeasurer.h"
#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/TableCursor.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

// The document of the MIDI benchmarks: 10,000 notes in 4 voices, records of four
// lines of four bars with accidentals, a chord and a tie; ten records a page.
struct TenThousandNotes {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("score.krm"));

    TenThousandNotes()
    {
        createBlankDocument(path);
        Database db;
        db.open(path);
        db.begin();
        const QStringList lines = {
            QStringLiteral("1 2 3 4/z5z6 z7z8 <1 1/q15w Z5V5 3/2 1 7 1/"),
            QStringLiteral("*5 *6 *7 1/z3z4 z5z6 >7 7/*5 *5 *6 *7/1 *7 *6 *5/"),
            QStringLiteral("3 4 5 6/z1z2 z3z4 5 |6/q37w 5 4 3/2 3 4 5/"),
            QStringLiteral("(1 (5 (1 (5/m1m5 m1m5 (1 (5/(1 (5 (1 (5/(1 (5 (1 (5/"),
        };
        const QString text = lines.join(QStringLiteral("\r\n"));
        const int records = 10'000 / 4 / 16 + 1;
        for (int i = 0; i < records; ++i) {
            db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                    " values (1, 1191, ?, 10716, ?, 'musicsignvtd', 16, 0, 0, 0, ?, ?, '', '0,1,,,,,,,,', 1, 0, '')",
                    {1000 + (i % 10) * 1500, 2400 + (i % 10) * 1500, text, i / 10});
        }
        db.commit();
    }
};

void BM_ExportMusicXml(benchmark::State& state)
{
    TenThousandNotes doc;
    TableCursor cursor;
    cursor.bind(doc.path);
    const QString out = doc.dir.filePath(QStringLiteral("out.musicxml"));
    for (auto _ : state) {
        const musicxml::ExportResult r = musicxml::exportMusicXml(cursor, out);
        if (!r.ok || r.notes < 10'000)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(r.notes);
    }
}
BENCHMARK(BM_ExportMusicXml)->Unit(benchmark::kMillisecond);

// Reading the exported file and laying its four parts into a new document.
void BM_ImportMusicXml(benchmark::State& state)
{
    TenThousandNotes doc;
    TableCursor source;
    source.bind(doc.path);
    const QString xml = doc.dir.filePath(QStringLiteral("in.musicxml"));
    musicxml::exportMusicXml(source, xml);
    source.unbind();
    const QString blank = doc.dir.filePath(QStringLiteral("blank.krm"));
    createBlankDocument(blank);
    const auto measurer = notation::makeFontMeasurer(QStringLiteral("musicsignvtd"), false, false);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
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
