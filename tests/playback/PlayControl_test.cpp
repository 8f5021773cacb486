#include "playback/MidiFileWriter.h"
#include "playback/PlayControl.h"
#include "playback/Sequencer.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kantorel::playback;

namespace {

// Four quarter notes at 120: 2,000 ms of music.
QByteArray fourQuarters(int tempo = 120)
{
    const std::vector<VoiceEntry> notes = {{60, 80}, {62, 80}, {64, 80}, {65, 80}};
    VoiceTracks voices{};
    voices[0] = &notes;
    return midiFileBytes(voices, ProgramTable{}, tempo);
}

// One record per slot: slots 0 … 199 on page 0 at x = 1000 + slot, the rest on page 1.
QByteArray positions(int count, int firstOnSecondPage)
{
    QByteArray out;
    for (int s = 0; s < count; ++s) {
        PlayPosition p;
        p.x = 1000 + s;
        p.y = s < firstOnSecondPage ? 2000 : 900;
        p.bottom = qint16(p.y + 500);
        p.page = s < firstOnSecondPage ? 0 : 1;
        p.event = s % 80 == 0;
        out += encodePlayPosition(p);
    }
    return out;
}

struct Fixture {
    QTemporaryDir dir;
    qint64 now = 0;
    Sequencer sequencer{Sequencer::Output::Silent, {}, [this] { return now; }};
    QString file = dir.filePath(QStringLiteral("data.tmp"));
    explicit Fixture(const QByteArray& midi = fourQuarters()) { kantorel::test::writeAll(file, midi); }
};

} // namespace

TEST(PlayControl, TimeReadsMinutesAndSeconds)
{
    struct Case {
        qint64 position, length;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "00:00/00:00"},
        {1499, 2000, "00:01/00:02"},
        {2500, 3500, "00:02/00:04"},      // halves to even
        {59'700, 61'499, "01:00/01:01"},  // never "00:00" just before a minute
        {754'000, 3'600'000, "12:34/60:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayControl::timeText(c.position, c.length), QLatin1String(c.text)) << c.position;
}

TEST(PlayControl, CursorFollowsTheMusicAcrossPagesAndTheBarEndsWithIt)
{
    Fixture f;
    // 321 records for 2,000 ms; E = 321 × 14 + 1.
    PlayControl control(f.sequencer, positions(321, 200));
    ASSERT_TRUE(control.open(f.file));
    EXPECT_EQ(control.recordCount(), 321);

    PlayBarShow s = control.statusUpdate();
    ASSERT_TRUE(s.playing);
    EXPECT_EQ(s.record, 0);
    EXPECT_TRUE(s.pageChanged); // the first update always shows its page
    EXPECT_EQ(s.at.page, 0);
    EXPECT_EQ(s.time, QLatin1String("00:00/00:02"));

    struct Step {
        qint64 ms;
        qint64 record;
        int page;
        bool pageChanged;
    };
    // Record = floor(ms × E / (length × 14)).
    const Step steps[] = {{500, 80, 0, false}, {1240, 199, 0, false}, {1250, 200, 1, true}, {1900, 305, 1, false}};
    for (const Step& st : steps) {
        f.now = st.ms;
        s = control.statusUpdate();
        ASSERT_TRUE(s.playing) << st.ms;
        EXPECT_EQ(s.record, st.record) << st.ms;
        EXPECT_EQ(s.at.x, 1000 + st.record) << st.ms;
        EXPECT_EQ(s.at.page, st.page) << st.ms;
        EXPECT_EQ(s.pageChanged, st.pageChanged) << st.ms;
        EXPECT_NEAR(s.thumb, double(st.record * 14 + 1) / (321 * 14 + 1), 1e-9);
    }

    // Past the end the bar ends once: rewound, page 0 again.
    f.now = 2100;
    s = control.statusUpdate();
    EXPECT_TRUE(s.ended);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(f.sequencer.position(), 0);
    EXPECT_EQ(control.shownPage(), 0);
    EXPECT_FALSE(control.statusUpdate().ended);
}

TEST(PlayControl, StandingSequencerIsExtrapolatedButNeverPastTheLastRecord)
{
    Fixture f;
    PlayControl control(f.sequencer, positions(321, 400));
    ASSERT_TRUE(control.open(f.file));
    f.now = 100;
    EXPECT_EQ(control.statusUpdate().record, 16);
    // The same position again: 200 ms of music is 32 records further
    // (E / (length × 14) × 200 = 32.1, rounded).
    EXPECT_EQ(control.statusUpdate().record, 48);
    EXPECT_EQ(control.statusUpdate().record, 80);
    for (int i = 0; i < 20; ++i)
        control.statusUpdate();
    EXPECT_EQ(control.statusUpdate().record, 320);
    // A position that moves starts counting afresh.
    f.now = 150;
    EXPECT_EQ(control.statusUpdate().record, 24);
}

TEST(PlayControl, ButtonsPauseResumeStopAndSeek)
{
    Fixture f;
    PlayControl control(f.sequencer, positions(321, 400));
    ASSERT_TRUE(control.open(f.file));
    f.now = 500;
    control.statusUpdate();

    control.press(PlayControl::Button::Pause);
    EXPECT_EQ(control.pressed(), PlayControl::Button::Pause);
    f.now = 1500;
    EXPECT_FALSE(control.statusUpdate().playing); // paused: nothing moves, nothing ends
    EXPECT_EQ(f.sequencer.position(), 500);

    control.press(PlayControl::Button::Play); // resumes where it stood
    f.now = 1600;
    EXPECT_EQ(control.statusUpdate().time, QLatin1String("00:01/00:02")); // 600 ms

    control.seek(0.75);
    EXPECT_EQ(f.sequencer.position(), 1500);
    EXPECT_EQ(control.statusUpdate().record, 240);
    control.seek(-3); // held to the track
    EXPECT_EQ(f.sequencer.position(), 0);

    // Stop: the next update finds the music stopped after playing, and the bar ends.
    control.press(PlayControl::Button::Stop);
    EXPECT_TRUE(control.statusUpdate().ended);
}

TEST(PlayControl, NothingToFollowIsRefusedAndShortMusicStillEnds)
{
    {
        Fixture f;
        PlayControl control(f.sequencer, QByteArray());
        const kantorel::Status st = control.open(f.file);
        EXPECT_FALSE(st.ok);
        EXPECT_EQ(st.message, QLatin1String("Msg_NoNotesToPlay"));
        EXPECT_EQ(f.sequencer.mode(), Sequencer::Mode::NotOpen);
    }
    {
        Fixture f(QByteArray("not music"));
        PlayControl control(f.sequencer, positions(10, 10));
        EXPECT_FALSE(control.open(f.file).ok);
    }
    {
        // At 10,000 a minute the four quarters last 24 ms: over before the first
        // update, and the bar still closes.
        Fixture f(fourQuarters(10'000));
        PlayControl control(f.sequencer, positions(321, 400));
        ASSERT_TRUE(control.open(f.file));
        f.now = 200;
        EXPECT_TRUE(control.statusUpdate().ended);
    }
    {
        // A torn position file: the partial record is not read.
        Fixture f;
        PlayControl control(f.sequencer, positions(3, 3) + QByteArray(5, '\x7f'));
        EXPECT_EQ(control.recordCount(), 3);
        ASSERT_TRUE(control.open(f.file));
        f.now = 1999;
        EXPECT_EQ(control.statusUpdate().record, 2);
    }
}

TEST(Sequencer, TriesTheDesktopSoundServersBeforeTheDevice)
{
    EXPECT_EQ(Sequencer::audioDriverOrder(),
              (QStringList{QStringLiteral("pipewire"), QStringLiteral("pulseaudio"), QStringLiteral("alsa")}));
    Sequencer silent(Sequencer::Output::Silent);
    EXPECT_TRUE(silent.audioDriver().isEmpty());
    EXPECT_FALSE(silent.hasAudio());
}
