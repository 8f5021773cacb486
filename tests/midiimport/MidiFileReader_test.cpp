/*
 * Feeds ReadMidiFile with files built by TrackBuilder and checks the notation text, names,
 * warnings and errors it returns. Q ticks make a quarter at the builder's default division of 480,
 * so lengths in the cases read as note values. The tests cover note-by-note conversion, voices
 * split from overlapping notes, track names, refused and damaged files, the bar limit, and SMPTE
 * and RIFF headers.
 */
#include "midiimport/MidiFileReader.h"

#include "MidiBuilder.h"
#include "midiimport/NotationWriter.h"

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel::midiimport;
using kantorel::test::midiFile;
using kantorel::test::TrackBuilder;

namespace {

constexpr quint32 Q = 480; // a quarter note at 480 ticks per quarter

ImportSettings metre(int numerator, int denominator)
{
    ImportSettings s;
    s.numerator = numerator;
    s.denominator = denominator;
    return s;
}

// Takes a plain function pointer, so only captureless lambdas can be passed, as the cases do.
ImportSettings with(void (*change)(ImportSettings&))
{
    ImportSettings s;
    change(s);
    return s;
}

QString firstTrack(const QByteArray& file, const ImportSettings& settings = {})
{
    const MidiReadResult r = ReadMidiFile(file, settings);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // A failed read still yields a string, so the case fails on its comparison instead of reading
    // an empty list.
    return r.tracks.empty() ? QStringLiteral("<no track>") : r.tracks.front().text;
}

} // namespace

TEST(MidiFileReader, ElementsBecomeNotation)
{
    struct Case {
        const char* what;
        TrackBuilder track;
        ImportSettings settings;
        const char16_t* expected;
    };
    // With default settings, pitch 60 is 1 and a bar holds four quarters, so quarter, half,
    // quarter gives 1 2:3/. In the stray note-off case, the off comes Q after the note ended,
    // which leaves a quarter rest before 2. In the legato case, 62 starts at tick 470 while 60
    // ends at 480, and that ten-tick overlap still gives two plain quarters. With chords ignored,
    // only the upper note 64 is kept, as 3.
    const Case cases[] = {
        {"quarter, half, quarter", TrackBuilder().note(60, Q).note(62, 2 * Q).note(64, Q).end(), {}, u"1 2:3/"},
        {"a dotted quarter", TrackBuilder().note(60, Q * 3 / 2).end(), {}, u"1B;"},
        {"a half note across the bar line is tied",
         TrackBuilder().note(60, Q).note(60, Q).note(60, Q).note(60, Q / 2).note(65, 2 * Q).end(), {},
         u"1 1 1 z1zZ4/V4B;"},
        // Split where a bar line falls exactly between its steps, the note is still
        // tied: struck again, it would sound twice.
        {"a half note on the fourth beat splits at the bar line, tied",
         TrackBuilder().note(60, Q).note(60, Q).note(60, Q).note(65, 2 * Q).end(), {}, u"1 1 1 Z4/V4"},
        {"a whole note on the second beat: dashes, then tied over the bar line",
         TrackBuilder().note(60, Q).note(62, 4 * Q).end(), {}, u"1 Z2::/V2"},
        {"a tie both closed and opened by one step carries on over it",
         TrackBuilder().note(60, 3 * Q).end(), metre(6, 8), u"Z1zX1 V1B;/"},
        {"a half rest", TrackBuilder().note(60, Q).note(60, Q, 2 * Q).end(), {}, u"1 0:1/"},
        {"a triplet of eighths", TrackBuilder().note(60, Q / 3).note(62, Q / 3).note(64, Q / 3).end(), {},
         u"Tz1z2Vz3"},
        {"a triplet that fills the bar puts the bar line after its last note",
         TrackBuilder().note(60, Q).note(60, Q).note(60, Q).note(60, Q / 3).note(62, Q / 3).note(64, Q / 3).end(), {},
         u"1 1 1Tz1z2Vz3/"},
        {"an unfinished triplet leaves no open numbered line",
         TrackBuilder().note(60, Q / 3).note(62, Q / 3).note(64, Q).end(), {}, u"z1z23"},
        {"transposed down 7: G becomes 1", TrackBuilder().note(67, Q).end(), with([](ImportSettings& s) { s.transposition = -7; }),
         u"1"},
        {"a chord", TrackBuilder().on(0, 60).on(0, 64).off(Q, 60).off(0, 64).end(), {}, u"q13w"},
        {"a chord, chords ignored", TrackBuilder().on(0, 60).on(0, 64).off(Q, 60).off(0, 64).end(),
         with([](ImportSettings& s) { s.ignoreChords = true; }), u"3"},
        {"a note-off and a note-on at one tick are no chord", TrackBuilder().note(60, Q).note(62, Q).end(), {}, u"1 2"},
        {"note-on with velocity 0 ends the note",
         TrackBuilder().on(0, 60).on(Q, 60, 0).on(0, 62).on(Q, 62, 0).end(), {}, u"1 2"},
        {"running status", TrackBuilder().event(0, {0x90, 60, 100}).raw(QByteArray::fromHex("83603C00 003E64 83603E00")).end(),
         {}, u"1 2"},
        {"a quarter rest between two quarters", TrackBuilder().note(60, Q).note(60, Q, Q).end(), {}, u"1 0 1"},
        {"rests ignored: the first note absorbs the rest", TrackBuilder().note(60, Q).note(60, Q, Q).end(),
         with([](ImportSettings& s) { s.ignoreRests = true; }), u"1:1"},
        {"ties off", TrackBuilder().note(60, Q).note(60, Q).note(60, Q).note(60, Q / 2).note(65, 2 * Q).end(),
         with([](ImportSettings& s) { s.ties = false; }), u"1 1 1 z1z4/4B;"},
        {"eighths beamed by beat", TrackBuilder().note(60, Q / 2).note(62, Q / 2).note(64, Q / 2).note(65, Q / 2).end(), {},
         u"z1z2 z3z4"},
        {"3/4: a bar of three quarters", TrackBuilder().note(60, Q).note(62, Q).note(64, Q).note(65, Q).end(), metre(3, 4),
         u"1 2 3/4"},
        {"6/8: beat groups of three eighths",
         TrackBuilder().note(60, Q / 2).note(62, Q / 2).note(64, Q / 2).note(65, Q / 2).note(67, Q / 2).note(69, Q / 2).end(),
         metre(6, 8), u"z1z2z3 z4z5z6/"},
        {"flats preferred", TrackBuilder().note(61, Q).note(61, Q).end(),
         with([](ImportSettings& s) { s.spelling = kantorel::commands::Spelling::Flats; }), u">2 2"},
        {"an accidental holds to the bar line", TrackBuilder().note(61, Q).note(61, Q).note(60, Q).note(60, Q).note(61, Q).end(),
         {}, u"<1 1 |1 1/<1"},
        {"octaves", TrackBuilder().note(36, Q).note(48, Q).note(72, Q).note(84, Q).note(30, Q).end(), {}, u"(1 *1 81 91/o"},
        {"legato: a note-on before the last note's note-off ends that note",
         TrackBuilder().on(0, 60).on(Q - 10, 62).off(10, 60).off(Q - 10, 62).end(), {}, u"1 2"},
        {"a note-off of a note already ended changes nothing",
         TrackBuilder().note(60, Q).off(Q, 60).note(62, Q).end(), {}, u"1 0 2"},
        {"a chord note held longer than the others is a voice of its own",
         TrackBuilder().on(0, 60).on(0, 64).off(Q, 60).off(Q, 64).note(62, Q).end(), {}, u"3:2"},
        {"a note-on without its note-off lasts to the track's end", TrackBuilder().note(60, Q).on(0, 62).end(Q * 2), {},
         u"1 2:"},
    };
    // Each case becomes a one-track format 1 file at 480 ticks per quarter.
    for (const Case& c : cases)
        EXPECT_EQ(firstTrack(midiFile({c.track}), c.settings), QString::fromUtf16(c.expected)) << c.what;
}

// A track whose notes overlap becomes a line per voice, the upper voice first,
// instead of each new note cutting the held one short.
TEST(MidiFileReader, OverlappingNotesBecomeVoices)
{
    TrackBuilder piano;
    // 60 and 48 start together. 60 then gives way to 62, 64 and 65 in quarters while 48 is held
    // for all four beats. So the upper voice reads 1 2 3 4 and the lower one a whole note an
    // octave down.
    piano.name(0, "Piano").on(0, 60).on(0, 48).off(Q, 60).note(62, Q).note(64, Q).on(0, 65).off(Q, 48).off(0, 65).end();
    const MidiReadResult r = ReadMidiFile(midiFile({piano, TrackBuilder().note(67, 4 * Q).end()}), {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Piano splits into two voices, which moves the second file track to index 2.
    ASSERT_EQ(r.tracks.size(), 3u);
    // Each voice keeps the track name, with its number in brackets.
    EXPECT_EQ(r.tracks[0].name, QStringLiteral("Piano (1)"));
    EXPECT_EQ(r.tracks[0].text, QStringLiteral("1 2 3 4/"));
    EXPECT_EQ(r.tracks[1].name, QStringLiteral("Piano (2)"));
    EXPECT_EQ(r.tracks[1].text, QStringLiteral("*1:::/"));
    EXPECT_EQ(r.tracks[2].text, QStringLiteral("5:::/"));
    EXPECT_TRUE(r.warnings.join(u';').contains(QStringLiteral("parted into voices"))) << r.warnings.join(u';').toStdString();
}

TEST(MidiFileReader, TrackNamesAndCount)
{
    const QByteArray file = midiFile({
        TrackBuilder().name(0, "Tempo").end(),
        TrackBuilder().note(60, Q).end(),
        TrackBuilder().name(0, "first").name(0, "Melody \xE4\xB8\xBB").note(62, Q).end(),
        TrackBuilder().name(0, QByteArray("\xD6\xF7\xD2\xF4")).end(), // GBK for 主音
        TrackBuilder().name(0, QByteArray()).end(),
    });
    const MidiReadResult r = ReadMidiFile(file, {}, QStringLiteral("Unnamed"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.tracks.size(), 5u);
    const QStringList names = {r.tracks[0].name, r.tracks[1].name, r.tracks[2].name, r.tracks[3].name, r.tracks[4].name};
    // A track with no name event gets the fallback passed in, while an empty name event stays
    // empty.
    EXPECT_EQ(names, QStringList({"Tempo", "Unnamed", QStringLiteral("Melody 主"), QStringLiteral("主音"), ""}));
    // Name events do not enter the notation text.
    EXPECT_EQ(r.tracks[2].text, QStringLiteral("2"));
    EXPECT_EQ(r.division, 480);
}

TEST(MidiFileReader, RefusedFiles)
{
    const QByteArray good = midiFile({TrackBuilder().note(60, Q).end()});
    QByteArray formatZero = good;
    // The header is MThd, then 4 length bytes, then format at bytes 8 and 9, track count at 10 and
    // 11, and division at 12 and 13. Clearing byte 9 therefore makes format 0.
    formatZero[9] = 0;
    QByteArray zeroDivision = good;
    zeroDivision[12] = 0;
    zeroDivision[13] = 0;
    // A header that declares 65535 tracks with no chunks after it.
    QByteArray manyTracks = kantorel::test::midiHeader(1, 65535, 480);
    QByteArray longVarLen = midiFile({TrackBuilder().raw(QByteArray::fromHex("8181818100")).event(0, {0x90, 60, 100}).end()});
    QByteArray longMetaLength = midiFile({TrackBuilder().raw(QByteArray::fromHex("00FF038080808001")).end()});
    struct Case {
        const char* what;
        QByteArray file;
    };
    // good.left(13) cuts off the division's last byte. A file of 22 empty tracks is refused
    // outright, unlike the damaged files below that keep what they can.
    const Case cases[] = {
        {"format 0", formatZero},
        {"too short", good.left(13)},
        {"zero division", zeroDivision},
        {"65,535 tracks", manyTracks},
        {"22 tracks", midiFile(QList<TrackBuilder>(22, TrackBuilder().end()))},
        {"a delta time of five bytes", longVarLen},
        {"a meta length of five bytes", longMetaLength},
        {"not a MIDI file at all", QByteArray("plain text that is long enough")},
    };
    for (const Case& c : cases) {
        const MidiReadResult r = ReadMidiFile(c.file, {});
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        EXPECT_TRUE(r.tracks.empty()) << c.what;
    }
    // The overload that takes a path refuses a file that cannot be opened.
    EXPECT_FALSE(ReadMidiFile(QStringLiteral("/no/such/file.mid"), {}).ok);
}

TEST(MidiFileReader, DamagedFilesKeepWhatCanBeRead)
{
    // Each track is an 8-byte chunk head plus its events. A note is 9 bytes: a one-byte delta and
    // three bytes of note-on, then a two-byte delta of 480 and three bytes of note-off. The end
    // event adds 4 more.
    const QByteArray two = midiFile({TrackBuilder().note(60, Q).note(62, Q).end(), TrackBuilder().note(64, Q).end()});
    // The first track's length says more bytes than the file holds.
    QByteArray lengthPastEnd = midiFile({TrackBuilder().note(60, Q).note(62, Q).end()});
    // The first MTrk starts at byte 14 and its length fills bytes 18 to 21. 0x7F in the top byte
    // claims far more than the file holds.
    lengthPastEnd[14 + 4] = char(0x7F);
    // The header promises three tracks; the file holds two.
    QByteArray missingTrack = two;
    // The low byte of the track count.
    missingTrack[11] = 3;
    struct Case {
        const char* what;
        QByteArray file;
        QStringList texts;
    };
    // 14 + 8 + 9 keeps the header, the first track's head and the first note's 9 bytes. two.size()
    // - 14 keeps 7 of the second track's 21 bytes, less than its 8-byte head. Each such file must
    // still read, with a warning.
    const Case cases[] = {
        {"cut in the middle of the second note", two.left(14 + 8 + 9), {"1"}},
        {"cut inside the second track's head", two.left(two.size() - 14), {"1 2"}},
        {"a track length past the end", lengthPastEnd, {"1 2"}},
        {"a missing track", missingTrack, {"1 2", "3"}},
    };
    for (const Case& c : cases) {
        const MidiReadResult r = ReadMidiFile(c.file, {});
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
        QStringList texts;
        for (const MidiTrack& t : r.tracks)
            texts << t.text;
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_FALSE(r.warnings.isEmpty()) << c.what;
    }
}

TEST(MidiFileReader, AbsurdLengthsStayBounded)
{
    // A rest of 2^28 ticks at one tick per quarter, then a note: the rest fills the
    // track to its last bar instead of growing without end, and the note is cut off.
    const QByteArray file = midiFile({TrackBuilder().note(60, 0x0FFFFFFF, 0x0FFFFFFF).end()}, 1);
    const MidiReadResult r = ReadMidiFile(file, {});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.tracks.size(), 1u);
    // The rest fills exactly MaxTrackBars bars, and the cut gives a single warning.
    EXPECT_EQ(r.tracks[0].text, QStringLiteral("0:::/").repeated(NotationWriter::MaxTrackBars));
    EXPECT_EQ(r.warnings.size(), 1);
}

// A few hundred bytes of notes each held for 2^24 ticks at one tick per quarter
// once became tens of thousands of bars and pages: every track stops at the bar
// limit, one message names the tracks cut, and a track that ends exactly at the
// limit, or an ordinary one, is neither cut nor named.
TEST(MidiFileReader, TracksStopAtTheBarLimit)
{
    TrackBuilder held;
    for (int i = 0; i < 8; ++i)
        held.note(60 + i, 0x0FFFFFF);
    held.end();
    TrackBuilder full; // whole-bar notes, exactly as many bars as a track may have
    for (int i = 0; i < NotationWriter::MaxTrackBars; ++i)
        full.note(60, 4);
    full.end();
    const QByteArray file =
        midiFile({held, TrackBuilder().note(62, 1).note(64, 3).end(), held, full}, 1);
    EXPECT_LT(file.size(), 30000);
    const MidiReadResult r = ReadMidiFile(file, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.tracks.size(), 4u);
    QList<int> bars;
    for (const MidiTrack& t : r.tracks)
        bars << int(t.text.count(QLatin1Char('/')));
    EXPECT_EQ(bars, (QList<int>{NotationWriter::MaxTrackBars, 1, NotationWriter::MaxTrackBars, NotationWriter::MaxTrackBars}));
    // One tick and then three ticks make a quarter and a dotted half, filling one bar.
    EXPECT_EQ(r.tracks[1].text, QStringLiteral("2 3::/"));
    // The held note goes on over the bar lines, tied.
    EXPECT_TRUE(r.tracks[0].text.startsWith(QStringLiteral("Z1:::/X1:::/"))) << r.tracks[0].text.left(40).toStdString();
    ASSERT_EQ(r.warnings.size(), 1) << r.warnings.join(QLatin1Char('\n')).toStdString();
    // The warning numbers tracks from 1, so indices 0 and 2 appear as 1 and 3. The full track at
    // index 3 is not named.
    EXPECT_TRUE(r.warnings[0].startsWith(QStringLiteral("track(s) 1, 3 run past 3000 bars"))) << r.warnings[0].toStdString();
}

TEST(MidiFileReader, SmpteTimingIsRefusedAndRiffMidiIsRead)
{
    const QByteArray good = midiFile({TrackBuilder().note(60, Q).note(62, Q).end()});
    // The plain file's text is the reference that the RIFF-wrapped copy must match.
    const QString expected = firstTrack(good);

    // 25 frames a second, 40 ticks a frame: time in frames, with no beat.
    QByteArray smpte = good;
    smpte[12] = char(0xE7);
    smpte[13] = 40;
    const MidiReadResult refused = ReadMidiFile(smpte, {});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("SMPTE"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(QStringLiteral("25 frames a second"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.tracks.empty());

    // A RIFF MIDI file (.rmi): the file inside a "data" chunk, after another chunk.
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray info = QByteArray("LIST") + le32(3) + QByteArray("abc") + QByteArray(1, 0); // odd: padded
    // The data chunk's length is that of the whole MIDI file. So the reader must step over the
    // LIST chunk and its pad byte to find it.
    const QByteArray body = QByteArray("RMID") + info + QByteArray("data") + le32(quint32(good.size())) + good;
    const QByteArray riff = QByteArray("RIFF") + le32(quint32(body.size())) + body;
    EXPECT_EQ(firstTrack(riff), expected);

    struct Case {
        const char* what;
        QByteArray file;
        const char* says;
    };
    // Replacing MThd with MTrk must give an error that names the missing MThd.
    const Case cases[] = {
        {"RIFF that is not MIDI", QByteArray("RIFF") + le32(4) + QByteArray("WAVEfmt "), "not a RIFF MIDI file"},
        {"RIFF MIDI without data", QByteArray("RIFF") + le32(4) + QByteArray("RMID") + info, "without its MIDI data"},
        {"no MIDI header", QByteArray("MTrk").append(good.mid(4)), "MThd"},
    };
    for (const Case& c : cases) {
        const MidiReadResult r = ReadMidiFile(c.file, {});
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << c.what << ": " << r.error.toStdString();
    }
}
