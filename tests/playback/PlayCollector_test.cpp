#include "playback/MidiFileWriter.h"
#include "playback/PlayCollector.h"
#include "playback/PlayCursor.h"
#include "playback/PlayKey.h"
#include "playback/PlayPositions.h"
#include "store/Record.h"

#include <QBuffer>

#include <limits>

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

namespace {

Record noteRecord(const QString& text)
{
    Record r;
    r.t = 1;
    r.note = true;
    r.datap = text;
    r.x = 1000;
    r.w = 1800;
    r.y = 2000.4f;
    r.h = 2500.5f;
    r.p = 2;
    return r;
}

// The voice lists after collecting the records in order, one text per voice that
// has entries, as "voice:list".
QStringList collect(const QStringList& records, int diao = 0)
{
    PlayCollector c;
    c.setPlayKey(playKeyFrom(diao, 120, {}));
    c.reset();
    c.clearAccidentals();
    for (const QString& text : records)
        c.MIDIplay(noteRecord(text));
    c.finish();
    QStringList out;
    for (int v = 0; v < VoiceCount; ++v) {
        if (!c.voices().entries(v).empty())
            out << QStringLiteral("%1:%2").arg(v).arg(c.voices().text(v));
    }
    return out;
}

// The pitches struck (note-ons of a velocity above 0) in the first track of a
// MIDI file, in order.
QList<int> struckInFirstTrack(const QByteArray& file)
{
    QList<int> struck;
    const qsizetype end = 14 + 8 + ((quint8(file[18]) << 24) | (quint8(file[19]) << 16) | (quint8(file[20]) << 8) | quint8(file[21]));
    qsizetype at = 22;
    auto varLen = [&] {
        quint32 v = 0;
        while (at < end) {
            const quint8 b = quint8(file[at++]);
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    while (at < end) {
        varLen(); // the delta time
        const quint8 status = quint8(file[at++]);
        if (status == 0xFF) {
            ++at;
            at += varLen();
        } else if ((status & 0xF0) == 0xC0) {
            ++at;
        } else {
            if ((status & 0xF0) == 0x90 && quint8(file[at + 1]) > 0)
                struck << quint8(file[at]);
            at += 2;
        }
    }
    return struck;
}

} // namespace

// A slur or a numbered line ends at the note its closing mark stands before,
// whether that note tied or not: the zone never stays open to tie two later
// notes of one pitch. The bar ‹z5z0z5 5;› (an eighth, an eighth rest, an
// eighth and a dotted quarter of one pitch) sounds the same after any of them
// as on its own: G struck three times.
TEST(PlayCollector, AClosedZoneTiesNothingAfterIt)
{
    const QString bar = QStringLiteral("z5z0z5 5;/");
    const QString barPlayed = QStringLiteral("67,40;0,40;67,40;67,120;");
    struct Case {
        const char16_t* before;
        const char* played;   // what the line before the bar plays
        QList<int> struck;    // the pitches of the whole line's note-ons
    };
    const Case cases[] = {
        {u"", "", {67, 67, 67}},
        {u"Z1 V2 3 4/", "60,80;62,80;64,80;65,80;", {60, 62, 64, 65, 67, 67, 67}},       // a slur over other pitches
        {u"Q1 R2 3 4/", "60,80;62,80;64,80;65,80;", {60, 62, 64, 65, 67, 67, 67}},       // a slur of the second kind
        {u"zT1zX2zV3 5 0/", "60,26;62,26;64,28;67,80;0,80;", {60, 62, 64, 67, 67, 67, 67}}, // a triplet
        {u"1V2 3 4 5/", "60,80;62,80;64,80;65,80;67,80;", {60, 62, 64, 65, 67, 67, 67, 67}}, // a closing mark alone
        {u"Z5 V5 4 4/", "67,160;65,80;65,80;", {67, 65, 65, 67, 67, 67}},               // a tie of its own still ties
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.before) + bar;
        PlayCollector collector;
        collector.setPlayKey(playKeyFrom(0, 120, {}));
        collector.reset();
        collector.clearAccidentals();
        collector.MIDIplay(noteRecord(text));
        EXPECT_EQ(collector.voices().text(0), QString::fromLatin1(c.played) + barPlayed) << text.toStdString();
        EXPECT_EQ(struckInFirstTrack(midiFileBytes(collector.voices(), ProgramTable{}, 120)), c.struck)
            << text.toStdString();
    }
}

TEST(PlayCollector, VoiceEventLists)
{
    struct Case {
        const char16_t* text; // one record; lines separated by CR LF
        int diao;
        QStringList expected;
    };
    const Case cases[] = {
        {u"1", 0, {"0:60,80;"}},
        {u"81", 0, {"0:72,80;"}},
        {u"*1", 0, {"0:48,80;"}},
        {u"(1", 0, {"0:36,80;"}},
        {u"1", 12, {"0:68,80;"}},                              // key of A flat
        {u"<44/4", 0, {"0:66,80;66,80;65,80;"}},               // the bar line ends the sharp
        {u"5:::", 0, {"0:67,320;"}},
        {u"505", 0, {"0:67,80;0,80;67,80;"}},
        {u"1234/\r\n1/", 0, {"0:60,80;62,80;64,80;65,80;", "1:60,80;0,240;"}},
        {u"1234/\r\n1", 0, {"0:60,80;62,80;64,80;65,80;", "1:60,320;"}}, // no closing cell: to the record's end
        {u"q135w", 0, {"0:60,0;64,0;67,80;"}},
        {u"q135w1", 0, {"0:60,0;64,0;67,80;60,80;"}},
        {u"1 97", 16, {"0:71,160;"}},                          // 106 is not played: the B goes on
        {u"zT1zX2zV3", 0, {"0:60,26;62,26;64,28;"}},          // the line is raised from 78 to 80
        {u"1!2@3", 0, {"0:60,80;64,80;"}},                     // grace notes take no time
        {u"1#5$3", 0, {"0:60,80;64,80;"}},
        {u"Z1V1", 0, {"0:60,160;"}},                           // a slur over equal pitches ties
        {u"Z1X1V1", 0, {"0:60,240;"}},
        {u"Z1V2", 0, {"0:60,80;62,80;"}},
        {u"1V1", 0, {"0:60,160;"}},                            // a closing mark ties without an opener
        {u"1:/:", 0, {"0:60,240;"}},                           // a dash crosses the bar line
        {u"1111/\u250C", 0, {"0:60,80;60,80;60,80;60,80;0,160;0,160;"}}, // whole-bar sign: silent bar
        {u"1/\u03BD", 0, {"0:60,80;0,160;0,160;"}},           // multi-bar rest, 32 units
        {u"/", 0, {}},
        {u"", 0, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(collect({text}, c.diao), c.expected) << text.toStdString();
    }
}

TEST(PlayCollector, RecordsFollowEachOther)
{
    // A record takes L slots: the next one starts where it ends, so that a score of
    // many systems does not drift against its own time.
    EXPECT_EQ(collect({"1", "2"}), QStringList({"0:60,80;62,80;"}));
    // Accidentals hold across the records of a page until a bar line.
    EXPECT_EQ(collect({"<4", "4"}), QStringList({"0:66,80;66,80;"}));
    EXPECT_EQ(collect({"<4/", "4"}), QStringList({"0:66,80;65,80;"}));
    // The chord companions of a record's last note do not come back in front of the next rest.
    EXPECT_EQ(collect({"q15w\r\n1", "3\r\n3"}),
              QStringList({"0:60,0;67,80;64,80;", "1:60,80;64,80;"}));
    // The voices of a shorter record rest while it plays.
    EXPECT_EQ(collect({"1\r\n1", "2", "3\r\n3"}),
              QStringList({"0:60,80;62,80;64,80;", "1:60,80;0,80;64,80;"}));
}

// Ties belong to their voice: a tie in one line leaves the repeated notes of
// another struck, and a tie open at the end of a system holds its note into the
// next system's first note of the same voice.
TEST(PlayCollector, TiesBelongToTheirVoice)
{
    struct Case {
        QStringList records;
        QStringList expected;
    };
    const Case cases[] = {
        {{"Z1:::V1:::\r\n55555555"}, {"0:60,640;", "1:67,80;67,80;67,80;67,80;67,80;67,80;67,80;67,80;"}},
        {{"1:Z1:", "V1:::"}, {"0:60,160;60,480;"}},
        {{"1:Z1:/", "V1:::/"}, {"0:60,160;60,480;"}}, // the system's last bar line does not end it
        {{"1:Z1:\r\n3:::", "V1:::\r\n3:::"}, {"0:60,160;60,480;", "1:64,320;64,320;"}},
        // Only the same voice holds the note: a tie open in line 1 does not reach line 2.
        {{"1:::\r\n1:Z3:", "5:::\r\nV3:::"}, {"0:60,320;67,320;", "1:60,160;64,480;"}},
        // The next system's note is another pitch: the held note ends where it starts.
        {{"1:Z1:", "V2:::"}, {"0:60,160;60,160;62,320;"}},
        // The next system has no such line: the held note ends with its own system.
        {{"1\r\n1:Z1:", "2:::"}, {"0:60,320;62,320;", "1:60,160;60,160;"}},
        // A tie open at the very end is closed when the collection ends.
        {{"1:Z1:"}, {"0:60,160;60,160;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collect(c.records), c.expected) << c.records.join(u'|').toStdString();
}

TEST(PlayCollector, RecordsThatTakeNoPart)
{
    PlayCollector c;
    c.reset();
    Record bc = noteRecord(QStringLiteral("1"));
    bc.bak = QStringLiteral("BC");
    Record text = noteRecord(QStringLiteral("1"));
    text.note = false;
    EXPECT_FALSE(c.MIDIplay(bc).played);
    EXPECT_FALSE(c.MIDIplay(text).played);
    EXPECT_TRUE(c.voices().entries(0).empty());
}

TEST(PlayCollector, LimitsAbandonTheRecord)
{
    const QString lines22 = QStringList(22, QStringLiteral("1")).join(QStringLiteral("\r\n"));
    const QString lines21 = QStringList(21, QStringLiteral("1")).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    struct Case {
        QString text;
        bool abandoned;
        QString voice0;
        QString voice20;
    };
    const Case cases[] = {
        {lines22, true, {}, {}},                                      // nothing of it plays
        {lines21, false, QStringLiteral("60,80;"), QStringLiteral("60,80;")}, // an empty 22nd line is no cell
        {QString(127, u'1'), true, {}, {}},                           // a token starts past slot 10000
        {QString(126, u'1'), true, QStringLiteral("60,80;").repeated(125), {}}, // the walk stops at slot 10001
        {QString(125, u'1'), false, QStringLiteral("60,80;").repeated(125), {}},
    };
    for (const Case& k : cases) {
        PlayCollector c;
        c.reset();
        const RecordOutcome o = c.MIDIplay(noteRecord(k.text));
        EXPECT_EQ(o.abandoned, k.abandoned) << k.text.size();
        EXPECT_EQ(c.voices().text(0), k.voice0) << k.text.size();
        EXPECT_EQ(c.voices().text(20), k.voice20) << k.text.size();
    }
}

TEST(PlayCollector, PlayPositionsOnePerSlot)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PlayPositionWriter writer(&buffer);
    PlayCollector c;
    c.reset();
    const EvenCursorLayout even;
    const RecordOutcome o = c.MIDIplay(noteRecord(QStringLiteral("1z2")), &writer, &even);
    EXPECT_EQ(o.length, 120);
    ASSERT_TRUE(writer.flush()); // the writer hands its records over in blocks
    const QByteArray data = buffer.data();
    ASSERT_EQ(data.size(), 120 * PlayPositionSize);
    EXPECT_EQ(writer.endPosition(), 120 * PlayPositionSize + 1);

    struct Expect {
        int slot;
        PlayPosition position;
    };
    // 800 twips over 120 slots; y and bottom rounded; events where a cell starts.
    const Expect expected[] = {
        {0, {1000, 2000, 2500, 2, 1}},
        {1, {1007, 2000, 2500, 2, 0}},
        {80, {1533, 2000, 2500, 2, 1}},
        {119, {1793, 2000, 2500, 2, 0}},
    };
    for (const Expect& e : expected) {
        PlayPosition p;
        ASSERT_TRUE(decodePlayPosition(data, qint64(e.slot) * PlayPositionSize, p));
        EXPECT_EQ(p, e.position) << e.slot;
    }
}

// A long score writes far more records than one block holds: every record reaches
// the device whole and in order, across the block boundaries, and is counted.
TEST(PlayCollector, PlayPositionsAcrossBlocks)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PlayPositionWriter writer(&buffer);
    const int count = 3 * (64 * 1024 / PlayPositionSize) + 7;
    for (int i = 0; i < count; ++i)
        writer.write({i, -i, qint16(i % 1000), qint16(i % 7), qint16(i % 2)});
    EXPECT_EQ(writer.bytesWritten(), qint64(count) * PlayPositionSize);
    ASSERT_TRUE(writer.flush());
    const QByteArray data = buffer.data();
    ASSERT_EQ(data.size(), qint64(count) * PlayPositionSize);
    for (int i = 0; i < count; ++i) {
        PlayPosition p;
        ASSERT_TRUE(decodePlayPosition(data, qint64(i) * PlayPositionSize, p));
        ASSERT_EQ(p, (PlayPosition{i, -i, qint16(i % 1000), qint16(i % 7), qint16(i % 2)})) << i;
    }
    // Flushing again hands over nothing more.
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(buffer.data().size(), data.size());
}

// A device that takes nothing: the writer says so, counts nothing, and stops writing.
TEST(PlayCollector, PlayPositionsToARefusingDevice)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    PlayPositionWriter writer(&buffer);
    for (int i = 0; i < 3; ++i)
        writer.write({i, 0, 0, 0, 1});
    EXPECT_FALSE(writer.flush());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.bytesWritten(), 0);
    EXPECT_EQ(writer.endPosition(), 1);
    writer.write({9, 0, 0, 0, 1});
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(writer.bytesWritten(), 0);
}

TEST(PlayCollector, PlayPositionBytes)
{
    const PlayPosition p{-2, 70000, 2501, 3, 1};
    EXPECT_EQ(encodePlayPosition(p).toHex(' '), QByteArray("fe ff ff ff 70 11 01 00 c5 09 03 00 01 00"));
}

// Offsets at or past the end, or so large that adding a record's size would
// overflow, are refused; the last whole record still decodes.
TEST(PlayCollector, PlayPositionOffsetsOutOfRange)
{
    const PlayPosition first{1, 2, 3, 4, 1};
    const PlayPosition second{-5, 6, 7, 8, 0};
    const QByteArray data = encodePlayPosition(first) + encodePlayPosition(second);
    PlayPosition p;
    ASSERT_TRUE(decodePlayPosition(data, PlayPositionSize, p));
    EXPECT_EQ(p, second);
    const qint64 refused[] = {-1,
                              std::numeric_limits<qint64>::min(),
                              PlayPositionSize + 1,
                              data.size(),
                              data.size() + 1,
                              std::numeric_limits<qint64>::max() - PlayPositionSize + 1,
                              std::numeric_limits<qint64>::max() - 1,
                              std::numeric_limits<qint64>::max()};
    for (qint64 offset : refused) {
        PlayPosition untouched{9, 9, 9, 9, 9};
        EXPECT_FALSE(decodePlayPosition(data, offset, untouched)) << offset;
        EXPECT_EQ(untouched, (PlayPosition{9, 9, 9, 9, 9})) << offset;
    }
}

TEST(PlayCollector, PlayKeyFromHeader)
{
    struct Case {
        int diao;
        int speed;
        const char* symbol;
        int keyOffset;
        int tempo;
    };
    const Case cases[] = {
        {0, 120, "", 0, 120},   {12, 90, "j", 8, 90},  {16, 90, "i", 11, 45},  {3, 75, "k ", 2, 150},
        {0, 30, "l ", 0, 120},  {0, 0, "", 0, 120},    {0, 45, "i", 0, 22},   // 22.5 rounds to even
        {0, 47, "i", 0, 24},    // 23.5 rounds to even
        {0, 100, "k", 0, 100},  // without its space the symbol is not the eighth
        {99, 60, "", 0, 60},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Title\r\nSub\r\nStyle\r\n%1\r\nwords\r\n").arg(QLatin1String(c.symbol));
        const PlayKey k = playKeyFrom(c.diao, c.speed, name);
        EXPECT_EQ(k.keyOffset, c.keyOffset) << c.diao;
        EXPECT_EQ(k.tempo, c.tempo) << c.speed << c.symbol;
    }
}
