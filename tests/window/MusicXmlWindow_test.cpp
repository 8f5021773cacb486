// MusicXML from the window: export through the save dialog, import of a score
// into a new document through the import options.
#include "WindowFixture.h"

#include "app/dialogs/MusicXmlImportDialog.h"
#include "store/TableCursor.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>

namespace kantorel::test {

namespace {

// A song of two parts in G major: a voice with a verse of lyrics over a piano
// bass that holds a fermata, which notation code cannot write.
const char* const kTwoPartSong = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <work><work-title>Little Song</work-title></work>
  <part-list>
    <score-part id="P1"><part-name>Voice</part-name></score-part>
    <score-part id="P2"><part-name>Piano</part-name></score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>2</divisions><key><fifths>1</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time></attributes>
      <note><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type><lyric number="1"><syllabic>single</syllabic><text>sing</text></lyric></note>
      <note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type><lyric number="1"><syllabic>single</syllabic><text>a</text></lyric></note>
      <note><pitch><step>B</step><octave>4</octave></pitch><duration>4</duration><type>half</type><lyric number="1"><syllabic>single</syllabic><text>song</text></lyric></note>
    </measure>
    <measure number="2">
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>8</duration><type>whole</type><lyric number="1"><syllabic>single</syllabic><text>now</text></lyric></note>
      <barline location="right"><bar-style>light-heavy</bar-style></barline>
    </measure>
  </part>
  <part id="P2">
    <measure number="1">
      <attributes><divisions>2</divisions><key><fifths>1</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time></attributes>
      <note><pitch><step>G</step><octave>3</octave></pitch><duration>8</duration><type>whole</type></note>
    </measure>
    <measure number="2">
      <note><pitch><step>D</step><octave>3</octave></pitch><duration>8</duration><type>whole</type><notations><fermata/></notations></note>
      <barline location="right"><bar-style>light-heavy</bar-style></barline>
    </measure>
  </part>
</score-partwise>
)";

// The note and lyric records of a document, in page and top-edge order, as
// "layer|text" lines.
QStringList musicOf(TableCursor& cursor, int pages)
{
    // Each page's records are walked in the order pageRecords gives. Note and lyric layers are
    // kept, bar-count records are dropped, and each record becomes "layer|text". The window's
    // session and a cursor bound to the command-line tool's output both pass through here, so the
    // two lists can be compared line for line.
    QStringList out;
    for (int page = 0; page < pages; ++page)
        for (const Record& r : pageRecords(cursor, page))
            if (r.t == int(Layer::Note) || r.t == int(Layer::Lyric))
                if (recordKind(r) != RecordKind::BarCount)
                    out << QString::number(r.t) + QLatin1Char('|') + r.datap;
    return out;
}

} // namespace

// Fixture for MusicXML export and import driven through the window's actions. Dialogs are answered
// from the queues in ui, and results are checked against messages built from the English language
// file.
class MusicXmlWindow : public WindowTest {
protected:
    // In English from the start: the part lines and messages read as users see
    // them, and the layers' fonts are faces that exist.
    void SetUp() override
    {
        // The language is loaded before the base SetUp, so the English text is already in place
        // when that set-up runs.
        language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
        WindowTest::SetUp();
    }
    // How a message box of the window with the text of `key` begins.
    QString told(const char* key) const
    {
        // Builds the message-box title and a bar, then the message text cut at its first "[V1]"
        // marker. That gives the fixed beginning of the message, whatever later fills the marker.
        // For example, a text "Cannot write [V1] now" gives the prefix "Cannot write ".
        return language.lookup(QStringLiteral("Msg_Tips")) + QLatin1Char('|')
               + language.lookup(QString::fromLatin1(key)).section(QStringLiteral("[V1]"), 0, 0);
    }
    int messagesWith(const QString& text) const
    {
        // Counts the messages that contain the text, not how often it occurs, so one message
        // naming fermatas twice still counts as 1.
        return int(std::count_if(ui.messages.begin(), ui.messages.end(), [&](const QString& m) { return m.contains(text); }));
    }
};

TEST_F(MusicXmlWindow, ExportWritesTheSameBytesAsTheCommandLineToolAndAsksBeforeReplacing)
{
    const QString demo = openDemo();
    const QString out = program.path(QStringLiteral("window.musicxml"));
    // Each trigger takes one queued save choice: the path, and the filter entry 0.
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    trigger("actExportMusicXml");
    ASSERT_TRUE(QFile::exists(out));

    const QString cliOut = program.path(QStringLiteral("cli.musicxml"));
    const CliResult r = runCli({QStringLiteral("export-musicxml"), demo, cliOut});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray expected = readAll(cliOut);
    // Without lyrics in the demo, the byte comparison below would not cover the lyric export.
    ASSERT_TRUE(expected.contains("<lyric ")) << "the demo travels with its lyrics";
    EXPECT_EQ(readAll(out), expected);
    EXPECT_TRUE(ui.asked.isEmpty()) << "a new file is not asked about";
    // One proposed name means the save dialog was shown exactly once.
    EXPECT_EQ(ui.proposedNames.size(), 1);

    // The file exists now: No keeps it, Yes replaces it.
    writeAll(out, "kept");
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    // With No queued, the file keeps "kept". Exactly one question is asked, and it reads as the
    // overwrite message followed by the path.
    ui.answers = {UiPort::Answer::No};
    trigger("actExportMusicXml");
    EXPECT_EQ(readAll(out), QByteArray("kept"));
    EXPECT_EQ(ui.asked, QStringList({told("Msg_OverwriteFiles") + out}));
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    // With Yes queued, the file is replaced with the same bytes the command-line tool wrote.
    ui.answers = {UiPort::Answer::Yes};
    trigger("actExportMusicXml");
    EXPECT_EQ(readAll(out), expected);

    // A place that cannot be written is told once; cancelling says nothing; the
    // document is not changed by exporting.
    ui.saveFiles.push_back(UiPort::SaveChoice{program.path(QStringLiteral("no/such/folder/x.musicxml")), 0});
    trigger("actExportMusicXml");
    // The missing folder makes the export fail with exactly one message.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(told("Err_MusicXmlWrite"))) << ui.messages[0].toStdString();
    // A null save choice stands for a cancelled dialog, so the message count stays at 1.
    ui.saveFiles.push_back(std::nullopt);
    trigger("actExportMusicXml");
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(window->session().isModified());
}

// Each case pairs the dialog's choice (parts, semitones, bars per line, where -1 means not fixed)
// with the command-line options that should give the same records. Two parts with free bars give
// one note and one lyric record. Fixing one bar per line splits the two measures into two of each.
// The piano alone has no lyrics.
TEST_F(MusicXmlWindow, ImportLaysThePartsAsTheCommandLineToolDoesWithTheLyricsUnderTheVoice)
{
    const QString song = write(QStringLiteral("song.musicxml"), kTwoPartSong);
    const struct {
        MusicXmlImportChoice choice;
        QStringList cliOptions;
        int noteRecords;
        int lyricRecords;
    } cases[] = {
        {{{1, 2}, 0, -1}, {}, 1, 1},
        {{{1, 2}, 2, 1}, {QStringLiteral("--transpose"), QStringLiteral("2"), QStringLiteral("--bars-per-line"), QStringLiteral("1")}, 2, 2},
        {{{2}, 0, -1}, {QStringLiteral("--parts"), QStringLiteral("2")}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cliOptions.join(QLatin1Char(' ')).toStdString());
        // The document count is taken before importing, to check that exactly one document is
        // added. It also names this case's command-line output file.
        const int documents = window->session().count();
        ui.messages.clear();
        // The shown parts are cleared so that the size check counts only this case's dialog.
        ui.musicXmlPartsShown.clear();
        ui.openFiles.push_back(song);
        ui.musicXmlImports.push_back(c.choice);
        trigger("actImportMusicXml");

        // The dialog listed both parts, every one offered.
        ASSERT_EQ(ui.musicXmlPartsShown.size(), 1);
        EXPECT_EQ(ui.musicXmlPartsShown[0],
                  QStringList({QStringLiteral("1. Voice (2 measures)"), QStringLiteral("2. Piano (2 measures)")}));
        // The dialog is offered every part checked, even when the case then chooses only the
        // piano.
        EXPECT_EQ(ui.musicXmlOffered.last().parts, QList<int>({1, 2}));
        // A new untitled document, current and marked changed.
        ASSERT_EQ(window->session().count(), documents + 1);
        EXPECT_TRUE(window->session().isUntitled());
        EXPECT_TRUE(window->session().isModified());

        const QStringList music = musicOf(window->session().cursor(), window->session().pageCount());
        // Records on layer 1 are the notes and records on layer 2 are the lyrics.
        EXPECT_EQ(music.filter(QRegularExpression(QStringLiteral("^1\\|"))).size(), c.noteRecords);
        EXPECT_EQ(music.filter(QRegularExpression(QStringLiteral("^2\\|"))).size(), c.lyricRecords);
        for (const QString& m : music)
            if (m.startsWith(QLatin1String("1|")))
                EXPECT_EQ(m.count(QStringLiteral("\r\n")), c.choice.parts.size() - 1) << "a line per part";
        if (c.lyricRecords > 0) {
            const QString lyrics = music.filter(QRegularExpression(QStringLiteral("^2\\|"))).join(QLatin1Char(' '));
            // The verse must come out in its order across the lyric records, however they are
            // split by lines.
            EXPECT_TRUE(lyrics.contains(QRegularExpression(QStringLiteral("sing.*a.*song.*now")))) << lyrics.toStdString();
        }

        // The same records as the command-line tool makes of the same file.
        const QString cliOut = program.path(QStringLiteral("cli%1.krm").arg(documents));
        const CliResult r = runCli(QStringList({QStringLiteral("import-musicxml"), song, cliOut}) + c.cliOptions);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        TableCursor cli;
        ASSERT_TRUE(cli.bind(cliOut));
        // At least one page is read from the command-line tool's output, even if the window
        // reports no pages.
        EXPECT_EQ(musicOf(cli, std::max(1, window->session().pageCount())), music);

        // The fermata is told once, in one message, when the piano is imported.
        EXPECT_EQ(messagesWith(QStringLiteral("fermatas")), c.choice.parts.contains(2) ? 1 : 0)
            << ui.messages.join(QLatin1Char('|')).toStdString();
        // Equality with the fermata count means no other message was shown.
        EXPECT_EQ(ui.messages.size(), messagesWith(QStringLiteral("fermatas"))) << ui.messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(MusicXmlWindow, AFileThatCannotBeReadOrNoPartChosenImportsNothing)
{
    openDemo();
    const int documents = window->session().count();
    // The demo's record count, which every failed import must leave unchanged.
    const int before = int(records().size());
    const QString song = write(QStringLiteral("song.musicxml"), kTwoPartSong);
    // A document type declaring an external entity must be refused with the read message.
    const QString entity = write(QStringLiteral("entity.musicxml"),
                                 R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY e SYSTEM "file:///etc/passwd">]>)"
                                 R"(<score-partwise>&e;</score-partwise>)");
    // Four header bytes followed by 60 zero bytes: a file that cannot be read as a score.
    const QString broken = write(QStringLiteral("broken.mxl"), QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
    const struct {
        QString file;
        std::optional<MusicXmlImportChoice> choice;
        const char* message; // the key of the message; empty: none
    } cases[] = {
        {entity, std::nullopt, "Err_MusicXmlRead"},
        {broken, std::nullopt, "Err_MusicXmlRead"},
        {program.path(QStringLiteral("none.musicxml")), std::nullopt, "Err_MusicXmlRead"},
        {song, MusicXmlImportChoice{{}, 0, -1}, "Err_MusicXmlNoPart"},
        {song, std::nullopt, ""}, // the dialog cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui.messages.clear();
        ui.openFiles.push_back(c.file);
        ui.musicXmlImports.push_back(c.choice);
        trigger("actImportMusicXml");
        // An empty key means that no message is expected at all.
        if (*c.message) {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_TRUE(ui.messages[0].startsWith(told(c.message))) << ui.messages[0].toStdString();
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
        EXPECT_EQ(window->session().count(), documents) << "no new document";
        EXPECT_EQ(int(records().size()), before) << "the open document keeps its records";
        // Cleared after each case, so a queued choice left unused by a failed read cannot be taken
        // by the next case's dialog.
        ui.musicXmlImports.clear();
    }
}

TEST_F(MusicXmlWindow, TheDialogReturnsTheCheckedPartsTheTranspositionAndTheBarsPerLine)
{
    QStringList parts;
    for (int i = 1; i <= 22; ++i)
        parts << QStringLiteral("part %1").arg(i);
    // The dialog is prefilled with parts 1, 2 and 21, a transposition of -3 and bars not fixed.
    MusicXmlImportDialog dlg(parts, MusicXmlImportChoice{{1, 2, 21}, -3, -1}, {}, window.get());
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("lstParts"));
    ASSERT_EQ(list->count(), 22);
    // Only the first 20 parts can become lines: the others cannot be checked.
    EXPECT_TRUE(list->item(19)->flags() & Qt::ItemIsEnabled);
    // Item 19 is part 20, the last one that can be checked; item 20 is part 21.
    EXPECT_FALSE(list->item(20)->flags() & Qt::ItemIsEnabled);
    // Part 21 is dropped from the choice because it cannot be checked. The other fields come back
    // as they were given.
    EXPECT_EQ(dlg.choice(), (MusicXmlImportChoice{{1, 2}, -3, -1}));

    auto* bars = dlg.findChild<QSpinBox*>(QStringLiteral("spnBars"));
    // While bars are not fixed, the spin box is disabled and the choice carries -1.
    EXPECT_FALSE(bars->isEnabled()) << "bars per line count only when fixed";
    dlg.findChild<QCheckBox*>(QStringLiteral("chkFixBars"))->setChecked(true);
    EXPECT_TRUE(bars->isEnabled());
    bars->setValue(3);
    list->item(1)->setCheckState(Qt::Unchecked);
    // Item 1 is part 2 and item 4 is part 5, so the checked parts become 1 and 5. With 5 semitones
    // and 3 bars, the choice is {1, 5}, 5, 3.
    list->item(4)->setCheckState(Qt::Checked);
    dlg.findChild<QSpinBox*>(QStringLiteral("spnSemitones"))->setValue(5);
    EXPECT_EQ(dlg.choice(), (MusicXmlImportChoice{{1, 5}, 5, 3}));
}

} // namespace kantorel::test
