// A staff score arrives whole: every staff and voice of a part becomes a line, time
// moves with <backup> and <forward>, transposing instruments come in at concert
// pitch, and rhythms the code cannot write are rounded without moving any bar.

#include "musicxml/CodeToScore.h"
#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/ScoreToCode.h"
#include "notation/FixedMeasurer.h"
#include "notation/code/NotationCode.h"
#include "store/BlankDocument.h"
#include "store/Pages.h"
#include "store/TableCursor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::musicxml;

namespace {

QByteArray score(const QByteArray& attributes, const QList<QByteArray>& measures, const QByteArray& partName = "P")
{
    QByteArray xml = R"(<?xml version="1.0"?><score-partwise version="4.0"><part-list><score-part id="P1"><part-name>)"
                     + partName + R"(</part-name></score-part></part-list><part id="P1">)";
    for (qsizetype i = 0; i < measures.size(); ++i)
        xml += "<measure number=\"" + QByteArray::number(i + 1) + "\">" + (i == 0 ? attributes : QByteArray()) + measures[i]
               + "</measure>";
    return xml + "</part></score-partwise>";
}

QByteArray note(const char* step, int octave, int duration, const char* type, int voice = 1, int staff = 1,
                const QByteArray& extra = {})
{
    return QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave)
           + "</octave></pitch><duration>" + QByteArray::number(duration) + "</duration><voice>" + QByteArray::number(voice)
           + "</voice><type>" + type + "</type><staff>" + QByteArray::number(staff) + "</staff>" + extra + "</note>";
}

QByteArray backup(int d) { return "<backup><duration>" + QByteArray::number(d) + "</duration></backup>"; }
QByteArray forward(int d) { return "<forward><duration>" + QByteArray::number(d) + "</duration></forward>"; }

struct Coded {
    QStringList lines; // per line, its bars joined
    QStringList names;
    QStringList unsupported;
};

Coded toCode(const QByteArray& xml)
{
    Coded out;
    const ReadResult read = readMusicXml(xml);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    out.unsupported = read.score.unsupported;
    for (const Part& p : read.score.parts) {
        const CodePart c = partToCode(read.score, p, {}, out.unsupported);
        QString code;
        for (const CodeBar& b : c.bars)
            code += b.code;
        out.lines << code;
        out.names << p.name;
    }
    return out;
}

} // namespace

// A grand staff with two voices on its upper staff: three lines, upper voice first,
// each keeping its own notes; a direction placed with a forward/backup pair adds
// no time, and a voice that is silent for a while rests.
TEST(MusicXmlVoices, EveryStaffAndVoiceOfAPartIsALine)
{
    const QByteArray attributes = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                  "<staves>2</staves></attributes>";
    const QByteArray m1 = note("E", 4, 2, "quarter") + note("D", 4, 2, "quarter")
                          + "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
                            "<per-minute>80</per-minute></metronome></direction-type><staff>1</staff><sound tempo=\"80\"/>"
                            "</direction>"
                          + forward(1) + backup(1) + note("C", 4, 4, "half") + backup(8)
                          + note("C", 4, 4, "half", 2) + note("G", 3, 4, "half", 2) + backup(8)
                          + note("C", 3, 8, "whole", 5, 2) + note("E", 3, 8, "whole", 5, 2, "<chord/>");
    const QByteArray m2 = note("C", 4, 8, "whole") + backup(8) + note("C", 3, 8, "whole", 5, 2);
    const Coded c = toCode(score(attributes, {m1, m2}, "Piano"));
    ASSERT_EQ(c.lines.size(), 3);
    EXPECT_EQ(c.lines[0], QStringLiteral("321:/1:::/"));
    // The second voice is silent in the second measure: a bar's rest.
    EXPECT_EQ(c.lines[1], QStringLiteral("1:*5:/0:::/"));
    EXPECT_EQ(c.lines[2], QStringLiteral("q*1*3w:::/*1:::/"));
    EXPECT_EQ(c.names, (QStringList{"Piano (staff 1, voice 1)", "Piano (staff 1, voice 2)", "Piano (staff 2, voice 5)"}));
    EXPECT_TRUE(c.unsupported.isEmpty()) << c.unsupported.join(u';').toStdString();
}

// A B-flat trumpet's written D sounds C; a horn in F with an octave change, and a
// part without transposition, stay as they should.
TEST(MusicXmlVoices, TransposingInstrumentsComeInAtConcertPitch)
{
    struct Case {
        QByteArray transpose;
        QString code;
    };
    const Case cases[] = {
        {"", "2:::/"},
        {"<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>", "1:::/"},
        {"<transpose><diatonic>-4</diatonic><chromatic>-7</chromatic><octave-change>0</octave-change></transpose>", "*5:::/"},
        {"<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic><octave-change>-1</octave-change></transpose>", "*1:::/"},
    };
    for (const Case& k : cases) {
        const QByteArray attributes = "<attributes><divisions>1</divisions>" + k.transpose + "</attributes>";
        const Coded c = toCode(score(attributes, {note("D", 4, 4, "whole")}));
        ASSERT_EQ(c.lines.size(), 1);
        EXPECT_EQ(c.lines[0], k.code) << k.transpose.constData();
    }
}

// Notes shorter than the shortest value, and durations no written value has, are
// rounded inside their beat: every bar keeps its length, and what was rounded or
// left out is said with its count.
TEST(MusicXmlVoices, RoundingKeepsEveryBarInPlace)
{
    const QByteArray attributes = "<attributes><divisions>16</divisions><time><beats>2</beats><beat-type>4</beat-type></time></attributes>";
    // A quarter, two sixty-fourths, a thirty-second, a sixteenth and an eighth fill a 2/4 bar.
    const QByteArray m1 = note("C", 4, 16, "quarter") + note("D", 4, 1, "64th") + note("E", 4, 1, "64th")
                          + note("F", 4, 2, "32nd") + note("G", 4, 4, "16th") + note("A", 4, 8, "eighth");
    // A note lasting 5/16 of a quarter, no written value: rounded to the nearest thirty-second.
    const QByteArray m2 = note("C", 4, 5, "16th") + note("D", 4, 11, "eighth") + note("E", 4, 16, "quarter");
    const QByteArray m3 = note("G", 4, 32, "half");
    const ReadResult read = readMusicXml(score(attributes, {m1, m2, m3}));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.score.parts.size(), 1u);
    for (const Measure& m : read.score.parts[0].measures) {
        int units = 0;
        for (const Note& n : m.notes)
            units += n.grace ? 0 : n.units;
        EXPECT_EQ(units, 16); // a 2/4 bar in thirty-seconds
    }
    QStringList unsupported = read.score.unsupported;
    const CodePart part = partToCode(read.score, read.score.parts[0], {}, unsupported);
    ASSERT_EQ(part.bars.size(), 3u);
    EXPECT_EQ(part.bars[2].code, QStringLiteral("5:/"));
    const QString said = unsupported.join(u';');
    EXPECT_TRUE(said.contains(QStringLiteral("shorter than a thirty-second (left out; the bar keeps its length) (1)"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("rounded to thirty-seconds in their beat (3)"))) << said.toStdString();
}

// Triplets keep their ratio; a tuplet whose notes do not fill their written time is
// rounded like any other rhythm, and the bar still keeps its length.
TEST(MusicXmlVoices, TupletsKeepTheirTime)
{
    const QByteArray attributes = "<attributes><divisions>3</divisions><time><beats>2</beats><beat-type>4</beat-type></time></attributes>";
    const QByteArray tm = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
    const QByteArray m1 = note("C", 4, 1, "eighth", 1, 1, tm + "<notations><tuplet type=\"start\"/></notations>")
                          + note("D", 4, 1, "eighth", 1, 1, tm) + note("E", 4, 1, "eighth", 1, 1, tm + "<notations><tuplet type=\"stop\"/></notations>")
                          + note("F", 4, 3, "quarter");
    const Coded c = toCode(score(attributes, {m1, note("G", 4, 6, "half")}));
    ASSERT_EQ(c.lines.size(), 1);
    EXPECT_TRUE(c.lines[0].endsWith(QStringLiteral("4/5:/"))) << c.lines[0].toStdString();
    EXPECT_TRUE(c.lines[0].contains(u'T')) << c.lines[0].toStdString();
    EXPECT_TRUE(c.unsupported.isEmpty()) << c.unsupported.join(u';').toStdString();
}

// An SATB score on two staves imports as four lines with the soprano's lyrics under
// the first; exported again, the lyrics stay with the soprano's notes.
TEST(MusicXmlVoices, LyricsStayWithTheirPartThroughImportAndExport)
{
    const QByteArray attributes = "<attributes><divisions>1</divisions><staves>2</staves></attributes>";
    auto lyric = [](const char* t) { return QByteArray("<lyric number=\"1\"><syllabic>single</syllabic><text>") + t + "</text></lyric>"; };
    QList<QByteArray> measures;
    for (const char* word : {"Glo", "ri", "a"}) {
        measures << note("E", 4, 4, "whole", 1, 1, lyric(word)) + backup(4) + note("C", 4, 4, "whole", 2) + backup(4)
                        + note("G", 3, 4, "whole", 5, 2) + backup(4) + note("C", 3, 4, "whole", 6, 2);
    }
    const ReadResult read = readMusicXml(score(attributes, measures, "Choir"));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.score.parts.size(), 4u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("satb.krm"));
    ASSERT_TRUE(createBlankDocument(path));
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    const notation::test::FixedMeasurer measurer;
    ImportOptions options;
    options.barsPerLine = 4;
    const ImportResult r = layScore(c, read.score, measurer, options);
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(r.lyricRecords, 1);
    ASSERT_TRUE(c.query(Query::MemNotes));
    EXPECT_EQ(notation::splitNoteLines(c.text(u"datap")).size(), 4);

    const std::vector<SourceRecord> records = readSourceRecords(c);
    ASSERT_EQ(records.size(), 1u);
    const Score back = scoreFromCode(records, readScoreHeader(c));
    ASSERT_EQ(back.parts.size(), 4u);
    QStringList sung;
    for (const Measure& m : back.parts[0].measures)
        for (const Note& n : m.notes)
            sung << n.lyrics.value(0);
    EXPECT_EQ(sung.join(u' '), QStringLiteral("Glo ri a"));
    for (size_t p = 1; p < back.parts.size(); ++p)
        for (const Measure& m : back.parts[p].measures)
            for (const Note& n : m.notes)
                EXPECT_TRUE(n.lyrics.join(QString()).isEmpty()) << "part " << p;
}

// In the code a slur over two neighbouring notes of one pitch ties them: a slur over
// repeated notes is left out (and said), one over different pitches kept.
TEST(MusicXmlVoices, SlursOverRepeatedNotesAreLeftOut)
{
    const QByteArray attributes = "<attributes><divisions>1</divisions></attributes>";
    const QByteArray start = "<notations><slur type=\"start\" number=\"1\"/></notations>";
    const QByteArray stop = "<notations><slur type=\"stop\" number=\"1\"/></notations>";
    const Coded repeated = toCode(score(attributes, {note("E", 4, 1, "quarter", 1, 1, start) + note("E", 4, 1, "quarter")
                                                     + note("E", 4, 1, "quarter") + note("D", 4, 1, "quarter", 1, 1, stop)}));
    EXPECT_EQ(repeated.lines.value(0), QStringLiteral("3332/"));
    EXPECT_TRUE(repeated.unsupported.join(u';').contains(QStringLiteral("slurs over repeated notes")));
    const Coded different = toCode(score(attributes, {note("E", 4, 1, "quarter", 1, 1, start) + note("F", 4, 1, "quarter")
                                                      + note("E", 4, 1, "quarter") + note("D", 4, 1, "quarter", 1, 1, stop)}));
    EXPECT_EQ(different.lines.value(0), QStringLiteral("Z3X4X3V2/"));
    EXPECT_TRUE(different.unsupported.isEmpty()) << different.unsupported.join(u';').toStdString();
}
