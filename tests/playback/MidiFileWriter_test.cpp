/*
 * Checks the MIDI file writer byte by byte: the variable-length number encoding, a whole one-note
 * file, the first track's events for various voice entries, and writing to disk in both keeping
 * modes. Helpers build expected bytes from spaced hex text. They also split a written file into
 * its track chunks so single tracks can be compared.
 */
#include "playback/MidiFileWriter.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel::playback;

namespace {

QByteArray hex(const char* text)
{
    // Spaces are removed first, so expected bytes can be grouped by event for reading.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The track chunks of a written file, each without its 8-byte head.
QList<QByteArray> tracks(const QByteArray& file)
{
    QList<QByteArray> out;
    // Track chunks start after the 14-byte header chunk. Each chunk head carries its body length
    // as a big-endian 32-bit number in bytes 4 to 7, and the walk stops once fewer than 8 bytes
    // remain.
    qsizetype pos = 14;
    while (pos + 8 <= file.size()) {
        const QByteArray head = file.mid(pos, 8);
        const quint32 length = (quint8(head[4]) << 24) | (quint8(head[5]) << 16) | (quint8(head[6]) << 8) | quint8(head[7]);
        out << file.mid(pos + 8, length);
        pos += 8 + length;
    }
    return out;
}

QByteArray writeVoice0(const std::vector<VoiceEntry>& entries, int tempo = 120, ProgramTable programs = {})
{
    // Only voice 0 is set; the others stay value-initialised, which gives the empty tracks
    // expected below.
    VoiceTracks voices{};
    voices[0] = &entries;
    return midiFileBytes(voices, programs, tempo);
}

} // namespace

TEST(MidiFileWriter, VarLenTable)
{
    struct Case {
        quint32 value;
        const char* bytes;
    };
    // Each byte carries seven bits, with the high bit set on all but the last. Values beyond what
    // four bytes hold are written as the four-byte maximum, as the last two cases show.
    const Case cases[] = {
        {0, "00"},           {0x40, "40"},          {0x7F, "7F"},          {0x80, "81 00"},
        {480, "83 60"},      {0x2000, "C0 00"},     {0x3FFF, "FF 7F"},     {0x4000, "81 80 00"},
        {0x1FFFFF, "FF FF 7F"}, {0x200000, "81 80 80 00"}, {0x0FFFFFFF, "FF FF FF 7F"},
        {0xFFFFFFFF, "FF FF FF 7F"}, // never more than four bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteVarLen(c.value), hex(c.bytes)) << c.value;
}

TEST(MidiFileWriter, QuarterNoteFileExactly)
{
    const QByteArray file = writeVoice0({{60, 80}});
    const QByteArray emptyTrack = hex("4D 54 72 6B 00 00 00 0E"
                                      "00 FF 51 03 07 A1 20  00 C0 00  00 FF 2F 00");
    QByteArray expected = hex("4D 54 68 64 00 00 00 06 00 01 00 10 01 E0"
                              "4D 54 72 6B 00 00 00 17"
                              "00 FF 51 03 07 A1 20  00 C0 00  00 90 3C 7F  83 60 80 3C 00  00 FF 2F 00");
    // The file holds 16 tracks, one per channel. Tracks 1 to 15 differ from the empty track only
    // in the channel of their program change.
    for (int k = 1; k < 16; ++k) {
        QByteArray track = emptyTrack;
        // Index 16 lies past the 8-byte chunk head, the first event's seven bytes and the next
        // event's delta byte, landing on the program change's status byte.
        track[8 + 8] = char(0xC0 + k); // its own channel's program change
        expected += track;
    }
    EXPECT_EQ(file.toHex(' '), expected.toHex(' '));
}

TEST(MidiFileWriter, TrackEventsTable)
{
    struct Case {
        const char* what;
        std::vector<VoiceEntry> entries;
        int tempo;
        int program;
        const char* track0;
    };
    // In the entries, a pitch of 0 is a rest, and a length of 0 makes a note sound together with
    // the next one, as in the chord case.
    const Case cases[] = {
        {"tempo 100", {}, 100, 0, "00 FF 51 03 09 27 C0  00 C0 00  00 FF 2F 00"},
        {"program from the track table", {}, 120, 40, "00 FF 51 03 07 A1 20  00 C0 28  00 FF 2F 00"},
        {"a rest first", {{0, 80}, {60, 80}}, 120, 0,
         "00 FF 51 03 07 A1 20  00 C0 00  83 60 90 3C 7F  83 60 80 3C 00  00 FF 2F 00"},
        {"a chord", {{60, 0}, {64, 0}, {67, 80}}, 120, 0,
         "00 FF 51 03 07 A1 20  00 C0 00  00 90 3C 7F  00 90 40 7F  00 90 43 7F"
         "  83 60 80 3C 00  00 80 40 00  00 80 43 00  00 FF 2F 00"},
        {"the note-offs fall before the rest, the end of track after it", {{60, 40}, {0, 40}, {62, 20}, {0, 80}}, 120, 0,
         "00 FF 51 03 07 A1 20  00 C0 00  00 90 3C 7F  81 70 80 3C 00  81 70 90 3E 7F  78 80 3E 00"
         "  83 60 FF 2F 00"},
        {"the same pitch again", {{60, 80}, {60, 80}}, 120, 0,
         "00 FF 51 03 07 A1 20  00 C0 00  00 90 3C 7F  83 60 80 3C 00  00 90 3C 7F  83 60 80 3C 00  00 FF 2F 00"},
        {"tempo 1 is held to three bytes", {}, 1, 0, "00 FF 51 03 FF FF FF  00 C0 00  00 FF 2F 00"},
    };
    for (const Case& c : cases) {
        ProgramTable programs{};
        // Only channel 0's program is set, and it shows up in track 0.
        programs[0] = quint8(c.program);
        const QList<QByteArray> t = tracks(writeVoice0(c.entries, c.tempo, programs));
        ASSERT_EQ(t.size(), 16) << c.what;
        EXPECT_EQ(t[0].toHex(' '), hex(c.track0).toHex(' ')) << c.what;
    }
}

TEST(MidiFileWriter, WritesAndReplacesTheFile)
{
    // A user's file and the play data file of the work folder are written the
    // same way to the eye: the new bytes under the name, nothing else left in the
    // folder, and a folder that does not exist is an error.
    for (const FileKeeping keeping : {FileKeeping::Durable, FileKeeping::Scratch}) {
        SCOPED_TRACE(keeping == FileKeeping::Durable ? "durable" : "scratch");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.mid"));
        kantorel::test::writeAll(path, "old contents that are longer than nothing");
        VoiceLists voices;
        voices.reset();
        ProgramTable programs{};
        const MidiWriteResult ok = WriteMidiFile(path, voices, programs, 120, keeping);
        EXPECT_TRUE(ok.ok) << ok.error.toStdString();
        EXPECT_EQ(kantorel::test::readAll(path), midiFileBytes(voices, programs, 120));
        // The listing shows that no temporary or leftover file remains beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.mid")});

        const MidiWriteResult bad =
            WriteMidiFile(dir.filePath(QStringLiteral("no/such/folder/out.mid")), voices, programs, 120, keeping);
        EXPECT_FALSE(bad.ok);
        EXPECT_FALSE(bad.error.isEmpty());
        // A name taken by a folder cannot be replaced: the folder stays, no stray file is left.
        const QString taken = dir.filePath(QStringLiteral("taken.mid"));
        QDir().mkdir(taken);
        EXPECT_FALSE(WriteMidiFile(taken, voices, programs, 120, keeping).ok);
        EXPECT_TRUE(QFileInfo(taken).isDir());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.mid")});
    }
}
