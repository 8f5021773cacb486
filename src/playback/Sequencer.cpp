/*
 * Plays a MIDI file through FluidSynth while keeping the play position by its own clock. The
 * position is m_base plus the time run since the last start, capped at the file's length, so the
 * cursor keeps time even with no sound device. One settings and synth instance lives as long as
 * the Sequencer. The player is made again at each start and at each seek while running; on pause
 * it is only stopped, so that play can resume it. renderToWav uses a separate instance that
 * renders the file to WAV offline, and every failing step reads back FluidSynth's last logged
 * error from one process-wide string.
 */
#include "playback/Sequencer.h"

#include "store/DocumentFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include "playback/MidiTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace kantorel::playback {

namespace {

constexpr int SampleRate = 44100;
// FluidSynth's default gain (0.2) leaves a single melody near -22 dBFS; a score of
// one or two voices should sound at a comfortable level without clipping chords.
constexpr double SynthGain = 0.5;

std::mutex g_logMutex;
QString g_lastError;

// FluidSynth reports through its log; core code never prints, so its messages are
// kept and the last error is read back where a step fails.
void keepLog(int level, const char* message, void*)
{
    // Only panic, error and warning messages are kept, since these are the levels at or below
    // FLUID_WARN; only the latest message is held.
    if (level > FLUID_WARN || !message)
        return;
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_lastError = QString::fromLocal8Bit(message);
}

void installLog()
{
    static std::once_flag once;
    // The log is installed once per process, by whichever of the constructor and renderWavFile
    // runs first. Every level from panic to debug is routed here, so FluidSynth prints none of
    // them itself.
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, keepLog, nullptr);
    });
}

// Whether this machine may have somewhere to send sound. Trying FluidSynth's
// drivers where there is none only fills the error output of the sound libraries.
bool soundDeviceLikely()
{
#ifdef Q_OS_LINUX
    // Playback PCM device nodes are not regular files, hence QDir::System.
    const QStringList pcm = QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*p")}, QDir::System);
    if (!pcm.isEmpty() || qEnvironmentVariableIsSet("PULSE_SERVER") || qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER"))
        return true;
    // A sound server's socket in the runtime folder also counts as a sound device.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty()
        && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))
            || QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")));
#else
    return true;
#endif
}

QString takeLastError()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Reading the message clears it, so a later failure never reports one left over from an
    // earlier step.
    QString e = g_lastError;
    g_lastError.clear();
    return e;
}

// The parts of one FluidSynth instance, released in the right order.
struct Instance {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~Instance()
    {
        // Player before synth, and synth before settings: each part is made from the next, so this
        // order leaves no part using one already freed.
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

} // namespace

struct Sequencer::Fluid : Instance {};

QString Sequencer::defaultSoundFont()
{
    static const char* const Candidates[] = {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
    // The first candidate that exists wins; with none, the result is empty, which open and
    // renderWavFile treat as no soundfont.
    for (const char* path : Candidates) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return {};
}

QStringList Sequencer::audioDriverOrder()
{
    return {QStringLiteral("pipewire"), QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
}

namespace {

Sequencer::Clock steadyClock()
{
    // The timer is shared, so every copy of the returned function reads from the same start, in
    // milliseconds.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

Sequencer::Sequencer(Output output, const QString& soundFont, Clock clock)
    : m_fluid(std::make_unique<Fluid>()), m_soundFont(soundFont.isEmpty() ? defaultSoundFont() : soundFont),
      m_now(clock ? std::move(clock) : steadyClock())
{
    installLog();
    m_fluid->settings = new_fluid_settings();
    // Each early return leaves m_audio null, so the Sequencer still opens files and keeps time but
    // plays nothing.
    if (!m_fluid->settings)
        return;
    fluid_settings_setnum(m_fluid->settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(m_fluid->settings, "synth.gain", SynthGain);
    m_fluid->synth = new_fluid_synth(m_fluid->settings);
    if (!m_fluid->synth)
        return;
    // Output::Silent, or no sign of a sound device, skips the drivers; then there is no audio and
    // no soundfont is loaded.
    if (output == Output::Silent || !soundDeviceLikely())
        return;
    // The sound server the desktop runs, then the bare device: a driver this
    // FluidSynth was built without is refused by the setting and skipped.
    for (const QString& driver : audioDriverOrder()) {
        if (fluid_settings_setstr(m_fluid->settings, "audio.driver", driver.toLatin1().constData()) != FLUID_OK)
            continue;
        m_audio = new_fluid_audio_driver(m_fluid->settings, m_fluid->synth);
        if (m_audio) {
            m_driver = driver;
            break;
        }
    }
    // Discarding the message here keeps the soundfont error below to what sfload itself logged.
    takeLastError(); // what FluidSynth said while looking for a sound device
    // Without a sound device the soundfont would never be heard.
    if (m_audio && !m_soundFont.isEmpty()
        && fluid_synth_sfload(m_fluid->synth, QFile::encodeName(m_soundFont).constData(), 1) == FLUID_FAILED) {
        m_fontError = QStringLiteral("The soundfont %1 cannot be loaded: %2").arg(m_soundFont, takeLastError());
    }
}

Sequencer::~Sequencer()
{
    // The player goes first, then the audio driver, and only after that the synth the driver draws
    // from.
    close();
    if (m_audio)
        delete_fluid_audio_driver(static_cast<fluid_audio_driver_t*>(m_audio));
    m_fluid.reset();
}

void Sequencer::setStatusCallback(std::function<void(const QString&)> callback)
{
    m_status = std::move(callback);
}

void Sequencer::say(const QString& text)
{
    if (m_status)
        m_status(text);
}

Status Sequencer::open(const QString& midiFile)
{
    // Any earlier file is closed first, so a file that fails to read leaves the Sequencer closed.
    close();
    QFile f(midiFile);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(midiFile, f.errorString()));
    // The whole file is read once here for its timing; FluidSynth reads it again by name at each
    // start.
    const auto timing = MidiTiming::read(f.readAll());
    if (!timing)
        return Status::failure(QStringLiteral("%1 is not a Standard MIDI File").arg(midiFile));
    m_timing = std::make_unique<MidiTiming>(*timing);
    m_file = midiFile;
    m_open = true;
    m_base = 0;
    m_running = false;
    m_paused = false;
    // The sound notice is said once per Sequencer, at the first file that opens, and only the
    // first of the three cases that applies is said.
    if (!m_said) {
        m_said = true;
        if (!m_audio)
            say(QStringLiteral("No audio output: the music plays silently and the cursor keeps time."));
        else if (m_soundFont.isEmpty())
            say(QStringLiteral("No General MIDI soundfont is installed: the music plays silently."));
        else if (!m_fontError.isEmpty())
            say(m_fontError);
    }
    return Status::success();
}

void Sequencer::close()
{
    if (m_fluid && m_fluid->player) {
        fluid_player_stop(m_fluid->player);
        delete_fluid_player(m_fluid->player);
        m_fluid->player = nullptr;
    }
    if (m_fluid && m_fluid->synth)
        fluid_synth_all_notes_off(m_fluid->synth, -1);
    m_open = false;
    m_running = false;
    m_paused = false;
    m_base = 0;
    m_timing.reset();
}

qint64 Sequencer::length() const
{
    return m_timing ? m_timing->lengthMs() : 0;
}

qint64 Sequencer::clockPosition() const
{
    // Example: m_base 30000 and 5000 ms run, with a length of 32000, give 32000 rather than 35000.
    const qint64 p = m_running ? m_base + elapsed() : m_base;
    return std::min(p, length());
}

qint64 Sequencer::position() const
{
    return m_open ? clockPosition() : 0;
}

Sequencer::Mode Sequencer::mode() const
{
    if (!m_open)
        return Mode::NotOpen;
    // Once the clock reaches the length, the mode reads Stopped while m_running is still true, so
    // the end is noticed without anything from FluidSynth.
    if (m_running)
        return clockPosition() >= length() ? Mode::Stopped : Mode::Playing;
    return m_paused ? Mode::Paused : Mode::Stopped;
}

void Sequencer::startPlayer(qint64 fromMs)
{
    // With no audio only the clock runs; play and seek still mark the Sequencer as running.
    if (!m_audio || !m_fluid->synth)
        return;
    // Any player left from before is deleted and all notes are cut, so two never sound at once.
    if (m_fluid->player) {
        fluid_player_stop(m_fluid->player);
        delete_fluid_player(m_fluid->player);
        m_fluid->player = nullptr;
    }
    fluid_synth_all_notes_off(m_fluid->synth, -1);
    m_fluid->player = new_fluid_player(m_fluid->synth);
    if (!m_fluid->player)
        return;
    fluid_player_add(m_fluid->player, QFile::encodeName(m_file).constData());
    // fluid_player_seek takes an int tick, so the tick is capped at INT_MAX; a start from 0 needs
    // no seek.
    if (fromMs > 0)
        fluid_player_seek(m_fluid->player, int(std::min<qint64>(m_timing->msToTick(fromMs), INT_MAX)));
    fluid_player_play(m_fluid->player);
}

void Sequencer::play()
{
    if (!m_open || m_running)
        return;
    // Example: with a length of 32000 and the clock at 32000, m_base becomes 0 and the music
    // starts over.
    if (clockPosition() >= length())
        m_base = 0;
    // After pause the player still exists, stopped where it was, so it is resumed rather than
    // rebuilt. After stop or open, a new player starts from m_base.
    if (m_paused && m_audio && m_fluid->player)
        fluid_player_play(m_fluid->player);
    else
        startPlayer(m_base);
    m_paused = false;
    m_running = true;
    m_startedAt = m_now();
}

void Sequencer::pause()
{
    if (!m_open || !m_running)
        return;
    // m_base is taken while m_running is still true; otherwise clockPosition would return the old
    // m_base and the time played would be lost.
    m_base = clockPosition();
    m_running = false;
    m_paused = true;
    if (m_fluid->player)
        fluid_player_stop(m_fluid->player);
    if (m_fluid->synth)
        fluid_synth_all_notes_off(m_fluid->synth, -1);
}

void Sequencer::stop()
{
    if (!m_open)
        return;
    // Stop keeps the position in m_base. Unlike pause, it deletes the player and clears m_paused,
    // so the next play builds a new player from there, or from 0 at the end.
    m_base = clockPosition();
    m_running = false;
    m_paused = false;
    if (m_fluid->player) {
        fluid_player_stop(m_fluid->player);
        delete_fluid_player(m_fluid->player);
        m_fluid->player = nullptr;
    }
    if (m_fluid->synth)
        fluid_synth_all_notes_off(m_fluid->synth, -1);
}

void Sequencer::seek(qint64 ms)
{
    if (!m_open)
        return;
    // Example: seek(-500) sets 0, and seek(99999) with a length of 32000 sets 32000.
    m_base = std::clamp<qint64>(ms, 0, length());
    // When stopped, only m_base moves and the next play starts from it. When running, the clock
    // and a new player restart at the new place.
    if (m_running) {
        m_startedAt = m_now();
        startPlayer(m_base);
    } else if (m_paused && m_fluid->player) {
        // Resuming goes on from the new place.
        fluid_player_seek(m_fluid->player, int(std::min<qint64>(m_timing->msToTick(m_base), INT_MAX)));
    }
}

Status Sequencer::renderToWav(const QString& midiFile, const QString& wavFile, const QString& soundFont)
{
    // FluidSynth writes the sound where it is told without a word about a full
    // disk: it writes into a private folder, and the finished file is copied to
    // its name with every write checked, so a failure leaves no cut file there.
    QTemporaryDir scratch;
    // The folder and the scratch WAV inside it are removed when scratch goes out of scope, on
    // every return.
    if (!scratch.isValid())
        return Status::failure(QStringLiteral("cannot make a temporary folder"));
    const QString rendered = scratch.filePath(QStringLiteral("sound.wav"));
    Status st = renderWavFile(midiFile, rendered, wavFile, soundFont);
    if (!st)
        return st;
    // Less than a WAV header means the sound never reached the file.
    if (QFileInfo(rendered).size() <= 44)
        return Status::failure(QStringLiteral("cannot write %1: the sound could not be written").arg(wavFile));
    return copyFileAtomically(rendered, wavFile);
}

Status Sequencer::renderWavFile(const QString& midiFile, const QString& wavFile, const QString& shownName,
                                const QString& soundFont)
{
    // The log is installed here as well, since rendering can run without any Sequencer.
    installLog();
    const QString font = soundFont.isEmpty() ? defaultSoundFont() : soundFont;
    if (font.isEmpty())
        return Status::failure(QStringLiteral("no General MIDI soundfont is installed"));
    QFile in(midiFile);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(midiFile, in.errorString()));
    const auto timing = MidiTiming::read(in.readAll());
    if (!timing)
        return Status::failure(QStringLiteral("%1 is not a Standard MIDI File").arg(midiFile));

    // Each failure return below frees whatever parts were made, through Instance's destructor.
    Instance fluid;
    fluid.settings = new_fluid_settings();
    if (!fluid.settings)
        return Status::failure(QStringLiteral("FluidSynth cannot start"));
    const QByteArray wav = QFile::encodeName(wavFile);
    // The sample timing source makes the player advance with the samples rendered rather than with
    // the wall clock, so rendering runs as fast as it can.
    if (fluid_settings_setstr(fluid.settings, "audio.file.name", wav.constData()) != FLUID_OK
        || fluid_settings_setstr(fluid.settings, "audio.file.type", "wav") != FLUID_OK
        || fluid_settings_setstr(fluid.settings, "player.timing-source", "sample") != FLUID_OK)
        return Status::failure(QStringLiteral("FluidSynth cannot write WAV files: %1").arg(takeLastError()));
    fluid_settings_setint(fluid.settings, "synth.lock-memory", 0);
    fluid_settings_setnum(fluid.settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(fluid.settings, "synth.gain", SynthGain);
    fluid.synth = new_fluid_synth(fluid.settings);
    if (!fluid.synth)
        return Status::failure(QStringLiteral("FluidSynth cannot start: %1").arg(takeLastError()));
    if (fluid_synth_sfload(fluid.synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED)
        return Status::failure(QStringLiteral("cannot load the soundfont %1: %2").arg(font, takeLastError()));
    fluid.player = new_fluid_player(fluid.synth);
    if (!fluid.player || fluid_player_add(fluid.player, QFile::encodeName(midiFile).constData()) != FLUID_OK)
        return Status::failure(QStringLiteral("FluidSynth cannot read %1: %2").arg(midiFile, takeLastError()));
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(fluid.synth);
    if (!renderer)
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(shownName, takeLastError()));
    fluid_player_play(fluid.player);

    // 64 stands when the setting cannot be read, and a period under 1 is raised to 1 so the
    // divisions below stay defined.
    int period = 64;
    fluid_settings_getint(fluid.settings, "audio.period-size", &period);
    period = std::max(period, 1);
    // The music, and then half a second for the last notes to die away; never more
    // than the file's length and a minute, whatever the player says.
    const qint64 limit = (timing->lengthMs() + 60'000) * SampleRate / 1000 / period;
    const qint64 tail = SampleRate / 2 / period;
    Status result;
    qint64 blocks = 0;
    // The loop ends when the player finishes, at the limit, or at the first block that fails.
    while (fluid_player_get_status(fluid.player) == FLUID_PLAYER_PLAYING && blocks < limit) {
        if (fluid_file_renderer_process_block(renderer) != FLUID_OK) {
            result = Status::failure(QStringLiteral("writing %1 failed: %2").arg(shownName, takeLastError()));
            break;
        }
        ++blocks;
    }
    // The tail runs only when the music rendered without error; a failed tail block just ends the
    // tail and the result stays a success.
    for (qint64 i = 0; result && i < tail; ++i) {
        if (fluid_file_renderer_process_block(renderer) != FLUID_OK)
            break;
    }
    // The renderer is freed before fluid's destructor deletes the synth it renders from.
    delete_fluid_file_renderer(renderer);
    return result;
}

} // namespace kantorel::playback
