#include "playback/MidiFileWriter.h"
#include "playback/PlayPositions.h"
#include "playback/PlayRun.h"

#include "DocumentSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

namespace {

// Remembers what the run asked of the page view; can run a command in the middle.
class RecordingHost : public PlayHost {
public:
    QStringList calls;
    std::function<void(int)> onShowPage;

    void showPage(int page) override
    {
        calls << QStringLiteral("show %1").arg(page);
        if (onShowPage)
            onShowPage(page);
    }
    bool savePageSnapshot(int page, const QString& path) override
    {
        calls << QStringLiteral("snapshot %1 %2").arg(page).arg(QFileInfo(path).fileName());
        test::writeAll(path, "BM");
        return true;
    }
    void walkEnded() override { calls << QStringLiteral("ended"); }
    void busyMessage(const QString& key) override { calls << QStringLiteral("busy %1").arg(key); }
};

struct Document {
    test::TempProgramFolder folder;
    TableCursor cursor;
    Document() { cursor.bind(folder.newDocument(QStringLiteral("d.krm"))); }
    template <typename... Args>
    qint64 add(Args&&... args) { return test::addRecord(cursor, std::forward<Args>(args)...); }
    QString work() const { return folder.folder().workFolder(); }
};

QStringList voiceTexts(const PlayEngine& e)
{
    QStringList out;
    for (int v = 0; v < VoiceCount; ++v) {
        if (!e.voices().entries(v).empty())
            out << QStringLiteral("%1:%2").arg(v).arg(e.voices().text(v));
    }
    return out;
}

} // namespace

TEST(PlayRun, PlayAllWalksThePagesUntilAnEmptyOne)
{
    Document d;
    d.add(QStringLiteral("1"), 0, 3000);
    d.add(QStringLiteral("2"), 0, 1000);                              // higher on the page: first
    d.add(QStringLiteral("2"), 0, 1000, 1, true, QStringLiteral("BC")); // the bar-count record
    d.add(QStringLiteral("7"), 0, 2000, 2);                           // lyric layer
    d.add(QStringLiteral("6"), 0, 2500, 1, false);                    // a text record
    d.add(QStringLiteral("<4"), 1, 1000);
    d.add(QStringLiteral("4\r\n1"), 1, 1000);                           // same height: after the one added before
    d.add(QStringLiteral("5"), 3, 1000);                              // after the empty page 2: not played
    d.cursor.database().exec("update header set speed = 90, diao = 3");
    d.cursor.database().exec("insert into tract (t, n, q, v) values (2, '40 violin', 40, 100)");

    RecordingHost host;
    PlayEngine engine(d.cursor, nullptr, &host);
    engine.loadPlayKey();
    QDir().mkpath(d.work());
    const PlayRunResult r = engine.playAll(d.work());
    ASSERT_TRUE(r.ran);
    EXPECT_FALSE(engine.isBusy());
    EXPECT_EQ(r.recordsPlayed, 4);
    // Key D (+2). The accidental of page 1 holds into its second record.
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:64,80;62,80;68,80;68,80;", "1:0,240;62,80;"}));
    EXPECT_EQ(host.calls, QStringList({"busy Msg_PrePlayOpr", "show 0", "snapshot 0 m0.tmp", "show 1", "snapshot 1 m1.tmp",
                                       "show 2", "ended", "busy "}));
    EXPECT_EQ(r.snapshots.size(), 2);

    // One 14-byte position per slot of every played record.
    const QByteArray positions = test::readAll(r.positionsPath);
    EXPECT_EQ(positions.size(), 4 * 80 * PlayPositionSize);
    EXPECT_EQ(r.positionEnd, positions.size() + 1);
    PlayPosition last;
    ASSERT_TRUE(decodePlayPosition(positions, positions.size() - PlayPositionSize, last));
    EXPECT_EQ(last.page, 1);
    EXPECT_EQ(last.y, 1000);
    EXPECT_EQ(last.bottom, 1500);

    // The play data file holds what was collected, with the tempo and programs of the document.
    ProgramTable programs{};
    programs[2] = 40;
    EXPECT_EQ(engine.playKey().tempo, 90);
    EXPECT_EQ(test::readAll(PlayEngine::playDataFile(d.work())), midiFileBytes(engine.voices(), programs, 90));
}

TEST(PlayRun, PlaySelectionInSelectionOrder)
{
    Document d;
    const qint64 a = d.add(QStringLiteral("1"), 0, 1000);
    const qint64 b = d.add(QStringLiteral("3"), 2, 1000);
    const qint64 text = d.add(QStringLiteral("5"), 0, 2000, 1, false);
    RecordingHost host;
    PlayEngine engine(d.cursor, nullptr, &host);
    QDir().mkpath(d.work());

    EXPECT_FALSE(engine.playSelection({}, d.work()).ran);
    EXPECT_FALSE(engine.playSelection({0, 0}, d.work()).ran);
    const PlayRunResult r = engine.playSelection({b, 0, text, a}, d.work());
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.recordsPlayed, 2);
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:64,80;60,80;"}));
    EXPECT_EQ(test::readAll(r.positionsPath).size(), 2 * 80 * PlayPositionSize);
    EXPECT_TRUE(QFile::exists(PlayEngine::playDataFile(d.work())));
    EXPECT_EQ(host.calls, QStringList({"busy Msg_PrePlayOpr", "snapshot 0 m0.tmp", "busy "}));
}

TEST(PlayRun, BusyFlagAndStop)
{
    Document d;
    d.add(QStringLiteral("1"), 0, 1000);
    d.add(QStringLiteral("2"), 1, 1000);
    RecordingHost host;
    PlayEngine engine(d.cursor, nullptr, &host);
    QDir().mkpath(d.work());

    // While a run collects, another one does nothing.
    PlayRunResult inner;
    host.onShowPage = [&](int) { inner = engine.playSelection({1}, d.work()); };
    EXPECT_TRUE(engine.playAll(d.work()).ran);
    EXPECT_FALSE(inner.ran);

    // Stop clears the flag: the walk skips the remaining records.
    host.onShowPage = [&](int page) {
        if (page == 1)
            engine.stop();
    };
    const PlayRunResult stopped = engine.playAll(d.work());
    EXPECT_EQ(stopped.recordsPlayed, 1);
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:60,80;"}));
    EXPECT_FALSE(engine.isBusy());
}

TEST(PlayRun, ExportWritesOnlyTheMidiFile)
{
    Document d;
    d.add(QStringLiteral("1 2"), 0, 1000);
    // A record of 30 lines cannot be played: it is left out, the others play.
    d.add(QStringList(30, QStringLiteral("5")).join(QStringLiteral("\r\n")), 0, 2000);
    d.add(QStringLiteral("3"), 0, 3000);
    RecordingHost host;
    PlayEngine engine(d.cursor, nullptr, &host);
    const QString out = d.folder.path(QStringLiteral("out.mid"));
    const PlayRunResult r = engine.exportMidi(out);
    ASSERT_TRUE(r.ran);
    EXPECT_TRUE(r.midiError.isEmpty());
    EXPECT_EQ(r.abandoned.size(), 1);
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:60,80;62,80;64,80;"}));
    EXPECT_EQ(test::readAll(out), midiFileBytes(engine.voices(), ProgramTable{}, 120));
    EXPECT_FALSE(QFile::exists(PlayEngine::positionFile(d.work())));
    EXPECT_EQ(host.calls, QStringList({"busy Msg_ExportingMid", "show 0", "ended", "busy "}));

    // The selection alone.
    const PlayRunResult sel = engine.exportMidi(out, {1});
    EXPECT_EQ(sel.recordsPlayed, 1);
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:60,80;62,80;"}));

    // A file that cannot be written is reported.
    const PlayRunResult bad = engine.exportMidi(d.folder.path(QStringLiteral("missing/folder/out.mid")));
    EXPECT_FALSE(bad.midiError.isEmpty());
}

TEST(PlayRun, TiesCrossRecords)
{
    // A note tied over a record's end (as an import writes it at a system break)
    // sounds once, held over into the next record.
    Document d;
    d.add(QStringLiteral("1 1 1 z1zZ4/"), 0, 1000);
    d.add(QStringLiteral("V4B;"), 0, 2000);
    PlayEngine engine(d.cursor);
    engine.exportMidi(d.folder.path(QStringLiteral("t.mid")));
    EXPECT_EQ(voiceTexts(engine), QStringList({"0:60,80;60,80;60,80;60,40;65,160;"}));
}
