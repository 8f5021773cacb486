/*
 * Times opening and saving a large document through DocumentSession, using a generated Fixture
 * document and a UiPort that never prompts. The Fixture builds a blank document in a temporary
 * program folder, copies it to big.krm and fills it with records in one transaction. Both
 * benchmarks then drive the session against that file.
 */
#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/DocumentSession.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kantorel;

namespace {

// Answers nothing: the benchmarks open and save documents that need no question.
class SilentUi : public UiPort {
public:
    // Every question is answered No, and both file choosers return no choice.
    Answer ask(const QString&, const QString&, Buttons, Icon) override { return Answer::No; }
    void message(const QString&, const QString&, Icon) override {}
    void messageWindow(const QString&, const QString&) override {}
    std::optional<QString> chooseOpenFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<SaveChoice> chooseSaveFile(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return std::nullopt;
    }
};

struct Fixture {
    QTemporaryDir dir;
    ProgramFolder folder{dir.path(), dir.path()};
    QString document = dir.filePath(QStringLiteral("big.krm"));

    // A document of 2,000 records over 20 pages: note records with two lines,
    // lyrics under them and a few titles, each with a drawing cache.
    explicit Fixture(int records = 2000)
    {
        folder.prepare();
        createBlankDocument(folder.blankDocument());
        QFile::copy(folder.blankDocument(), document);
        Database db;
        db.open(document);
        db.begin();
        const QString notes = QStringLiteral("3z3z5z68z18z1z6/5z5z65:/3z3z5z68z18z1z6/5z5z65:/\r\n1z1z33z5z1/2:3:/1z1z33z5z1/2:3:/");
        const QString words = QStringLiteral("好 一 朵 美 丽 的 茉 莉 花 / / 好 一 朵 美 丽 的 茉 莉 花");
        const QString cache = QString(QStringLiteral("T,100,200,musicsignvtd,16,0,1\r\n")).repeated(20);
        for (int i = 0; i < records; ++i) {
            // Records cycle in tens: kinds 0 to 4 are note records in musicsignvtd at size 16, and
            // kinds 5 to 9 are lyric records at size 12. y steps by 150 within each hundred
            // records, and p=i/100 puts 100 records on a page, so 2,000 records fill pages 0 to
            // 19.
            const int kind = i % 10;
            const bool note = kind < 5;
            db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                    " values (?, 1191, ?, 10716, ?, ?, ?, 0, 0, 0, ?, ?, 'JJ', '0,1,,,,,,,,', ?, 0, ?)",
                    {note ? 1 : 2, 1000 + (i % 100) * 150, 1100 + (i % 100) * 150,
                     note ? QStringLiteral("musicsignvtd") : QStringLiteral("WenQuanYi Micro Hei"), note ? 16 : 12,
                     note ? notes : words, i / 100, note, cache});
        }
        db.commit();
    }
};

void BM_OpenDocument(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    SilentUi ui;
    // The key-translation callback returns each key unchanged.
    DocumentSession session(f.folder, ui, [](const QString& k) { return k; });
    // No document is given at startup; each iteration opens one with openPath.
    session.startWithCommandLine(QString());
    for (auto _ : state) {
        // Open = copy to a working copy, rebuild it in a fresh blank document, load it.
        if (!session.openPath(f.document))
            state.SkipWithError("open failed");
        state.PauseTiming();
        // Closing is untimed and readies the session for the next open.
        session.closeCurrent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    SilentUi ui;
    DocumentSession session(f.folder, ui, [](const QString& k) { return k; });
    session.startWithCommandLine(f.document);
    for (auto _ : state) {
        session.setModified(true);
        if (!session.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDocument)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
