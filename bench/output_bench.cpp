// Pages leaving the program: the enhanced metafile of the dense page in
// process, and the whole commands (process start included) of a PDF of the
// document that importing the 10,000-note, 4-track MIDI file makes, and of
// one page as a PNG.
#include "BenchMidi.h"
#include "DenseNotePage.h"

#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"
#include "notation/draw/TextMeasurer.h"
#include "output/PageOutput.h"
#include "store/BlankDocument.h"
#include "notation/fonts/FontList.h"
#include "store/Pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

// The imported document, made once for the benchmarks that need it.
struct ImportedScore {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("imported.krm"));
    int pages = 0;

    ImportedScore()
    {
        notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/Fonts")));
        createBlankDocument(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        midiimport::MidiReadResult r = midiimport::ReadMidiFile(bench::tenThousandNotes(), {});
        for (auto& t : r.tracks)
            t.selected = !t.text.isEmpty();
        TableCursor cursor;
        cursor.bind(path);
        const auto measurer = notation::makeFontMeasurer(QStringLiteral("musicsignvtd"), false, false);
        midiimport::LoadMidiStr(cursor, r.tracks, *measurer);
        pages = pageCount(cursor);
        // KANTOREL_BENCH_OUT names a folder that gets the MIDI file and the
        // imported document, to time the commands by hand.
        const QString keep = qEnvironmentVariable("KANTOREL_BENCH_OUT");
        if (!keep.isEmpty()) {
            QFile mid(QDir(keep).filePath(QStringLiteral("tenthousand.mid")));
            if (mid.open(QIODevice::WriteOnly))
                mid.write(bench::tenThousandNotes());
            QFile::copy(path, QDir(keep).filePath(QStringLiteral("imported.krm")));
        }
    }
    static ImportedScore& get()
    {
        static ImportedScore score;
        return score;
    }
};

void runCli(benchmark::State& state, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KANTOREL_CLI), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        state.SkipWithError(p.readAllStandardError().constData());
}

} // namespace

// One page written as an enhanced metafile: every record rendered again into it.
static void BM_EmfOfDenseNotePage(benchmark::State& state)
{
    bench::DenseNotePage page;
    output::PageOutput out(page.cursor, page.settings);
    const QString file = page.dir.filePath(QStringLiteral("dense.emf"));
    for (auto _ : state) {
        const Status st = out.SaveEMF(0, file, {});
        if (!st)
            state.SkipWithError(st.message.toUtf8().constData());
    }
    state.counters["bytes"] = double(QFile(file).size());
}
BENCHMARK(BM_EmfOfDenseNotePage)->Unit(benchmark::kMillisecond);

// The whole imported document as one PDF, in process.
static void BM_PdfOfImportedScore(benchmark::State& state)
{
    ImportedScore& score = ImportedScore::get();
    TableCursor cursor;
    cursor.bind(score.path);
    DocumentSettings settings;
    loadSettings(cursor, settings);
    output::PageOutput out(cursor, settings);
    QList<int> pages;
    for (int p = 0; p < score.pages; ++p)
        pages << p;
    const QString file = score.dir.filePath(QStringLiteral("in-process.pdf"));
    for (auto _ : state) {
        const Status st = out.exportPdf(pages, file, {});
        if (!st)
            state.SkipWithError(st.message.toUtf8().constData());
    }
    state.counters["pages"] = score.pages;
}
BENCHMARK(BM_PdfOfImportedScore)->Unit(benchmark::kMillisecond);

// `kantorel-cli export --format pdf` of the imported document: the whole process.
static void BM_CliPdfOfImportedScore(benchmark::State& state)
{
    ImportedScore& score = ImportedScore::get();
    const QString out = score.dir.filePath(QStringLiteral("cli.pdf"));
    for (auto _ : state)
        runCli(state, {QStringLiteral("export"), score.path, QStringLiteral("--format"), QStringLiteral("pdf"),
                       QStringLiteral("--out"), out});
    state.counters["pages"] = score.pages;
}
BENCHMARK(BM_CliPdfOfImportedScore)->Unit(benchmark::kMillisecond)->UseRealTime();

// `kantorel-cli export --format png --pages 1 --zoom 1`: the whole process.
static void BM_CliPngOfOnePage(benchmark::State& state)
{
    ImportedScore& score = ImportedScore::get();
    const QString out = score.dir.filePath(QStringLiteral("page"));
    for (auto _ : state)
        runCli(state, {QStringLiteral("export"), score.path, QStringLiteral("--format"), QStringLiteral("png"),
                       QStringLiteral("--pages"), QStringLiteral("1"), QStringLiteral("--zoom"), QStringLiteral("1"),
                       QStringLiteral("--out"), out});
}
BENCHMARK(BM_CliPngOfOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
