#include "WindowBench.h"

#include <benchmark/benchmark.h>

namespace kantorel::bench {

// From constructing the window to the demo's first page painted on the canvas.
static void BM_WindowToFirstPaintedPage(benchmark::State& state)
{
    const QString demo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/demo.krm"));
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<WindowBench>();
        state.ResumeTiming();
        b->open(demo);
        b->window->pageView().canvas()->repaint();
        benchmark::DoNotOptimize(b->window->pageView().lastDrawing().rendered);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowToFirstPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// Switching between two open documents of 100 records each.
static void BM_SwitchBetweenTwoDocuments(benchmark::State& state)
{
    WindowBench b;
    const QString first = b.makeDocument(QStringLiteral("a.krm"), 100, 10);
    const QString second = b.makeDocument(QStringLiteral("b.krm"), 100, 10);
    b.open(first);
    b.window->session().openPath(second);
    int target = 0;
    for (auto _ : state) {
        b.window->session().switchTo(target);
        target = 1 - target;
    }
}
BENCHMARK(BM_SwitchBetweenTwoDocuments)->Unit(benchmark::kMillisecond);

// One key in the open editor of a note record on a 40-record page: the text
// changes and the page is drawn again, the other records replayed.
static void BM_KeystrokeInTheEditor(benchmark::State& state)
{
    WindowBench b;
    b.open(b.makeDocument(QStringLiteral("k.krm"), 40));
    MainWindow& w = *b.window;
    const QList<Record> recs = [&] {
        QList<Record> out;
        TableCursor& c = w.session().cursor();
        c.query(Query::MemByPage, {0});
        for (; !c.eof(); c.moveNext())
            out << readRecord(c);
        return out;
    }();
    w.setTool(MainWindow::Tool::Input);
    w.selectLayer(1);
    // Select the first note record, then open it.
    const QRect box = w.pageView().toCanvas(QRectF(QPointF(recs[0].x, recs[0].y), QPointF(recs[0].w, recs[0].h)));
    QTest::mouseClick(w.pageView().canvas(), Qt::LeftButton, {}, box.center());
    QTest::mouseClick(w.pageView().canvas(), Qt::LeftButton, {}, box.center());
    EditorWidget* ed = w.pageView().editor();
    if (!ed->isVisible()) {
        state.SkipWithError("the editor did not open");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        QTest::keyClick(ed, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_5);
        w.pageView().redraw();
    }
}
BENCHMARK(BM_KeystrokeInTheEditor)->Unit(benchmark::kMillisecond);

// Storing the open editor: the undo snapshot, the write and the redraw.
static void BM_StoreTheEditor(benchmark::State& state)
{
    WindowBench b;
    b.open(b.makeDocument(QStringLiteral("s.krm"), 40));
    MainWindow& w = *b.window;
    w.setTool(MainWindow::Tool::Input);
    w.selectLayer(1);
    TableCursor& c = w.session().cursor();
    c.query(Query::MemByPage, {0});
    const Record first = readRecord(c);
    const QRect box = w.pageView().toCanvas(QRectF(QPointF(first.x, first.y), QPointF(first.w, first.h)));
    EditorWidget* ed = w.pageView().editor();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(w.pageView().canvas(), Qt::LeftButton, {}, box.center());
        QTest::mouseClick(w.pageView().canvas(), Qt::LeftButton, {}, box.center());
        if (!ed->isVisible()) {
            state.SkipWithError("the editor did not open");
            return;
        }
        QTest::keyClick(ed, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_5);
        state.ResumeTiming();
        QTest::keyClick(ed, Qt::Key_Return, Qt::ControlModifier);
    }
}
BENCHMARK(BM_StoreTheEditor)->Unit(benchmark::kMillisecond);

} // namespace kantorel::bench

namespace kantorel::bench {

// Drawing a 40-record page again when every record replays its display list.
static void BM_RedrawReplayedPage(benchmark::State& state)
{
    WindowBench b;
    b.open(b.makeDocument(QStringLiteral("r.krm"), 40));
    for (auto _ : state)
        b.window->pageView().redraw();
}
BENCHMARK(BM_RedrawReplayedPage)->Unit(benchmark::kMillisecond);

} // namespace kantorel::bench
