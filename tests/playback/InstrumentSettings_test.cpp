/*
 * Tests the instrument side of playback: the fixed list of General MIDI program names,
 * InstrumentSettings editing the tract table directly, and the play checks. Those checks report
 * damaged instrument rows, odd tempos and runs that produced nothing. The Doc fixture binds a
 * cursor to a fresh document and counts how often the settings ask for a snapshot. Its tract()
 * reads the table back as t:q:n text, so whole tables compare in one line.
 */
#include "playback/GmPrograms.h"
#include "playback/InstrumentSettings.h"
#include "playback/PlayChecks.h"
#include "playback/PlayKey.h"
#include "playback/PlayRun.h"

#include "FakeUi.h"
#include "store/TableCursor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

namespace {

struct Doc {
    test::TempProgramFolder folder;
    TableCursor cursor;
    test::FakeUi ui;
    int snapshots = 0;
    Doc() { EXPECT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("i.krm")))); }
    // The snapshot callback is asked before a change. Returning allowChange false makes every edit
    // fail without touching the table.
    InstrumentSettings settings(bool allowChange = true)
    {
        return InstrumentSettings(cursor, ui, test::keyAsText, [this, allowChange] {
            ++snapshots;
            return allowChange;
        });
    }
    QStringList tract()
    {
        QStringList out;
        cursor.query(Query::TractOrderByT);
        for (; !cursor.eof(); cursor.moveNext())
            out << QStringLiteral("%1:%2:%3").arg(cursor.text(u"t"), cursor.text(u"q"), cursor.text(u"n"));
        return out;
    }
};

} // namespace

TEST(GmPrograms, EveryProgramHasItsEntry)
{
    const QStringList& all = gmProgramEntries();
    ASSERT_EQ(all.size(), 128);
    EXPECT_EQ(all[0], QStringLiteral("0 大钢琴（声学钢琴）"));
    EXPECT_EQ(all[40], QStringLiteral("40 小提琴"));
    EXPECT_EQ(all[73], QStringLiteral("73 长笛"));
    EXPECT_EQ(all[76], QStringLiteral("76 中文名称暂缺"));
    EXPECT_EQ(all[113], QStringLiteral("113 中文名称暂缺"));
    EXPECT_EQ(all[127], QStringLiteral("127 枪声"));
    // Each entry must begin with its own index and a space, so the number shown matches the
    // program sent.
    for (int i = 0; i < 128; ++i)
        EXPECT_TRUE(all[i].startsWith(QString::number(i) + QLatin1Char(' '))) << i;
    EXPECT_TRUE(gmProgramEntry(128).isEmpty());
    EXPECT_TRUE(gmProgramEntry(-1).isEmpty());
}

TEST(InstrumentSettings, AddChooseAndRemoveGoStraightIntoTheDocument)
{
    Doc d;
    InstrumentSettings s = d.settings();
    // A new document has a piano on tracks 0 and 1.
    EXPECT_EQ(s.trackLines(), (QStringList{QStringLiteral("Msg_InsTrackTxt"), QStringLiteral("Msg_InsTrackTxt")}));
    EXPECT_EQ(s.trackChoices().size(), 16);

    // add takes a track and a program, while chooseProgram takes a dialog line. The n column is
    // filled with the program's list entry.
    EXPECT_TRUE(s.add(5, 40));
    EXPECT_TRUE(s.chooseProgram(0, 73)); // line 0 is track 0
    EXPECT_EQ(d.tract(), (QStringList{QStringLiteral("0:73:73 长笛"), QStringLiteral("1:0:0 大钢琴（声学钢琴）"),
                                      QStringLiteral("5:40:40 小提琴")}));
    EXPECT_EQ(d.snapshots, 1); // one undo step for the whole dialog
    EXPECT_TRUE(s.changed());

    // A track that has an instrument already is refused with a message.
    EXPECT_FALSE(s.add(5, 1));
    EXPECT_EQ(d.ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_TrackInUse")});

    EXPECT_TRUE(s.remove(1)); // track 1
    EXPECT_EQ(d.tract(), (QStringList{QStringLiteral("0:73:73 长笛"), QStringLiteral("5:40:40 小提琴")}));
    // The next play reads the programs.
    const ProgramTable programs = readProgramTable(d.cursor);
    EXPECT_EQ(programs[0], 73);
    // A track left without a row reads as program 0.
    EXPECT_EQ(programs[1], 0);
    EXPECT_EQ(programs[5], 40);

    // Without a selected line, or past the rows, nothing changes.
    EXPECT_FALSE(s.chooseProgram(-1, 3));
    EXPECT_FALSE(s.chooseProgram(2, 3));
    EXPECT_FALSE(s.remove(-1));
    EXPECT_FALSE(s.add(16, 0));
    EXPECT_EQ(d.tract().size(), 2);
}

TEST(InstrumentSettings, RefusedSnapshotChangesNothing)
{
    Doc d;
    const QStringList before = d.tract();
    InstrumentSettings s = d.settings(false);
    EXPECT_FALSE(s.add(3, 3));
    EXPECT_FALSE(s.chooseProgram(0, 3));
    EXPECT_FALSE(s.remove(0));
    EXPECT_EQ(d.tract(), before);
    EXPECT_FALSE(s.changed());
}

TEST(PlayChecks, DamagedInstrumentRowsAndTemposAreToldAndLeftAlone)
{
    Doc d;
    Database& db = d.cursor.database();
    ASSERT_TRUE(db.exec("delete from tract"));
    // Rows with programs outside 0..127 and a track past the 16 channels sit beside one good row.
    ASSERT_TRUE(db.exec("insert into tract (t, n, q, v) values (0, 'x', 300, 0), (1, 'y', -5, 0), (25, 'z', 5, 0),"
                        " (2, 'ok', 7, 0)"));
    const QList<PlayNote> notes = instrumentNotes(d.cursor);
    ASSERT_EQ(notes.size(), 3);
    // The values are the track, the stored program and the value played instead, which is the
    // stored one clamped into 0..127.
    EXPECT_EQ(notes[0], (PlayNote{QStringLiteral("Msg_ProgramOutOfRange"), {"0", "300", "127"}}));
    EXPECT_EQ(notes[1], (PlayNote{QStringLiteral("Msg_ProgramOutOfRange"), {"1", "-5", "0"}}));
    EXPECT_EQ(notes[2], (PlayNote{QStringLiteral("Msg_TrackIgnored"), {"25"}}));
    const ProgramTable programs = readProgramTable(d.cursor);
    EXPECT_EQ(programs[0], 127);
    EXPECT_EQ(programs[1], 0);
    EXPECT_EQ(programs[2], 7);
    // The dialog shows them as they are; nothing was rewritten.
    InstrumentSettings s = d.settings();
    // Reading rows for the dialog takes no snapshot, so opening it alone leaves no undo step.
    ASSERT_EQ(s.rows().size(), 4);
    EXPECT_EQ(s.rows()[0].program, 300);
    EXPECT_EQ(d.snapshots, 0);

    struct Case {
        int speed;
        const char* key;
    };
    // A speed of zero or below, or a very large one, gives a note carrying the speed as text; 88
    // and 1000 pass unremarked.
    const Case cases[] = {{0, "Msg_TempoZero"}, {-4, "Msg_TempoZero"}, {10'000, "Msg_TempoVeryFast"}, {88, nullptr},
                          {1000, nullptr}};
    for (const Case& c : cases) {
        ASSERT_TRUE(db.exec("update header set speed = ?", {c.speed}));
        const auto note = tempoNote(d.cursor);
        if (c.key) {
            ASSERT_TRUE(note.has_value()) << c.speed;
            EXPECT_EQ(note->key, QLatin1String(c.key));
            EXPECT_EQ(note->values, QStringList{QString::number(c.speed)});
        } else {
            EXPECT_FALSE(note.has_value()) << c.speed;
        }
    }
    // Placeholders are numbered from one, and every occurrence is filled.
    EXPECT_EQ(fillValues(QStringLiteral("[V1] and [V2], [V1]"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a and b, a"));
}

TEST(PlayChecks, RunsThatCannotBePlayedSayWhy)
{
    PlayRunResult none;
    none.ran = true;
    // A run that happened but played no records is reported as having no notes.
    EXPECT_EQ(playRunProblem(none)->key, QLatin1String("Msg_NoNotesToPlay"));
    PlayRunResult busy; // a run that did not happen says nothing
    EXPECT_FALSE(playRunProblem(busy).has_value());
    PlayRunResult unwritable = none;
    unwritable.recordsPlayed = 1;
    unwritable.positionEnd = 15;
    unwritable.midiPath = QStringLiteral("/w/data.tmp");
    unwritable.midiError = QStringLiteral("disk full");
    // A failed write of the play file is reported with its path and the error text. With no error,
    // the same run says nothing.
    EXPECT_EQ(playRunProblem(unwritable),
              (PlayNote{QStringLiteral("Err_PlayFileNotWritten"), {"/w/data.tmp", "disk full"}}));
    unwritable.midiError.clear();
    EXPECT_FALSE(playRunProblem(unwritable).has_value());
}
