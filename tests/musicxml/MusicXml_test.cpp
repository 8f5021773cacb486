// MusicXML export and import: notation code travels to a staff score and back.

#include "musicxml/CodeToScore.h"
#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/MusicXmlWriter.h"
#include "musicxml/ScoreToCode.h"
#include "notation/code/NotationCode.h"
#include "playback/DocumentSupport.h"
#include "store/BlankDocument.h"
#include "store/TableCursor.h"
#include "notation/FixedMeasurer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zip.h>

using namespace kantorel;
using namespace kantorel::musicxml;

namespace {

// Header titled "Test" with the given key index and metre, 4/4 in key index 0 by default.
ScoreHeader header(int key = 0, int beats = 4, int beatType = 4)
{
    ScoreHeader h;
    h.title = QStringLiteral("Test");
    h.keyIndex = key;
    h.beats = beats;
    h.beatType = beatType;
    return h;
}

// Builds one source record with the given lines, puts the lyrics on the first line as its verses
// and gives the others none, and writes MusicXML without a document. The lines must not be empty,
// because verses[0] is written.
QByteArray exportLines(const QStringList& lines, const QStringList& lyrics = {}, int key = 0)
{
    SourceRecord r;
    r.lines = lines;
    r.verses.assign(size_t(lines.size()), QStringList());
    r.verses[0] = lyrics;
    return writeMusicXml(scoreFromCode({r}, header(key)));
}

// Every element and attribute read without error, and the root is score-partwise.
void expectWellFormed(const QByteArray& xml)
{
    // Reads every token; only the first start element is checked against score-partwise, and any
    // error anywhere in the stream shows in hasError after the loop.
    QXmlStreamReader r(xml);
    bool root = false;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && !root) {
            root = true;
            EXPECT_EQ(r.name(), u"score-partwise");
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_TRUE(root);
}

struct BackAgain {
    QString code;
    QStringList verses;
    QStringList unsupported;
};

// Exports one line, checks that it is well-formed, reads it back and converts the first part to
// code, joining the bars and collecting their lyric anchors so that each verse can be rebuilt as
// text.
BackAgain roundTrip(const QString& line, const QStringList& lyrics = {}, int key = 0)
{
    const QByteArray xml = exportLines({line}, lyrics, key);
    expectWellFormed(xml);
    const ReadResult read = readMusicXml(xml);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    BackAgain out;
    // On a failed read the returned code is empty, so the caller's comparison fails as well.
    if (!read.ok)
        return out;
    // Key index 4 is written with the signature of index 5 (see KeyDegreesStayDegrees) and so
    // reads back as 5; every other index returns unchanged.
    EXPECT_EQ(read.score.keyIndex, key == 4 ? 5 : key);
    const CodePart part = partToCode(read.score, read.score.parts.front(), {}, out.unsupported);
    std::vector<QStringList> anchors;
    for (const CodeBar& b : part.bars) {
        out.code += b.code;
        anchors.insert(anchors.end(), b.anchors.begin(), b.anchors.end());
    }
    for (int v = 0; v < part.verses; ++v) {
        QString verse = verseText(anchors, v);
        // Trailing " /" pairs are stripped one at a time, so "la / /" becomes "la" and expected
        // verses need not list empty bars at the end.
        while (verse.endsWith(QStringLiteral(" /")))
            verse.chop(2);
        out.verses << verse;
    }
    return out;
}

struct Case {
    const char16_t* name;
    const char16_t* code;
};

} // namespace

// Melodies written as the import writes them come back character for character.
TEST(MusicXmlRoundTrip, CodeComesBackUnchanged)
{
    // Each code is spelled the way the import writes it, with no spaces, '/' between bars and '"'
    // at the end, so exact equality is expected.
    const Case cases[] = {
        {u"plain quarters", u"1234/5671\""},
        {u"dots and dashes", u"1;z23:/5:::\""},
        {u"eighths, sixteenths, octaves", u"z1z2x3x4x5x6*5*6*7/8z1z7(5c1c2x3z4;x5\""},
        {u"accidentals held in their bar", u"<1|12>3/<1123\""},
        {u"rests", u"10z0z12/0:::\""},
        {u"invisible placeholders", u"1l2zlz3/5:::\""},
        {u"tie over a bar line", u"123zZ4/zV4z5z6z7z1z2z3\""},
        {u"held note over a bar line as dashes", u"123:/:567\""},
        {u"slurs", u"Z1X2V34/Z5V67:\""},
        {u"triplet of eighths", u"zT1zX2zV3456/1:::\""},
        {u"start and end of repeat", u"[1234]5671\""},
        {u"end and start of repeat", u"1234?5671]"},
        {u"first and second endings", u"[1234/r`5t6t7t1y]r~1:::y\""},
        {u"double and dashed bar lines", u"1234{5671\u03BC1:::\""},
        {u"chords", u"q135w2qz46wz53/q15w:::\""},
        {u"grace notes", u"!x5@1234/5671\""},
        {u"time signature change", u"1234/\u0399\u0392123\""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        const BackAgain back = roundTrip(code);
        EXPECT_EQ(back.code, code) << QString::fromUtf16(c.name).toStdString();
        // An empty unsupported list means nothing was dropped or rounded on the way.
        EXPECT_TRUE(back.unsupported.isEmpty()) << back.unsupported.join(u';').toStdString();
    }
}

TEST(MusicXmlRoundTrip, KeyDegreesStayDegrees)
{
    // In G (index 10) degree 1 is G: written G, it comes back as "1"; in #D (written
    // as the key of bE) the degrees stay too.
    for (int key : {10, 2, 15, 8, 4}) {
        // "<4" is the raised fourth degree, which checks accidentals relative to the key and not
        // to C.
        const QString code = QStringLiteral("1234/5<467\"");
        EXPECT_EQ(roundTrip(code, {}, key).code, code) << key;
    }
    const QByteArray xml = exportLines({QStringLiteral("1<4\"")}, {}, 10);
    // Key index 10 is G, one sharp; its degree 1 is written as the step G.
    EXPECT_TRUE(xml.contains("<fifths>1</fifths>"));
    EXPECT_TRUE(xml.contains("<step>G</step>"));
    // Degree 4 sharpened in G is C sharp.
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok);
    // notes[1] of the first measure is the "<4"; step 0 with alter 1 in octave 5 is C sharp, a
    // fourth above the G of degree 1.
    const SpelledPitch& p = read.score.parts[0].measures[0].notes[1].pitches[0];
    EXPECT_EQ(p.step, 0);
    EXPECT_EQ(p.alter, 1);
    EXPECT_EQ(p.octave, 5);
}

TEST(MusicXmlRoundTrip, LyricsComeBackUnderTheSameNotes)
{
    const struct {
        const char16_t* code;
        QStringList lyrics;
        QStringList expected;
    } cases[] = {
        // A dash takes its word's place: the skip keeps the next syllable on "6".
        {u"1234/5:6:\"", {QStringLiteral("天 地 人 和 春 / 秋")}, {QStringLiteral("天 地 人 和 春 / 秋")}},
        // Two verses, a syllable with a space, a note left without a syllable.
        {u"1234/5671\"",
         {QStringLiteral("|a b| to the end / of it all"), QStringLiteral("二 段 / 词")},
         {QStringLiteral("|a b| to the end / of it all"), QStringLiteral("二 段 / 词")}},
        // A rest takes a word's place too.
        {u"1034/5671\"", {QStringLiteral("la / la la")}, {QStringLiteral("la / la la")}},
    };
    for (const auto& c : cases) {
        // The code must still come back unchanged with lyrics attached, and the verses beside it.
        const BackAgain back = roundTrip(QString::fromUtf16(c.code), c.lyrics);
        EXPECT_EQ(back.code, QString::fromUtf16(c.code));
        EXPECT_EQ(back.verses, c.expected);
    }
}

TEST(MusicXmlExport, WritesWhatStaffEditorsRead)
{
    // Two lines give two parts. The first measure holds three triplet notes, the dotted 1, z2, the
    // two slurred 3s and the chord: eight notes.
    const QByteArray xml = exportLines({QStringLiteral("zT1zX2zV3 1;z2 Z3V3 q15w/[1 2 3 4]"),
                                        QStringLiteral("*1 *5 *1 *5/*1:::")});
    expectWellFormed(xml);
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.score.parts.size(), 2u); // one part per line
    const Measure& m = read.score.parts[0].measures[0];
    ASSERT_EQ(m.notes.size(), 8u);
    EXPECT_EQ(m.notes[0].tuplet.actual, 3);
    EXPECT_EQ(m.notes[0].tuplet.normal, 2);
    // A triplet eighth lasts a third of a quarter.
    EXPECT_EQ(m.notes[0].duration, Divisions / 3); // an eighth of a triplet
    // A quarter is 8 units here, so the dotted quarter is 12.
    EXPECT_EQ(m.notes[3].units, 12);               // the dotted quarter
    EXPECT_TRUE(m.notes[5].tieStart);              // a slur over two equal notes ties them
    EXPECT_TRUE(m.notes[6].tieStop);
    EXPECT_EQ(m.notes[7].pitches.size(), 2u);       // the chord
    EXPECT_TRUE(read.score.parts[0].measures[1].left.repeat);
    EXPECT_TRUE(read.score.parts[0].measures[1].right.repeat);
    // *1 in key 0 is an octave below degree 1, MIDI 60, so 48.
    EXPECT_EQ(read.score.parts[1].measures[0].notes[0].pitches[0].midi, 48);
    // A length no single note has is written as tied notes: a quarter and four dashes.
    const ReadResult longNote = readMusicXml(exportLines({QStringLiteral("1::::/")}));
    ASSERT_TRUE(longNote.ok);
    const auto& notes = longNote.score.parts[0].measures[0].notes;
    ASSERT_EQ(notes.size(), 2u);
    // 40 units is five quarters: a quarter held through four dashes.
    EXPECT_EQ(notes[0].units + notes[1].units, 40);
    EXPECT_TRUE(notes[0].tieStart);
}

TEST(MusicXmlExport, DocumentWithLyricRecordsAndHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.krm"));
    ASSERT_TRUE(createBlankDocument(path));
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    ASSERT_TRUE(c.query(Query::HeaderAll));
    c.edit();
    // Lines of the name field are separated by "\r\n"; only the first becomes the work title.
    c.setField(u"name", QStringLiteral("Song\r\nSub\r\n\r\n\r\n\r\n"));
    c.setField(u"diao", 7);   // F
    c.setField(u"jiepai", 21); // 3/4
    c.update();
    const qint64 first = test::addRecord(c, QStringLiteral("123/5:0\""), 0, 1000);
    // A lyric record (type 2) at y 1600, between the notes at 1000 and any later record.
    test::addRecord(c, QStringLiteral("好 一 朵 美"), 0, 1600, 2, false);
    test::addRecord(c, QStringLiteral("3 2 1\""), 1, 1000);
    const QString out = dir.filePath(QStringLiteral("song.musicxml"));
    const ExportResult r = exportMusicXml(c, out);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // "123/5:0" gives two bars and "3 2 1" one; each record has a single line, so one part.
    EXPECT_EQ(r.parts, 1);
    EXPECT_EQ(r.measures, 3);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    expectWellFormed(xml);
    EXPECT_TRUE(xml.contains("<work-title>Song</work-title>"));
    EXPECT_TRUE(xml.contains("<fifths>-1</fifths>"));
    EXPECT_TRUE(xml.contains("<beats>3</beats>"));
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok);
    const auto& m1 = read.score.parts[0].measures[0].notes;
    EXPECT_EQ(m1[0].pitches[0].midi, 65); // degree 1 in F
    // 好 falls under the first note. In 3/4 the first bar has three notes, so the fourth word, 美,
    // lands on the first note of measure 2.
    EXPECT_EQ(m1[0].lyrics, QStringList{QStringLiteral("好")});
    EXPECT_EQ(read.score.parts[0].measures[1].notes[0].lyrics, QStringList{QStringLiteral("美")});
    // The selection exports only the records asked for.
    const ExportResult one = exportMusicXml(c, out, {first});
    // Only the first record's id is passed, so only its two bars are exported.
    EXPECT_EQ(one.measures, 2);
}

TEST(MusicXmlImport, LaysPartsAndLyricsIntoRecords)
{
    const QByteArray xml = exportLines({QStringLiteral("1234/5671/1234/5671/1234/5671\""), QStringLiteral("*1:::/*5:::/*1:::/*5:::/*1:::/*5:::\"")},
                                       {QStringLiteral("do re mi fa so la ti do")});
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.krm"));
    ASSERT_TRUE(createBlankDocument(path));
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    const notation::test::FixedMeasurer measurer;
    ImportOptions options;
    // With four bars per line, the six bars split into records of four and two, each keeping both
    // parts joined by "\r\n".
    options.barsPerLine = 4;
    const ImportResult r = layScore(c, read.score, measurer, options);
    ASSERT_TRUE(r.status) << r.status.message.toStdString();
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.lyricRecords, 1);
    ASSERT_TRUE(c.query(Query::MemNotes));
    QStringList texts;
    for (; !c.eof(); c.moveNext())
        texts << c.text(u"datap");
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1234/5671/1234/5671/\r\n*1:::/*5:::/*1:::/*5:::/"),
                                  QStringLiteral("1234/5671\"\r\n*1:::/*5:::\"")}));
    ASSERT_TRUE(c.query(Query::MemAll));
    QString lyric;
    // The loop keeps the text of the last record of type 2 it meets.
    for (; !c.eof(); c.moveNext())
        if (c.integer(u"t") == 2)
            lyric = c.text(u"datap");
    EXPECT_EQ(lyric, QStringLiteral("do re mi fa so la ti do / / / / / / / /"));
    // The header takes the title.
    ASSERT_TRUE(c.query(Query::HeaderAll));
    // The score's title, "Test", becomes the first line of the header name.
    EXPECT_TRUE(c.text(u"name").startsWith(QStringLiteral("Test\r\n")));
    // Parts can be chosen and transposed.
    ImportOptions second;
    // Part 2 (the bass) alone, raised 12 so that *1 reads as 1, with room for all six bars in one
    // record.
    second.parts = {2};
    second.transposition = 12;
    second.barsPerLine = 8;
    const QString path2 = dir.filePath(QStringLiteral("in2.krm"));
    ASSERT_TRUE(createBlankDocument(path2));
    TableCursor c2;
    ASSERT_TRUE(c2.bind(path2));
    ASSERT_TRUE(layScore(c2, read.score, measurer, second).status);
    ASSERT_TRUE(c2.query(Query::MemNotes));
    EXPECT_EQ(c2.text(u"datap"), QStringLiteral("1:::/5:::/1:::/5:::/1:::/5:::\""));
}

TEST(MusicXmlImport, WhatCodeCannotSayIsSummarised)
{
    // Four divisions to a quarter. Voice 1 is a staccato quarter with a fermata, then a dotted
    // half; voice 2 is a whole note.
    const QByteArray xml = R"(<?xml version="1.0"?>
<score-partwise version="4.0"><part-list><score-part id="P1"><part-name>A</part-name></score-part></part-list>
<part id="P1"><measure number="1"><attributes><divisions>4</divisions></attributes>
<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><type>quarter</type>
 <notations><articulations><staccato/></articulations><fermata/></notations></note>
<note><pitch><step>D</step><octave>4</octave></pitch><duration>12</duration><voice>1</voice><type>half</type><dot/></note>
<backup><duration>16</duration></backup>
<note><pitch><step>E</step><octave>3</octave></pitch><duration>16</duration><voice>2</voice><type>whole</type></note>
</measure><measure number="2"><note><rest/><duration>16</duration><voice>2</voice></note></measure></part></score-partwise>)";
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QStringList unsupported = read.score.unsupported;
    const CodePart part = partToCode(read.score, read.score.parts[0], {}, unsupported);
    // 12 divisions is three quarters: "2::". The staccato and fermata do not appear.
    EXPECT_EQ(part.bars[0].code, QStringLiteral("12::/"));
    // A measure where the voice has nothing is a bar's rest.
    EXPECT_EQ(part.bars[1].code, QStringLiteral("0:::/"));
    // The second voice is a line of its own, not a loss.
    ASSERT_EQ(read.score.parts.size(), 2u);
    EXPECT_EQ(partToCode(read.score, read.score.parts[1], {}, unsupported).bars[0].code, QStringLiteral("*3:::/"));
    // The summary is one line; voices are missing from it because they became parts and nothing
    // was lost.
    const QString line = unsupportedSummary(unsupported);
    EXPECT_FALSE(line.contains(u'\n'));
    EXPECT_FALSE(line.contains(QStringLiteral("voice"))) << line.toStdString();
    for (const char* what : {"articulations", "fermatas"})
        EXPECT_TRUE(line.contains(QLatin1String(what))) << line.toStdString();
}

namespace {

// Writes the entries into a temporary zip through libzip and returns its bytes, or an empty array
// if the archive cannot be created. Each entry's data must stay valid until zip_close, which reads
// it; entries outlives the call.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return {};
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        zip_file_add(z, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written to disk at close, so the file is read only afterwards.
    zip_close(z);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every input is saved as in.mxl whatever it holds, so readMusicXmlFile has to tell plain XML from
// a zip by content.
ReadResult readBytes(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.mxl"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return readMusicXmlFile(path);
}

} // namespace

TEST(MusicXmlSafety, RefusedWithOneClearLine)
{
    const QByteArray score = exportLines({QStringLiteral("1234\"")});
    const QByteArray container = R"(<?xml version="1.0"?><container><rootfiles><rootfile full-path="s/score.musicxml"/></rootfiles></container>)";
    // 20 MB of spaces compresses to almost nothing, tripping the limit on how many times its
    // packed size an entry may grow.
    const QByteArray bomb(20 * 1024 * 1024, ' ');
    const struct {
        const char* name;
        QByteArray file;
        const char* says; // empty: read
    } cases[] = {
        {"plain score", score, ""},
        {"compressed score", zipOf({{QStringLiteral("META-INF/container.xml"), container}, {QStringLiteral("s/score.musicxml"), score}}), ""},
        {"entity expansion",
         R"(<?xml version="1.0"?><!DOCTYPE score-partwise [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">]><score-partwise>&b;</score-partwise>)",
         "declares entities"},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE score-partwise [<!ENTITY x SYSTEM "file:///etc/passwd">]><score-partwise>&x;</score-partwise>)",
         "declares entities"},
        {"zip bomb", zipOf({{QStringLiteral("score.musicxml"), score + bomb}}), "times its packed size"},
        {"path out of the archive", zipOf({{QStringLiteral("../score.musicxml"), score}}), "leaves its folder"},
        {"container pointing out", zipOf({{QStringLiteral("META-INF/container.xml"), QByteArray(container).replace("s/score", "../score")}, {QStringLiteral("s/score.musicxml"), score}}), "leaves the archive"},
        {"not xml", "\x01\x02 nothing", "not well-formed"},
        {"timewise", R"(<?xml version="1.0"?><score-timewise/>)", "score-timewise"},
        {"damaged zip", QByteArray("PK\x03\x04 broken", 13), "not a readable zip"},
    };
    for (const auto& c : cases) {
        const ReadResult r = readBytes(c.file);
        // An empty says marks a file that must read without error.
        if (*c.says == 0) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << c.name << ": " << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(u'\n')) << c.name;
    }
}

TEST(MusicXmlSafety, HugeFileRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.musicxml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing a new file sets its length without writing data; the reader must refuse on the size
    // alone, against its 64 MB limit.
    ASSERT_TRUE(f.resize(qint64(1) << 30)); // a sparse file of 1 GB
    f.close();
    const ReadResult r = readMusicXmlFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("larger than 64 MB"))) << r.error.toStdString();
}

// A two-part song with lyrics, saved as compressed MusicXML by MuseScore 3 from
// the hand-written two-part-song-source.musicxml beside it.
TEST(MusicXmlImport, StaffEditorSongComesInWithLyricsUnderTheNotes)
{
    const ReadResult read = readMusicXmlFile(QStringLiteral(KANTOREL_SOURCE_DIR "/tests/musicxml/data/two-part-song.mxl"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.score.title, QStringLiteral("Morning Song"));
    // Key index 10 is G, as in KeyDegreesStayDegrees.
    EXPECT_EQ(read.score.keyIndex, 10); // G
    ASSERT_EQ(read.score.parts.size(), 2u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.krm"));
    ASSERT_TRUE(createBlankDocument(path));
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    const notation::test::FixedMeasurer measurer;
    ImportOptions options;
    options.barsPerLine = 4;
    const ImportResult r = layScore(c, read.score, measurer, options);
    ASSERT_TRUE(r.status);
    EXPECT_TRUE(r.unsupported.isEmpty()) << r.unsupported.join(u';').toStdString();
    ASSERT_TRUE(c.query(Query::MemNotes));
    // The tied G over the bar line is held with dashes; the bass sits an octave and more down.
    EXPECT_EQ(c.text(u"datap"), QStringLiteral("1z2z35:/4;z321/::*6*7/1:::/\r\n*1:(5:/(4:(5:/(6:(4:/(1:::/"));
    ASSERT_TRUE(c.query(Query::MemAll));
    QString lyric;
    for (; !c.eof(); c.moveNext())
        if (c.integer(u"t") == 2)
            lyric = c.text(u"datap");
    // One word per note-set character: the dashes of held notes take "/".
    EXPECT_EQ(lyric, QStringLiteral("Morn- ing comes slow / o- ver the hill / / and the day / / /"));
}

// A small file must not turn into an endless text: measures past the 3000th and
// notes longer than sixteen whole notes are held, and said so.
TEST(MusicXmlSafety, AbsurdCountsAndLengthsAreHeld)
{
    // The first measure holds one note of two billion quarters; after it come MaxMeasures + 5
    // measures of whole-note rests.
    QByteArray xml = R"(<?xml version="1.0"?><score-partwise><part-list><score-part id="P1"/></part-list><part id="P1">)"
                     R"(<measure><attributes><divisions>1</divisions></attributes>)"
                     R"(<note><pitch><step>C</step><octave>4</octave></pitch><duration>2000000000</duration></note></measure>)";
    for (int i = 0; i < MaxMeasures + 5; ++i)
        xml += "<measure><note><rest/><duration>4</duration><type>whole</type></note></measure>";
    xml += "</part></score-partwise>";
    const ReadResult read = readMusicXml(xml);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // Measures beyond MaxMeasures are dropped, not read.
    EXPECT_EQ(read.score.parts[0].measures.size(), size_t(MaxMeasures));
    // The huge note is capped at sixteen whole notes of 32 units each, 512 units.
    EXPECT_EQ(read.score.parts[0].measures[0].notes[0].units, 32 * 16);
    const QString summary = unsupportedSummary(read.score.unsupported);
    EXPECT_TRUE(summary.contains(QStringLiteral("measures after the 3000th"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("sixteen whole notes"))) << summary.toStdString();
}
