/*
 * Tests MIDI timing and the sequencer on a small MIDI file built in memory by fourQuarters.
 * MidiTiming reads the bytes back to check the length and the conversion from milliseconds to
 * ticks at three tempos. A Sequencer with silent output is then opened from a temporary file and
 * taken through seek, play, pause, stop and close. renderToWav is checked by reading the WAV it
 * writes with readWav. The render test skips itself when no default soundfont is found.
 */
#include "playback/MidiFileWriter.h"
#include "playback/MidiTiming.h"
#include "playback/Sequencer.h"

#include "TestSupport.h"
#include "WavData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel::playback;

namespace {

// Four quarter notes C D E F in voice 0 at the given tempo: 320 slots, 1,920 ticks.
QByteArray fourQuarters(int tempo)
{
    // Each entry pairs a note (60 is the C of the comment above) with a length of 80 slots, so
    // four notes fill the 320 slots. At 1,920 ticks that is 6 ticks a slot and 480 a quarter.
    const std::vector<VoiceEntry> notes = {{60, 80}, {62, 80}, {64, 80}, {65, 80}};
    VoiceTracks voices{};
    // Only voice 0 is filled and the other tracks stay value-initialised. The track points at the
    // local notes, which stay alive until midiFileBytes has returned.
    voices[0] = &notes;
    return midiFileBytes(voices, ProgramTable{}, tempo);
}

} // namespace

TEST(MidiTiming, LengthAndPositionsFollowTheTempo)
{
    struct Case {
        int tempo;
        qint64 lengthMs;
    };
    // Worked: 1,920 ticks are four quarters. At 120 beats a minute a quarter lasts 500 ms, so the
    // length is 2000. At 60 it is 4000, and at 100 it is 4 × 600 = 2400. Half of each length must
    // map back to tick 960.
    const Case cases[] = {{120, 2000}, {60, 4000}, {100, 2400}};
    for (const Case& c : cases) {
        const auto t = MidiTiming::read(fourQuarters(c.tempo));
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->lengthTicks(), 1920);
        EXPECT_EQ(t->lengthMs(), c.lengthMs) << c.tempo;
        EXPECT_EQ(t->msToTick(c.lengthMs / 2), 960) << c.tempo;
    }
    // Text that is not MIDI, and a valid file cut to its first ten bytes, both give no timing.
    EXPECT_FALSE(MidiTiming::read(QByteArray("not a midi file")).has_value());
    EXPECT_FALSE(MidiTiming::read(fourQuarters(120).left(10)).has_value());
}

TEST(Sequencer, SilentSequencerKeepsItsStates)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.tmp"));
    kantorel::test::writeAll(file, fourQuarters(120));

    // With silent output hasAudio is false, and the status callback is expected to report that
    // once.
    Sequencer s(Sequencer::Output::Silent);
    QStringList said;
    s.setStatusCallback([&](const QString& text) { said << text; });
    EXPECT_EQ(s.mode(), Sequencer::Mode::NotOpen);
    ASSERT_TRUE(s.open(file));
    EXPECT_FALSE(s.hasAudio());
    EXPECT_EQ(said.size(), 1); // said once that there is no audio output
    EXPECT_EQ(s.length(), 2000);
    EXPECT_EQ(s.mode(), Sequencer::Mode::Stopped);
    EXPECT_EQ(s.position(), 0);

    // Seeking while stopped moves the position without starting playback.
    s.seek(1500);
    EXPECT_EQ(s.position(), 1500);
    s.play();
    EXPECT_EQ(s.mode(), Sequencer::Mode::Playing);
    s.pause();
    EXPECT_EQ(s.mode(), Sequencer::Mode::Paused);
    const qint64 paused = s.position();
    // GE rather than EQ, since time may pass between play and pause.
    EXPECT_GE(paused, 1500);
    EXPECT_EQ(s.position(), paused); // a paused sequencer stands still
    s.seek(500);
    EXPECT_EQ(s.position(), 500);
    s.play();
    s.stop();
    EXPECT_EQ(s.mode(), Sequencer::Mode::Stopped);

    // At the end the music has stopped; playing again starts from the beginning.
    s.seek(5000);
    EXPECT_EQ(s.position(), 2000);
    s.play();
    EXPECT_LT(s.position(), 2000);
    s.close();
    EXPECT_EQ(s.mode(), Sequencer::Mode::NotOpen);

    // A second file opened says nothing more.
    ASSERT_TRUE(s.open(file));
    // The no-audio message is not repeated when the same Sequencer opens a second file.
    EXPECT_EQ(said.size(), 1);
    EXPECT_FALSE(s.open(dir.filePath(QStringLiteral("missing.mid"))));
}

TEST(Sequencer, RendersWav)
{
    if (Sequencer::defaultSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    QTemporaryDir dir;
    const QString midi = dir.filePath(QStringLiteral("in.mid"));
    const QString wav = dir.filePath(QStringLiteral("out.wav"));
    kantorel::test::writeAll(midi, fourQuarters(120));
    // Status converts to true on success and carries a message otherwise, which is printed if the
    // assertion fails.
    const kantorel::Status st = Sequencer::renderToWav(midi, wav);
    ASSERT_TRUE(st) << st.message.toStdString();
    const auto summary = kantorel::test::readWav(kantorel::test::readAll(wav));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->channels, 2);
    EXPECT_EQ(summary->sampleRate, 44100);
    // Two seconds of music and the release of the last note.
    EXPECT_GE(summary->frames, 2 * 44100);
    EXPECT_GT(summary->peak, 0.05);

    // A missing input file makes the render fail.
    EXPECT_FALSE(Sequencer::renderToWav(dir.filePath(QStringLiteral("none.mid")), wav));
}
