/*
 * Drives the command-line tool through runCli on documents and MIDI files in a temporary program
 * folder. makeDocument writes note records, noteTexts reads them back top to bottom, and ownLines
 * keeps only the command's own stderr lines. The tests cover export, import, transpose and play,
 * and check exit codes, printed output and whether files changed. A refused command must leave
 * every file as it was and create no output file.
 */
#include "store/TableCursor.h"

#include "MidiBuilder.h"
#include "TestSupport.h"
#include "playback/DocumentSupport.h"
#include "playback/QtPrinting.h"
#include "playback/WavData.h"
#include "services/Language.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using kantorel::test::CliResult;
using kantorel::test::runCli;

namespace {

// A document with the given note records on page 0, one below the other.
QString makeDocument(const test::TempProgramFolder& folder, const QString& name, const QStringList& records)
{
    const QString path = folder.newDocument(name);
    TableCursor c;
    c.bind(path);
    // Records start at y 1000 and each one sits 1000 lower, so ordering by y later returns them in
    // list order.
    float y = 1000;
    for (const QString& text : records) {
        test::addRecord(c, text, 0, y);
        y += 1000;
    }
    return path;
}

QStringList noteTexts(const QString& document)
{
    TableCursor c;
    c.bind(document);
    QStringList out;
    c.query(Query::MemOrderByY);
    // The datap field holds a record's notation text.
    for (; !c.eof(); c.moveNext())
        out << c.text(u"datap");
    return out;
}

// The command's own lines on stderr, without Qt's note about a missing runtime
// directory, which is the environment's and not the command's.
QStringList ownLines(const QString& err)
{
    QStringList out;
    // SkipEmptyParts drops the empty piece after a final newline, so one message counts as one
    // line.
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            out << line;
    return out;
}

} // namespace

TEST(MidiCommands, ExportThenImport)
{
    test::TempProgramFolder folder;
    // Two lines joined by CRLF, each with two bars. The second line uses the octave-lower mark.
    const QString doc = makeDocument(folder, QStringLiteral("a.krm"), {"1 2 3 4/5 6 7 1/\r\n*1 *5 *1 *5/*1:*5:/"});
    const QString mid = folder.path(QStringLiteral("a.mid"));
    const QByteArray before = test::readAll(doc);
    CliResult r = runCli({"export-midi", doc, mid});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(test::readAll(doc), before); // the document is only read
    EXPECT_TRUE(test::readAll(mid).startsWith("MThd"));

    const QString back = folder.path(QStringLiteral("b.krm"));
    // With one bar per line, each two-bar line is split over two records. Each record holds one
    // bar of both tracks.
    r = runCli({"import-midi", mid, back, "--bars-per-line", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(noteTexts(back), QStringList({"1 2 3 4/\r\n*1 *5 *1 *5/", "5 6 7 1/\r\n*1:*5:/"}));

    // Only the chosen track, in 3/4, transposed.
    r = runCli({"import-midi", mid, back, "--tracks", "2", "--metre", "3/4", "--transpose", "12", "--replace"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Track 2 is the lower line, and 12 semitones up lifts each marked note into the middle
    // octave. Its eight quarters then regroup into bars of three: 1 5 1, then 5 1:, then the
    // remaining 5:.
    EXPECT_EQ(noteTexts(back), QStringList({"1 5 1/5 1:/5:"}));

    // A selection of records.
    const QString two = makeDocument(folder, QStringLiteral("two.krm"), {"1", "2"});
    // Only the second record is exported. The import below overwrites b.krm through --replace,
    // because an existing output is otherwise refused.
    r = runCli({"export-midi", two, mid, "--selection", "2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({"import-midi", mid, back, "--replace"});
    EXPECT_EQ(noteTexts(back), QStringList({"2"}));
}

TEST(MidiCommands, ImportListsAnUnnamedTrackByTheLanguagesText)
{
    test::TempProgramFolder folder;
    const QString mid = folder.path(QStringLiteral("named.mid"));
    // The first track has no name event; the second has one.
    test::writeAll(mid, test::midiFile({test::TrackBuilder().note(60, 480).end(),
                                        test::TrackBuilder().name(0, "Flute").note(64, 480).end()}));
    const CliResult r = runCli({"import-midi", mid, folder.path(QStringLiteral("n.krm"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The program folder the command runs from holds the language it speaks.
    Language language;
    if (!language.load(QStringLiteral(KANTOREL_PROGRAM_DIR "/language.ini")))
        language.load(QStringLiteral(KANTOREL_PROGRAM_DIR "/lang/zh_CN/language.ini"));
    // The text the command is expected to print for a track without a name.
    const QString unnamed = language.lookup(QStringLiteral("Msg_TrackName"));
    // A lookup that returns the key itself is taken to mean the text is missing.
    ASSERT_NE(unnamed, QStringLiteral("Msg_TrackName")); // the file has the text
    EXPECT_TRUE(r.out.contains(QStringLiteral("track 1 \"%1\"").arg(unnamed))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("track 2 \"Flute\""))) << r.out.toStdString();
}

TEST(MidiCommands, Refusals)
{
    test::TempProgramFolder folder;
    const QString doc = makeDocument(folder, QStringLiteral("a.krm"), {"1"});
    const QString formatZero = folder.path(QStringLiteral("zero.mid"));
    test::writeAll(formatZero, test::midiFile({test::TrackBuilder().note(60, 480).end()}, 480, 0));
    const QString good = folder.path(QStringLiteral("good.mid"));
    test::writeAll(good, test::midiFile({test::TrackBuilder().note(60, 480).end()}));
    const QString notADocument = folder.path(QStringLiteral("text.krm"));
    test::writeAll(notADocument, "not a document");

    struct Case {
        const char* why;
        QStringList args;
    };
    // Each case fails for a reason of its own. Each must exit non-zero and say why on stderr.
    const Case cases[] = {
        {"format 0", {"import-midi", formatZero, folder.path(QStringLiteral("x.krm"))}},
        {"existing output", {"import-midi", good, doc}},
        {"no such track", {"import-midi", good, folder.path(QStringLiteral("x.krm")), "--tracks", "3"}},
        {"bad metre", {"import-midi", good, folder.path(QStringLiteral("x.krm")), "--metre", "4/5"}},
        {"not a document", {"export-midi", notADocument, folder.path(QStringLiteral("x.mid"))}},
        {"bad selection", {"export-midi", doc, folder.path(QStringLiteral("x.mid")), "--selection", "a,b"}},
        {"bad amount", {"transpose", doc, "--semitones", "many"}},
        {"no wav", {"play", doc}},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_NE(r.code, 0) << c.why;
        EXPECT_FALSE(r.err.isEmpty()) << c.why;
    }
    // Every x path is the target of a refused command, so none of them may exist afterwards.
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("x.krm"))));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("x.mid"))));
}

TEST(MidiCommands, NumericOptionsThatAreNoFitNumberAreRefusedInOneLine)
{
    test::TempProgramFolder folder;
    const QString doc = makeDocument(folder, QStringLiteral("a.krm"), {"1 2 3 4/"});
    const QByteArray before = test::readAll(doc);
    const QString good = folder.path(QStringLiteral("good.mid"));
    test::writeAll(good, test::midiFile({test::TrackBuilder().note(60, 480).end()}));
    const QString out = folder.path(QStringLiteral("x.krm"));

    QList<QStringList> cases;
    // Semitones are whole numbers: neither NaN nor a fraction becomes a step.
    for (const char* n : {"nan", "-nan", "NaN", "-1.5", "0.5", "inf", "1e9", "2147483648", "1001", "x"})
        cases.append({"transpose", doc, "--semitones", n});
    // Track numbers start at 1, so 0 is refused along with fractions and overflows.
    for (const char* n : {"nan", "1.5", "1e3", "99999999999999999999", "0"})
        cases.append({"import-midi", good, out, "--tracks", n});
    // Both parts of a metre must be whole numbers that fit.
    for (const char* n : {"nan/4", "3.5/4", "3/4.0", "99999999999/4", "3/nan"})
        cases.append({"import-midi", good, out, "--metre", n});
    for (const char* n : {"nan", "1.5", "1e9", "99999999999"})
        cases.append({"import-midi", good, out, "--transpose", n});
    // Zero bars per line is refused as well.
    for (const char* n : {"nan", "2.5", "99999999999", "0"})
        cases.append({"import-midi", good, out, "--bars-per-line", n});
    for (const QStringList& args : cases) {
        // The case label skips the command name and its first path.
        const std::string what = args.mid(2).join(QLatin1Char(' ')).toStdString();
        const CliResult r = runCli(args);
        EXPECT_NE(r.code, 0) << what;
        // Once the environment's QStandardPaths notes are removed, the refusal is a single stderr
        // line.
        EXPECT_EQ(ownLines(r.err).size(), 1) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what << ": " << r.out.toStdString();
        // Every refused transpose must leave the document byte for byte as it was.
        EXPECT_EQ(test::readAll(doc), before) << what;
    }
    // None of the refused imports may create the output.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(noteTexts(doc), QStringList({"1 2 3 4/"}));

    // Whole numbers still go through, negative ones included.
    const CliResult down = runCli({"transpose", doc, "--semitones", "-2"});
    ASSERT_EQ(down.code, 0) << down.err.toStdString();
    EXPECT_NE(test::readAll(doc), before);
}

TEST(MidiCommands, TransposeChangesTheFile)
{
    test::TempProgramFolder folder;
    const QString doc = makeDocument(folder, QStringLiteral("t.krm"), {"1 2 3 4/", "97"});
    // --flats spells raised steps as flats.
    const CliResult r = runCli({"transpose", doc, "--semitones", "2", "--flats"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("left unchanged"))) << r.out.toStdString();
    // Two semitones up, 1 becomes 2, 2 becomes 3 and 3 becomes flat 5. Then 4 becomes 5, written
    // |5 because the flat holds until the bar line. The record 97 cannot be transposed, stays as
    // it is, and is reported on stdout.
    EXPECT_EQ(noteTexts(doc), QStringList({"2 3 >5 |5/", "97"}));
}

TEST(MidiCommands, TransposeThatChangesNothingBecauseEveryRecordRefusedFails)
{
    test::TempProgramFolder folder;
    const QString doc = makeDocument(folder, QStringLiteral("t.krm"), {"97", "97"});
    const QByteArray before = test::readAll(doc);
    // Both records are refused, so nothing at all is transposed.
    const CliResult r = runCli({"transpose", doc, "--semitones", "2"});
    // The exit code must be exactly 1. The left-unchanged report moves to stderr, and no zero
    // count is printed.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("left unchanged"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("nothing was transposed"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("transposed 0"))) << r.out.toStdString();
    EXPECT_EQ(test::readAll(doc), before);
}

TEST(MidiCommands, PlayRendersSound)
{
    test::TempProgramFolder folder;
    const QString doc = makeDocument(folder, QStringLiteral("p.krm"), {"1 3 5 81/q135w:::/"});
    const QString wav = folder.path(QStringLiteral("p.wav"));
    const CliResult r = runCli({"play", doc, "--wav", wav});
    // A missing soundfont is taken as an environment without sound, so the test is skipped rather
    // than failed.
    if (r.code != 0 && r.err.contains(QStringLiteral("soundfont")))
        GTEST_SKIP() << r.err.toStdString();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const auto summary = test::readWav(test::readAll(wav));
    ASSERT_TRUE(summary.has_value());
    // Eight quarters at 120: four seconds of music.
    EXPECT_GE(summary->frames, qint64(4 * summary->sampleRate));
    // A peak above 0.05 shows the rendered file holds sound and not silence.
    EXPECT_GT(summary->peak, 0.05);
}

TEST(MidiCommands, AnIndependentReaderReadsTheFile)
{
    // The file is parsed by mido, outside the program's own code; without python3 or mido the test
    // is skipped.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import mido"}) != 0)
        GTEST_SKIP() << "python3-mido is not installed";
    test::TempProgramFolder folder;
    // The upper line is a quarter 1, a quarter rest, a chord of 3 and 5, then a quarter 2. The
    // lower line is *5 held for three quarters, then *5 again.
    const QString doc = makeDocument(folder, QStringLiteral("m.krm"), {"1 0 q35w 2/\r\n*5::*5/"});
    const QString mid = folder.path(QStringLiteral("m.mid"));
    ASSERT_EQ(runCli({"export-midi", doc, mid}).code, 0);

    // The script prints type, ticks per quarter, track count and length in seconds. Then, for the
    // first three tracks, it lists each note, tempo, program and end-of-track event with its
    // absolute tick.
    const char* script = R"(
import sys, mido
m = mido.MidiFile(sys.argv[1])
print(m.type, m.ticks_per_beat, len(m.tracks), round(m.length, 3))
for i in (0, 1, 2):
    t = 0
    out = []
    for msg in m.tracks[i]:
        t += msg.time
        if msg.type in ('note_on', 'note_off'):
            out.append('%s %d %d %d@%d' % (msg.type, msg.channel, msg.note, msg.velocity, t))
        elif msg.type == 'set_tempo':
            out.append('tempo %d@%d' % (msg.tempo, t))
        elif msg.type == 'program_change':
            out.append('program %d %d@%d' % (msg.channel, msg.program, t))
        elif msg.type == 'end_of_track':
            out.append('end@%d' % t)
    print(' | '.join(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {"-c", script, mid});
    // A timeout of -1 waits until the script ends.
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At 480 ticks a quarter, the chord 64 and 67 starts at 960, after the rest. At 500000
    // microseconds per quarter, the 1920 ticks are four quarters of 0.5 s, which is 2.0 s. Each
    // line has its own channel with program 0, and the third track is empty and ends at tick 0.
    EXPECT_EQ(lines, QStringList({
                         "1 480 16 2.0",
                         "tempo 500000@0 | program 0 0@0 | note_on 0 60 127@0 | note_off 0 60 0@480"
                         " | note_on 0 64 127@960 | note_on 0 67 127@960 | note_off 0 64 0@1440 | note_off 0 67 0@1440"
                         " | note_on 0 62 127@1440 | note_off 0 62 0@1920 | end@1920",
                         "tempo 500000@0 | program 1 0@0 | note_on 1 55 127@0 | note_off 1 55 0@1440"
                         " | note_on 1 55 127@1440 | note_off 1 55 0@1920 | end@1920",
                         "tempo 500000@0 | program 2 0@0 | end@0",
                     }));
}
