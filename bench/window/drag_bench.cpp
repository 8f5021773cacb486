#include "WindowBench.h"

#include "store/Pages.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace kantorel::bench {

namespace {

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// One step of dragging fifty selected records with the mouse: the selection's
// boxes moved and the marks drawn again on the canvas.
static void BM_DragFiftyRecordsOneStep(benchmark::State& state)
{
    WindowBench b;
    b.open(b.makeDocument(QStringLiteral("drag.krm"), 50));
    MainWindow& w = *b.window;
    QWidget* canvas = w.pageView().canvas();
    w.setTool(MainWindow::Tool::Select);
    w.action(QStringLiteral("actSelectAll"))->trigger();
    if (w.selection().size() != 50) {
        state.SkipWithError("the fifty records were not all selected");
        return;
    }
    QList<Record> recs;
    for (const Record& r : pageRecords(w.session().cursor(), 0))
        if (recordKind(r) != RecordKind::BarCount)
            recs << r;
    const Record first = recs.front();
    const QPoint start = w.pageView().toCanvas(QRectF(QPointF(first.x, first.y), QPointF(first.w, first.h))).center();
    sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the boxes stay on the page.
        step = (step + 1) % 20;
        const QPoint p = start + QPoint(step < 10 ? step : 20 - step, 1);
        sendMouse(canvas, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        canvas->repaint();
    }
    // The steps were a real drag: releasing away from the start moves the records.
    const QPoint end = start + QPoint(5, 0);
    sendMouse(canvas, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    bool moved = false;
    for (const Record& r : pageRecords(w.session().cursor(), 0))
        if (r.bh == first.bh)
            moved = r.x > first.x;
    if (!moved)
        state.SkipWithError("the drag did not move the selection");
}
BENCHMARK(BM_DragFiftyRecordsOneStep)->Unit(benchmark::kMicrosecond);

} // namespace kantorel::bench
