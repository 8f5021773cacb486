#include "WindowBench.h"

#include "app/playbar/PlayBar.h"
#include "app/playbar/PlayCommands.h"
#include "playback/Sequencer.h"

#include <benchmark/benchmark.h>

namespace kantorel::bench {

// One status update of the play bar over the demo: the position looked up in the
// play position file, the cursor line moved and the band it leaves and enters
// painted again on the canvas.
static void BM_PlayCursorUpdate(benchmark::State& state)
{
    const QString demo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/demo.krm"));
    WindowBench b;
    b.open(demo);
    qint64 now = 0;
    b.window->playCommands().setSequencerFactory([&now] {
        return std::make_unique<playback::Sequencer>(playback::Sequencer::Output::Silent, QString(), [&now] { return now; });
    });
    b.window->action(QStringLiteral("actPlayAll"))->trigger();
    PlayBar* bar = b.window->playCommands().playBar();
    if (!bar) {
        state.SkipWithError("the play bar did not open");
        return;
    }
    const qint64 length = b.window->playCommands().sequencer()->length();
    for (auto _ : state) {
        // 17 ms further each time: a new cursor place almost every update.
        now = (now + 17) % std::max<qint64>(length - 1, 1);
        bar->statusUpdate();
        // The canvas paints the bands the cursor left and entered.
        QCoreApplication::processEvents();
    }
    now = length * 10;
    bar->statusUpdate();
}
BENCHMARK(BM_PlayCursorUpdate)->Unit(benchmark::kMicrosecond);

} // namespace kantorel::bench
