// An independent staff editor (MuseScore 3, where it is installed) reads our
// MusicXML and plays what our own MIDI export plays; and a MIDI file we wrote,
// turned into MusicXML by it, imports with the same pitches.

#include "musicxml/CodeToScore.h"
#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/MusicXmlWriter.h"
#include "musicxml/ScoreToCode.h"
#include "notation/FixedMeasurer.h"
#include "notation/code/Pitch.h"
#include "notation/code/Token.h"
#include "playback/DocumentSupport.h"
#include "playback/PlayRun.h"
#include "store/BlankDocument.h"
#include "store/TableCursor.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kantorel;
using namespace kantorel::musicxml;

namespace {

// The ordering is by time, then pitch, so two sorted lists can be compared index by index even
// when chord notes are written in different orders.
struct Onset {
    int time = 0; // in 1/480 of a quarter
    int pitch = 0;
    bool operator<(const Onset& o) const { return std::tie(time, pitch) < std::tie(o.time, o.pitch); }
    bool operator==(const Onset&) const = default;
};

// Reads four bytes at `at` as a big-endian unsigned value, the byte order of MIDI chunk lengths;
// the caller keeps at + 3 inside the array.
quint32 be32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 | quint8(b[at + 3]);
}

// The note-ons of a Standard MIDI File, every track, in quarters × 480.
std::vector<Onset> noteOns(const QByteArray& b)
{
    std::vector<Onset> out;
    if (b.size() < 14 || !b.startsWith("MThd"))
        return out;
    // Bytes 12 and 13 of the header chunk hold the division, used here as ticks per quarter.
    const int division = quint8(b[12]) << 8 | quint8(b[13]);
    // The first chunk after the header begins 8 bytes (id and length) plus the header's length in;
    // with the usual length of 6 that is byte 14.
    qsizetype at = 8 + qsizetype(be32(b, 4));
    while (at + 8 <= b.size()) {
        // The chunk end is clamped to the file size, so a length that runs past the data stops at
        // the last byte.
        const qsizetype end = std::min<qsizetype>(b.size(), at + 8 + qsizetype(be32(b, at + 4)));
        // Chunks that are not MTrk are stepped over whole.
        const bool track = b.mid(at, 4) == "MTrk";
        qsizetype i = at + 8;
        // Tick and running status restart with each track, since delta times and running status do
        // not carry across chunks.
        qint64 tick = 0;
        quint8 status = 0;
        while (track && i < end) {
            quint32 delta = 0;
            // Variable-length delta: seven bits per byte, with the high bit set while more bytes
            // follow; 0x81 0x00 gives 128.
            do {
                delta = delta << 7 | (quint8(b[i]) & 0x7F);
            } while (quint8(b[i++]) & 0x80 && i < end);
            tick += delta;
            if (i >= end)
                break;
            quint8 c = quint8(b[i]);
            // Meta events (FF, type, length) and sysex (F0/F7, length) carry no notes: skip the
            // type byte for meta, read the length the same way, then skip the data.
            if (c == 0xFF || c == 0xF0 || c == 0xF7) {
                i += c == 0xFF ? 2 : 1;
                quint32 len = 0;
                do {
                    len = len << 7 | (quint8(b[i]) & 0x7F);
                } while (quint8(b[i++]) & 0x80 && i < end);
                i += len;
                continue;
            }
            // A byte with the high bit clear is data under running status, so the previous status
            // stays in force.
            if (c & 0x80) {
                status = c;
                ++i;
            }
            const int kind = status >> 4;
            // Program change (C) and channel pressure (D) carry one data byte; the other channel
            // messages carry two.
            const int size = kind == 0xC || kind == 0xD ? 1 : 2;
            // Only note-ons with velocity above 0 count, since velocity 0 acts as a note-off. Time
            // is rescaled to 480 a quarter; at division 96, tick 48 becomes 240, an eighth.
            if (kind == 0x9 && i + 1 < end && quint8(b[i + 1]) > 0)
                out.push_back({int(tick * 480 / division), quint8(b[i])});
            i += size;
        }
        at = end;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Empty when mscore3 is not on the search path; both tests then skip.
QString musescore() { return QStandardPaths::findExecutable(QStringLiteral("mscore3")); }

bool convert(const QString& from, const QString& to)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor run its conversion without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(musescore(), {QStringLiteral("-o"), to, from});
    // Succeeds only if the run ends within two minutes, exits with 0 and leaves the output file
    // behind.
    return p.waitForFinished(120000) && p.exitCode() == 0 && QFile::exists(to);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, for which noteOns returns no onsets.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document of two voices in D: dots, a tie, a held note, a triplet and a chord.
struct TwoVoiceDocument {
    // Declared before path because members are initialised in declaration order, and path's
    // initialiser needs the directory.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("song.krm"));
    TwoVoiceDocument()
    {
        createBlankDocument(path);
        TableCursor c;
        c.bind(path);
        c.query(Query::HeaderAll);
        c.edit();
        c.setField(u"diao", 3);
        c.update();
        // "\r\n" separates the two voices of one record; the second record, at y 3000, continues
        // both voices.
        test::addRecord(c, QStringLiteral("1;z2 3 Z4/V4 5:6/zT7zX8z1zV8z2 5 q13w 1/<4 3 2 1/\r\n*1:*5:/*1:::/*5:::/1:::\""), 0, 1000);
        test::addRecord(c, QStringLiteral("3:2:/1:::\"\r\n*5:*5:/*1:::\""), 0, 3000);
    }
};

} // namespace

TEST(MusicXmlStaffEditor, PlaysOurExportAsWeDo)
{
    if (musescore().isEmpty())
        GTEST_SKIP() << "mscore3 is not installed";
    TwoVoiceDocument doc;
    TableCursor c;
    ASSERT_TRUE(c.bind(doc.path));
    const QString xml = doc.dir.filePath(QStringLiteral("song.musicxml"));
    ASSERT_TRUE(exportMusicXml(c, xml).ok);
    const QString ours = doc.dir.filePath(QStringLiteral("ours.mid"));
    playback::PlayEngine engine(c);
    engine.loadPlayKey();
    ASSERT_TRUE(engine.exportMidi(ours).midiError.isEmpty());
    const QString theirs = doc.dir.filePath(QStringLiteral("theirs.mid"));
    ASSERT_TRUE(convert(xml, theirs));
    const std::vector<Onset> a = noteOns(readAll(ours));
    const std::vector<Onset> b = noteOns(readAll(theirs));
    // An empty list would pass the element loop vacuously, so at least one onset is required.
    ASSERT_FALSE(a.empty());
    // Playback times notes in slots of 6 ticks, so a triplet note starts up to two slots early.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pitch, b[i].pitch) << i;
        // 12 ticks is the two 6-tick slots that playback may place a triplet note early.
        EXPECT_NEAR(a[i].time, b[i].time, 12) << i;
    }
}

TEST(MusicXmlStaffEditor, ItsMusicXmlOfOurMidiImportsWithTheSamePitches)
{
    if (musescore().isEmpty())
        GTEST_SKIP() << "mscore3 is not installed";
    TwoVoiceDocument doc;
    TableCursor c;
    ASSERT_TRUE(c.bind(doc.path));
    const QString ours = doc.dir.filePath(QStringLiteral("ours.mid"));
    playback::PlayEngine engine(c);
    engine.loadPlayKey();
    ASSERT_TRUE(engine.exportMidi(ours).midiError.isEmpty());
    const QString back = doc.dir.filePath(QStringLiteral("back.musicxml"));
    ASSERT_TRUE(convert(ours, back));
    const ReadResult read = readMusicXmlFile(back);
    ASSERT_TRUE(read.ok) << read.error.toStdString();

    // The pitches of the imported first part, chords low to high, ties joined.
    QStringList unsupported;
    // Only the first part is compared; its code is the bars joined in order.
    const CodePart part = partToCode(read.score, read.score.parts.front(), {}, unsupported);
    QString code;
    for (const CodeBar& b : part.bars)
        code += b.code;
    // Turns a code line into a flat list of pitches, each chord sorted low to high. A single
    // tied-on note (tie 3) that repeats the sounding pitch is skipped, so a tie written with
    // dashes and one written as tied notes give the same list.
    auto pitches = [](const QString& line, int key) {
        QList<int> out;
        const notation::NotationLine grouped = notation::groupLine(line);
        const QList<notation::PitchResult> p = notation::linePitches(grouped, notation::keyOffsetForDiao(key));
        int sounding = -1;
        for (qsizetype i = 0; i < p.size(); ++i) {
            QList<int> chord = p[i].companions;
            // The main code is added only when it is positive; companions are always taken.
            if (p[i].code > 0)
                chord << p[i].code;
            std::sort(chord.begin(), chord.end());
            const bool tiedOn = p[i].tie == 3 && chord.size() == 1 && chord.front() == sounding;
            if (!chord.isEmpty() && !tiedOn)
                out << chord;
            if (!chord.isEmpty())
                sounding = chord.back();
        }
        return out;
    };
    // The expected pitches are the first voice of both records joined, in the document's key 3.
    const QList<int> expected = pitches(QStringLiteral("1;z2 3 Z4/V4 5:6/zT7zX8z1zV8z2 5 q13w 1/<4 3 2 1/3:2:/1:::\""), 3);
    // The imported code is read in the key the converted file declares, so a respelling into
    // another key still gives the same pitches.
    EXPECT_EQ(pitches(code, read.score.keyIndex), expected) << code.toStdString();
}
