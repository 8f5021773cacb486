/*
 * Tests MidiImportFlow through a fake UI and a layout callback that only writes down what it is
 * given. Flow bundles a temporary program folder, the fake UI and the flow; open() queues a path
 * in the fake's openFiles and then calls openFile, so the file dialog answers with that path. The
 * tests cover choosing a file, the form the dialog opens with, applying a form, and refusing files
 * that cannot be read or have changed; messages are compared as the keys the flow shows.
 */
#include "midiimport/ImportFlow.h"

#include "FakeUi.h"
#include "MidiBuilder.h"
#include "TestSupport.h"
#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::midiimport;
using kantorel::test::midiFile;
using kantorel::test::TrackBuilder;

namespace {

// Quarter-note length in ticks, the same 480 the header-built files below pass as their division.
constexpr quint32 Q = 480;

// A melody track (C D E F, then G held for a half note) and a bass track without a name.
QByteArray twoTracks()
{
    TrackBuilder melody;
    melody.name(0, "Melody");
    melody.note(60, Q).note(62, Q).note(64, Q).note(65, Q).note(67, 2 * Q).end();
    TrackBuilder bass;
    // A C held for a whole note then a G for a half note; the track has no name event, so the flow
    // lists it under Msg_TrackName.
    bass.note(48, 4 * Q).note(43, 2 * Q).end();
    return midiFile({melody, bass});
}

struct Flow {
    test::TempProgramFolder folder;
    test::FakeUi ui;
    QList<std::vector<MidiTrack>> created;
    QList<ImportSettings> settingsUsed;
    // Records each call's tracks and settings and reports one record, so the tests can check
    // exactly what apply handed to the layout.
    MidiImportFlow flow{ui, test::keyAsText, [this](const std::vector<MidiTrack>& tracks, const ImportSettings& s) {
                            created << tracks;
                            settingsUsed << s;
                            MidiLayoutResult r;
                            r.records = 1;
                            return r;
                        }};

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.path(name);
        test::writeAll(path, bytes);
        return path;
    }
    bool open(const QString& path)
    {
        // The path must be queued before openFile, which takes its answer from openFiles; with
        // nothing queued it returns false.
        ui.openFiles.push_back(path);
        return flow.openFile();
    }
};

} // namespace

TEST(ImportFlow, ChoosingAFileListsItsTracksAndChecksTheMelody)
{
    Flow f;
    // No queued path acts as a cancelled dialog: false, and the track list stays empty.
    EXPECT_FALSE(f.flow.openFile()) << "the file dialog was cancelled";
    EXPECT_TRUE(f.flow.trackItems().isEmpty());

    ASSERT_TRUE(f.open(f.write(QStringLiteral("song.mid"), twoTracks())));
    // One list item per track.
    EXPECT_EQ(f.flow.trackItems(), QStringList({QStringLiteral("Msg_MIDIOpenTxt"), QStringLiteral("Msg_MIDIOpenTxt")}))
        << "the pattern is a key here; its placeholders are filled by the list text rule";
    ASSERT_EQ(f.flow.tracks().size(), 2u);
    EXPECT_EQ(f.flow.tracks()[0].name, QStringLiteral("Melody"));
    EXPECT_EQ(f.flow.tracks()[1].name, QStringLiteral("Msg_TrackName"));
    const ImportForm form = f.flow.openingForm();
    EXPECT_EQ(form.current, 0);
    EXPECT_EQ(form.checked, QList<int>({0}));
    EXPECT_TRUE(f.ui.messages.isEmpty());
}

TEST(ImportFlow, ApplyReadsAgainWithTheFormsSettingsAndImportsTheCheckedTracks)
{
    Flow f;
    ASSERT_TRUE(f.open(f.write(QStringLiteral("song.mid"), twoTracks())));

    ImportForm form = f.flow.openingForm();
    // With no current item apply refuses and the layout callback is never called.
    form.current = -1;
    EXPECT_FALSE(f.flow.apply(form)) << "no current item: nothing happens";
    EXPECT_TRUE(f.created.isEmpty());

    // G major lowered: G (67) becomes "1"; 2/4, three bars per line, no ties.
    form.current = 0;
    form.checked = {0, 1};
    form.numerator = 2;
    form.denominator = 4;
    // The key is given as its index in importKeyNames, and the semitones come from that key;
    // lowering them turns G into the -7 checked below.
    form.key = int(importKeyNames().indexOf(QStringLiteral("G")));
    form.semitones = importKeySemitones(form.key);
    form.raise = false;
    form.fixBars = true;
    form.barsPerLine = 3;
    form.ties = false;
    form.ignoreChords = true;
    EXPECT_TRUE(f.flow.apply(form));
    ASSERT_EQ(f.created.size(), 1);
    const std::vector<MidiTrack>& tracks = f.created[0];
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_TRUE(tracks[0].selected);
    EXPECT_TRUE(tracks[1].selected);
    // Two beats a bar, a fifth lower: F G | A A# | C (a half note) in the octave below.
    EXPECT_EQ(tracks[0].text, QStringLiteral("*4 *5/*6 <*6/1:/"));
    const ImportSettings& s = f.settingsUsed[0];
    EXPECT_EQ(s.barLength(), 16);
    EXPECT_EQ(s.transposition, -7);
    EXPECT_EQ(s.barsPerLine, 3);
    EXPECT_FALSE(s.ties);
    EXPECT_TRUE(s.ignoreChords);

    // The dialog opens next time on 4/4 and C, with the check boxes as last used.
    const ImportForm again = f.flow.openingForm();
    EXPECT_EQ(again.numerator, 4);
    EXPECT_EQ(again.denominator, 4);
    EXPECT_EQ(again.key, 0);
    EXPECT_EQ(again.semitones, 0);
    EXPECT_EQ(again.barsPerLine, 4);
    EXPECT_TRUE(again.fixBars);
    EXPECT_FALSE(again.ties);
    EXPECT_TRUE(again.ignoreChords);
    EXPECT_FALSE(again.ignoreRests);
}

TEST(ImportFlow, AFileThatCannotBeReadIsRefusedWithAMessageAndAnEmptyList)
{
    // 65,535 real track chunks, each holding only its end.
    QByteArray many = test::midiHeader(1, 65535, 480);
    const QByteArray endOnly = TrackBuilder().end().chunk();
    for (int i = 0; i < 65535; ++i)
        many += endOnly;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"an empty file", QByteArray()},
        {"65,535 tracks", many},
        {"format 0", test::midiFile({TrackBuilder().note(60, Q).end()}, 480, 0)},
        {"not MIDI at all", QByteArray("<html>not a MIDI file</html>")},
    };
    // Each case first opens a good file, so the empty list afterwards shows that the bad file
    // cleared the earlier tracks.
    for (const Case& c : cases) {
        Flow f;
        ASSERT_TRUE(f.open(f.write(QStringLiteral("song.mid"), twoTracks())));
        ASSERT_EQ(f.flow.trackItems().size(), 2);
        const QString bad = f.write(QStringLiteral("bad.mid"), c.bytes);
        // openFile still returns true, since a file was chosen; the failed read shows only as the
        // message and the empty list.
        EXPECT_TRUE(f.open(bad)) << c.what;
        EXPECT_TRUE(f.flow.trackItems().isEmpty()) << c.what;
        ASSERT_EQ(f.ui.messages.size(), 1) << c.what;
        // The message starts with the two keys and a CRLF, and the next check requires a reason
        // after them.
        EXPECT_TRUE(f.ui.messages[0].startsWith(QStringLiteral("Msg_Tips|Err_MIDILoad\r\n"))) << c.what;
        EXPECT_GT(f.ui.messages[0].size(), QStringLiteral("Msg_Tips|Err_MIDILoad\r\n").size()) << c.what << ": the reason is given";
        // The chosen name is kept even though the file could not be read.
        EXPECT_EQ(f.flow.fileName(), bad);
        EXPECT_FALSE(f.flow.apply(f.flow.openingForm())) << c.what;
        EXPECT_TRUE(f.created.isEmpty()) << c.what;
    }
}

TEST(ImportFlow, AFileThatChangedSinceItWasChosenIsReportedOnApply)
{
    Flow f;
    const QString path = f.write(QStringLiteral("song.mid"), twoTracks());
    ASSERT_TRUE(f.open(path));
    // The file is emptied after it was chosen, so the read that apply repeats fails and reports
    // the load error instead of laying anything out.
    test::writeAll(path, QByteArray());
    ImportForm form = f.flow.openingForm();
    EXPECT_FALSE(f.flow.apply(form));
    EXPECT_TRUE(f.created.isEmpty());
    ASSERT_EQ(f.ui.messages.size(), 1);
    EXPECT_TRUE(f.ui.messages[0].startsWith(QStringLiteral("Msg_Tips|Err_MIDILoad")));
}
