// Playing from the window: the play bar over the real window, on a sequencer
// whose clock the test steps, so the music plays without waiting for it.
#include "WindowFixture.h"
#include "view/DefaultRecordRenderer.h"
#include "view/BarCount.h"

#include "app/dialogs/InstrumentDialog.h"
#include "app/playbar/PlayBar.h"
#include "app/playbar/PlayCommands.h"
#include "notation/layout/NoteRenderer.h"
#include "notation/draw/TextMeasurer.h"
#include "playback/InstrumentSettings.h"
#include "playback/PlayPositions.h"
#include "playback/PlayRun.h"
#include "playback/Sequencer.h"
#include "store/Database.h"
#include "store/TableCursor.h"

#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QStatusBar>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <map>

namespace kantorel::test {

namespace {

const QString kDemo = QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm");

} // namespace

class Playback : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window->playCommands().setSequencerFactory([this] {
            return std::make_unique<playback::Sequencer>(playback::Sequencer::Output::Silent, QString(),
                                                         [this] { return now; });
        });
    }
    // The demo score, with a second page holding one more line of music.
    void openDemo(bool secondPage = true)
    {
        const QString copy = program.path(QStringLiteral("demo.krm"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(kDemo, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        if (secondPage) {
            Database db;
            ASSERT_TRUE(db.open(copy));
            ASSERT_TRUE(db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                                " values (1, 1191, 1500, 10716, 2100, 'musicsignvtd', 16, 0, 0, 0, ?, 1, 'JJ', '', 1, 0, '')",
                                {QStringLiteral("5 z3z2 1 z2z3/5 - - 0/")}));
        }
        ASSERT_TRUE(window->session().openPath(copy));
        QTest::qWait(10);
    }
    PlayBar* bar() { return window->playCommands().playBar(); }
    // For the documentation: the window with the play bar where it stands over it.
    void saveShotWithBar(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KANTOREL_SHOTS");
        if (dir.isEmpty() || !bar())
            return;
        QTest::qWait(20);
        QPixmap shot = window->grab();
        QPainter p(&shot);
        const QPoint place = window->mapFromGlobal(bar()->mapToGlobal(QPoint(0, 0)));
        p.drawPixmap(place, bar()->grab());
        p.end();
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    QString work() const { return program.folder().workFolder(); }
    // Runs the music to its end.
    void playToEnd()
    {
        ASSERT_NE(bar(), nullptr);
        now += 10 * 60 * 1000;
        bar()->statusUpdate();
        QTest::qWait(10);
    }
    QStringList statuses() const
    {
        QStringList out;
        for (const QString& s : ui.statuses)
            if (!s.isEmpty() && s != QLatin1String("Msg_PrePlayOpr"))
                out << s;
        return out;
    }

    qint64 now = 0;
};

TEST_F(Playback, PlayAllRunsTheCursorThroughEveryNoteAndCrossesToThePageOfTheMusic)
{
    openDemo();
    ASSERT_EQ(window->session().pageCount(), 2);
    ui.statuses.clear();
    trigger("actPlayAll");
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    // No sound device here: said once, in the message strip.
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("Msg_PlaySilent")});
    EXPECT_EQ(bar()->notice(), QStringLiteral("Msg_PlaySilent"));

    // The play position file, as the run wrote it, tells which record each slot belongs to.
    const QByteArray positions = readAll(playback::PlayEngine::positionFile(work()));
    const qint64 count = positions.size() / playback::PlayPositionSize;
    ASSERT_GT(count, 0);
    const qint64 end = count * playback::PlayPositionSize + 1;
    const qint64 length = window->playCommands().sequencer()->length();
    ASSERT_GT(length, 0);

    // Every note record, in the order it plays, with its layout.
    DocumentSettings& settings = window->session().settings();
    TableCursor& cursor = window->session().cursor();
    // The record that opens the music makes room for the time signature on its staff lines.
    DefaultRecordRenderer renderer;
    const std::optional<qint64> firstSystem = firstSystemRecord(
        cursor, 2, [&renderer](const QString& text, const QString& props) { return renderer.barCount(text, props); });
    ASSERT_TRUE(firstSystem.has_value());
    int notesSeen = 0;
    int lastPage = -1;
    qint64 firstSlot = 0;
    for (int page = 0; page < 2; ++page) {
        for (const Record& r : pageRecords(cursor, page)) {
            if (r.t != 1 || !r.note || recordKind(r) == RecordKind::BarCount)
                continue;
            const auto measurer = notation::makeFontMeasurer(r.fn, r.fb, r.fi);
            notation::LayoutInput in = notation::noteLayoutInput(r, settings, 15, 15);
            in.firstSystem = r.bh == *firstSystem;
            const notation::NoteLayout layout = notation::layoutNoteRecord(in, *measurer);
            if (in.firstSystem) {
                // The demo's staff line shows the time signature there, and the music moves right for it.
                in.firstSystem = false;
                EXPECT_GT(layout.x(0), notation::layoutNoteRecord(in, *measurer).x(0));
            }
            // Where this record's slots start in the position file.
            playback::PlayPosition p;
            while (firstSlot < count && playback::decodePlayPosition(positions, firstSlot * 14, p)
                   && (p.page != page || p.y != std::lround(r.y)))
                ++firstSlot;
            ASSERT_LT(firstSlot, count) << r.datap.toStdString();
            // Each column where some voice's note starts, with the leftmost note glyph there.
            std::map<int, double> noteColumns;
            for (const notation::LineLayout& line : layout.lines)
                for (const notation::TokenPlace& place : line.places)
                    if (!noteColumns.count(place.startColumn) || place.noteX < noteColumns[place.startColumn])
                        noteColumns[place.startColumn] = place.noteX;
            for (const auto& [column, noteX] : noteColumns) {
                const qint64 record = firstSlot + column;
                // The first millisecond at which the music reaches that slot (the
                // start itself was shown when the bar opened).
                now = std::max<qint64>(1, qint64(std::ceil(double(record) * double(length) * 14 / double(end))));
                bar()->statusUpdate();
                const QLineF at = window->pageView().playCursor();
                ASSERT_FALSE(at.isNull()) << record;
                EXPECT_NEAR(at.x1(), layout.x(column), 0.5) << r.datap.toStdString() << " @" << column;
                EXPECT_LE(at.x1(), noteX + 0.5);
                EXPECT_EQ(at.y1(), std::lround(r.y));
                EXPECT_EQ(bar()->shownPage(), page);
                if (page != lastPage) {
                    // The canvas shows the snapshot of the page the music is on.
                    const QImage shown = window->pageView().canvas()->grab().toImage();
                    const QImage snapshot(playback::PlayEngine::snapshotFile(work(), page), "BMP");
                    ASSERT_FALSE(snapshot.isNull());
                    EXPECT_EQ(shown.size(), snapshot.size());
                    lastPage = page;
                }
                ++notesSeen;
            }
        }
    }
    EXPECT_EQ(lastPage, 1);
    // 24 token starts shared by the two voices of the demo's first music line,
    // 21 of its second and 8 of the added page.
    EXPECT_EQ(notesSeen, 24 + 21 + 8);
    EXPECT_NE(bar()->timeText(), QLatin1String("0/0"));

    playToEnd();
    EXPECT_EQ(bar(), nullptr);
    EXPECT_TRUE(window->pageView().playCursor().isNull());
    EXPECT_EQ(window->session().currentPage(), 0);
    // The play files go with the bar; the page snapshots stay.
    EXPECT_FALSE(QFile::exists(playback::PlayEngine::playDataFile(work())));
    EXPECT_FALSE(QFile::exists(playback::PlayEngine::positionFile(work())));
    EXPECT_TRUE(QFile::exists(playback::PlayEngine::snapshotFile(work(), 1)));

    // A second play says nothing more about the sound device.
    trigger("actPlayAll");
    playToEnd();
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("Msg_PlaySilent")});
    EXPECT_FALSE(window->session().isModified());
}

TEST_F(Playback, TheBarsButtonsPauseResumeSeekAndStop)
{
    openDemo(false);
    ASSERT_TRUE(window->action(QStringLiteral("actPlaySelection"))->isEnabled() == false);
    trigger("actPlayAll");
    ASSERT_NE(bar(), nullptr);
    auto* play = bar()->findChild<QToolButton*>(QStringLiteral("btnPlay"));
    auto* pause = bar()->findChild<QToolButton*>(QStringLiteral("btnPause"));
    auto* stop = bar()->findChild<QToolButton*>(QStringLiteral("btnStop"));
    auto* slider = bar()->findChild<QSlider*>(QStringLiteral("imgzuobiao"));
    ASSERT_TRUE(play && pause && stop && slider);
    for (QToolButton* b : {play, pause, stop})
        EXPECT_FALSE(b->toolTip().isEmpty());
    EXPECT_TRUE(play->isChecked());

    now = 3000;
    bar()->statusUpdate();
    const QLineF at3s = window->pageView().playCursor();
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_TRUE(pause->isChecked());
    EXPECT_FALSE(play->isChecked());
    now = 9000;
    bar()->statusUpdate();
    EXPECT_EQ(window->pageView().playCursor(), at3s); // paused: the cursor stands
    QTest::mouseClick(play, Qt::LeftButton);           // resumes at 3 s
    now = 9500;
    bar()->statusUpdate();
    EXPECT_EQ(bar()->timeText().left(5), QLatin1String("00:04"));

    // The thumb moved to three quarters plays from there.
    slider->setSliderPosition(750);
    Q_EMIT slider->sliderReleased();
    bar()->statusUpdate();
    const qint64 length = window->playCommands().sequencer()->length();
    EXPECT_EQ(window->playCommands().sequencer()->position(), std::llround(0.75 * length));
    EXPECT_NEAR(bar()->thumb(), 0.75, 0.01);
    // A click on the track puts the thumb there and plays from there, not a page step away.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, slider->height() / 2));
    EXPECT_NEAR(double(window->playCommands().sequencer()->position()) / length, 0.25, 0.05);

    // Stop: the bar closes at the next update.
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_NE(bar(), nullptr);
    bar()->statusUpdate();
    QTest::qWait(10);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_TRUE(window->pageView().playCursor().isNull());
}

TEST_F(Playback, TheToolBarsStopEndsTheMusicWhileTheWindowWaits)
{
    openDemo(false);
    QAction* stopAction = window->action(QStringLiteral("actStopTool"));
    ASSERT_NE(stopAction, nullptr);
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    auto* stop = qobject_cast<QToolButton*>(toolBar->widgetForAction(stopAction));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->toolTip(), language.lookup(QStringLiteral("Tip_StopTool")));
    EXPECT_FALSE(stop->isEnabled()) << "nothing plays yet";
    // Commands that stand enabled before the music, and one that does not.
    const QStringList enabled = {QStringLiteral("actNew"), QStringLiteral("actPlayAll"), QStringLiteral("actPlayTool"),
                                 QStringLiteral("actSave"), QStringLiteral("actExportMusicXml")};
    for (const QString& id : enabled)
        ASSERT_TRUE(window->action(id)->isEnabled()) << id.toStdString();
    ASSERT_FALSE(window->action(QStringLiteral("actPlaySelection"))->isEnabled());

    trigger("actPlayAll");
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isModal()) << "the tool bar stays reachable";
    now = 3000;
    bar()->statusUpdate();
    ASSERT_FALSE(window->pageView().playCursor().isNull());
    // While the music plays, only the stop button takes commands.
    EXPECT_TRUE(stop->isEnabled());
    for (const QString& id : enabled)
        EXPECT_FALSE(window->action(id)->isEnabled()) << id.toStdString();
    EXPECT_FALSE(window->menuBar()->isEnabled());
    EXPECT_FALSE(window->pageView().isEnabled());
    saveShotWithBar(QStringLiteral("toolbar-stop"));

    QTest::mouseClick(stop, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_NE(window->playCommands().sequencer()->mode(), playback::Sequencer::Mode::Playing);
    EXPECT_TRUE(window->pageView().playCursor().isNull());
    // The window takes commands again, as they stood.
    EXPECT_FALSE(stop->isEnabled());
    for (const QString& id : enabled)
        EXPECT_TRUE(window->action(id)->isEnabled()) << id.toStdString();
    EXPECT_FALSE(window->action(QStringLiteral("actPlaySelection"))->isEnabled());
    EXPECT_TRUE(window->menuBar()->isEnabled());
    EXPECT_TRUE(window->pageView().isEnabled());
    // The stop button means nothing once the music is over, and the music plays again.
    stopAction->trigger();
    trigger("actPlayAll");
    EXPECT_NE(bar(), nullptr);
    playToEnd();
    EXPECT_EQ(bar(), nullptr);
    EXPECT_TRUE(window->action(QStringLiteral("actNew"))->isEnabled());
}

TEST_F(Playback, PlaySelectionPlaysTheSelectedRecordOnly)
{
    openDemo(false);
    const QList<Record> rs = records();
    const Record* second = nullptr;
    int notes = 0;
    for (const Record& r : rs)
        if (r.t == 1 && r.note && ++notes == 2)
            second = &r;
    ASSERT_NE(second, nullptr);
    window->selectLayer(1);
    clickPage(QPointF(second->x + 300, second->y + 200));
    ASSERT_EQ(window->selection().size(), 1);
    trigger("actPlaySelection");
    ASSERT_NE(bar(), nullptr);
    now = 1;
    bar()->statusUpdate();
    EXPECT_EQ(window->pageView().playCursor().y1(), std::lround(second->y));
    playToEnd();
    EXPECT_EQ(bar(), nullptr);

    // The tool bar's play button plays the selection while there is one, and
    // everything from the first record once nothing is selected.
    const qint64 firstY = std::lround(std::min_element(rs.begin(), rs.end(), [](const Record& a, const Record& b) {
                                          return (a.t == 1 && a.note ? a.y : 1e9) < (b.t == 1 && b.note ? b.y : 1e9);
                                      })->y);
    ASSERT_NE(firstY, std::lround(second->y));
    for (const bool selected : {true, false}) {
        if (!selected)
            clickPage(QPointF(600, 15500)); // an empty place near the foot of the page
        ASSERT_EQ(window->selection().isEmpty(), !selected);
        trigger("actPlayTool");
        ASSERT_NE(bar(), nullptr);
        now += 1; // the stepped clock only goes forward
        bar()->statusUpdate();
        EXPECT_EQ(window->pageView().playCursor().y1(), selected ? std::lround(second->y) : firstY);
        playToEnd();
        EXPECT_EQ(bar(), nullptr);
    }
}

TEST_F(Playback, BadScoresAreToldAndNothingIsLost)
{
    // Nothing to play: a new document, and a score whose note records hold no notes.
    trigger("actPlayAll");
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Msg_NoNotesToPlay")});

    struct Case {
        const char* sql;
        QStringList told;
    };
    const Case cases[] = {
        {"update header set speed = 0", {QStringLiteral("Msg_TempoZero")}},
        {"update header set speed = 10000", {QStringLiteral("Msg_TempoVeryFast")}},
        {"delete from tract where t = 1; update tract set q = 300 where t = 0",
         {QStringLiteral("Msg_ProgramOutOfRange")}},
        {"delete from tract; insert into tract (t, n, q, v) values (40, 'x', -2, 0)", {QStringLiteral("Msg_TrackIgnored")}},
    };
    for (const Case& c : cases) {
        openDemo(false);
        Database& db = window->session().cursor().database();
        for (const QString& sql : QString::fromLatin1(c.sql).split(QStringLiteral("; ")))
            ASSERT_TRUE(db.exec(sql.toUtf8().constData())) << c.sql;
        ui.statuses.clear();
        ui.messages.clear();
        trigger("actPlayAll");
        ASSERT_NE(bar(), nullptr) << c.sql;
        EXPECT_TRUE(ui.messages.isEmpty()) << c.sql;
        bool told = false;
        for (const QString& s : ui.statuses)
            told = told || s.contains(c.told.front());
        EXPECT_TRUE(told) << c.sql << " " << ui.statuses.join(QLatin1Char('/')).toStdString();
        now += 1;
        bar()->statusUpdate();
        playToEnd();
        EXPECT_EQ(bar(), nullptr) << c.sql;
        // The rows stay as they were: nothing rewritten behind the user's back.
        TableCursor& cur = window->session().cursor();
        ASSERT_TRUE(cur.query(Query::TractOrderByT));
        if (QByteArray(c.sql).contains("q = 300")) {
            ASSERT_FALSE(cur.eof());
            EXPECT_EQ(cur.integer(u"q"), 300);
        }
        EXPECT_FALSE(window->session().isModified()) << c.sql;
    }

    // A score whose music lines are not note records.
    openDemo(false);
    Database& db = window->session().cursor().database();
    ASSERT_TRUE(db.exec("update mem set note = 0 where t = 1"));
    ui.messages.clear();
    trigger("actPlayAll");
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Msg_NoNotesToPlay")});
}

TEST_F(Playback, TheInstrumentDialogWritesTheTracksAndUndoTakesThemBack)
{
    openDemo(false);
    ui.instruments = [](playback::InstrumentSettings& s) {
        EXPECT_EQ(s.rows().size(), 2);
        s.add(2, 40);
        s.chooseProgram(0, 73);
        s.add(2, 41); // track 2 has its violin already
        s.remove(1);
    };
    trigger("actInstruments");
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_TrackInUse")});
    auto tracks = [this] {
        QStringList out;
        TableCursor& c = window->session().cursor();
        c.query(Query::TractOrderByT);
        for (; !c.eof(); c.moveNext())
            out << c.text(u"t") + QLatin1Char('=') + c.text(u"q");
        return out;
    };
    EXPECT_EQ(tracks(), (QStringList{QStringLiteral("0=73"), QStringLiteral("2=40")}));
    EXPECT_TRUE(window->session().isModified());
    ASSERT_TRUE(window->action(QStringLiteral("actUndo"))->isEnabled());
    trigger("actUndo");
    EXPECT_EQ(tracks(), (QStringList{QStringLiteral("0=0"), QStringLiteral("1=0")}));

    // Closing the dialog without a change leaves no undo step.
    ui.instruments = nullptr;
    const bool undoBefore = window->session().canUndo();
    trigger("actInstruments");
    EXPECT_EQ(window->session().canUndo(), undoBefore);
}

// With the window's own message strip: the notice stays readable while the music plays.
TEST_F(Playback, TheWindowsMessageStripSaysThatTheMusicPlaysSilently)
{
    MainWindow own(program.folder(), language, nullptr);
    own.playCommands().setSequencerFactory([this] {
        return std::make_unique<playback::Sequencer>(playback::Sequencer::Output::Silent, QString(), [this] { return now; });
    });
    own.start(QString());
    own.resize(1280, 860);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    openDemo(false);
    const QString copy = program.path(QStringLiteral("demo.krm"));
    ASSERT_TRUE(own.session().openPath(copy));
    own.action(QStringLiteral("actPlayAll"))->trigger();
    ASSERT_NE(own.playCommands().playBar(), nullptr);
    EXPECT_EQ(own.statusBar()->currentMessage(), QStringLiteral("Msg_PlaySilent"));
    QTest::qWait(20);
    EXPECT_GT(own.statusBar()->width(), 600);
    now = 600'000;
    own.playCommands().playBar()->statusUpdate();
    EXPECT_EQ(own.playCommands().playBar(), nullptr);
    own.session().closeAll();
}

// The pictures of the documentation (saved when KANTOREL_SHOTS names a folder).
TEST_F(Playback, PicturesOfThePlayBarAndTheInstrumentDialog)
{
    openDemo(false);
    trigger("actPlayAll");
    ASSERT_NE(bar(), nullptr);
    // Some seconds into the music: the cursor stands in the first line of the song.
    now = 5200;
    bar()->statusUpdate();
    const QLineF at = window->pageView().playCursor();
    ASSERT_FALSE(at.isNull());
    EXPECT_GT(at.x1(), 2000);
    EXPECT_EQ(bar()->timeText().left(6), QLatin1String("00:05/"));
    QTest::qWait(20);
    // The window with the play bar where it stands over it.
    QPixmap shot = window->grab();
    {
        QPainter p(&shot);
        const QPoint place = window->mapFromGlobal(bar()->mapToGlobal(QPoint(0, 0)));
        p.drawPixmap(place, bar()->grab());
    }
    // The red cursor is on the page as shown.
    const QImage canvas = window->pageView().canvas()->grab().toImage();
    const QRect line = window->pageView().toCanvas(QRectF(at.p1(), at.p2()));
    const QColor c = canvas.pixelColor(line.left(), line.center().y());
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 80);
    const QString dir = qEnvironmentVariable("KANTOREL_SHOTS");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/play-bar.png"));
    playToEnd();

    playback::InstrumentSettings settings(window->session().cursor(), ui,
                                          [this](const QString& k) { return language.lookup(k); });
    settings.add(2, 40);
    settings.add(3, 73);
    InstrumentDialog dialog(settings, [this](const QString& k) { return language.lookup(k); }, window.get());
    dialog.show();
    QTest::qWait(20);
    auto* tracks = dialog.findChild<QListWidget*>(QStringLiteral("lstTrack"));
    auto* programs = dialog.findChild<QListWidget*>(QStringLiteral("lstProgram"));
    ASSERT_TRUE(tracks && programs);
    EXPECT_EQ(tracks->count(), 4);
    EXPECT_EQ(programs->count(), 128);
    // Choosing a line shows its instrument; clicking another gives it to the track.
    tracks->setCurrentRow(2);
    EXPECT_EQ(programs->currentRow(), 40);
    const QRect item = programs->visualItemRect(programs->item(41));
    programs->scrollToItem(programs->item(41));
    QTest::mouseClick(programs->viewport(), Qt::LeftButton, {}, programs->visualItemRect(programs->item(41)).center());
    Q_UNUSED(item);
    EXPECT_EQ(settings.rows()[2].program, 41);
    EXPECT_EQ(tracks->currentRow(), 2);
    if (!dir.isEmpty())
        dialog.grab().save(dir + QStringLiteral("/instrument-dialog.png"));
}

} // namespace kantorel::test
