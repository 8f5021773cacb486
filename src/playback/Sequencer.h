#pragma once

// The sequencer the play bar drives: it opens a Standard MIDI File and plays it
// through FluidSynth with a General MIDI soundfont; play, pause, stop, seek to a
// millisecond position, and report mode, position and length in milliseconds.
// On a machine without a sound device FluidSynth can make no audio output; the
// sequencer then keeps time with a clock and plays silently, so the play cursor
// still follows the music, and says so once through its status callback.

#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kantorel::playback {

class MidiTiming;

class Sequencer {
public:
    enum class Mode { NotOpen, Stopped, Playing, Paused };
    enum class Output { Auto, Silent }; // Silent never tries a sound device
    // A monotonic time in milliseconds; the sequencer keeps its position on it.
    // Tests hand in a clock they step, so that music plays without waiting.
    using Clock = std::function<qint64()>;

    explicit Sequencer(Output output = Output::Auto, const QString& soundFont = {}, Clock clock = {});
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // Status texts ("no audio output: playing silently", a soundfont that cannot be
    // loaded, …), each said once.
    void setStatusCallback(std::function<void(const QString&)> callback);

    Status open(const QString& midiFile);
    void close();
    // Plays from the current position; after the end, from the start.
    void play();
    void pause();
    // Stops where it is; the mode reads Stopped until play.
    void stop();
    // Moves the position; playing goes on from there.
    void seek(qint64 ms);

    Mode mode() const;
    qint64 position() const;
    qint64 length() const;
    bool hasAudio() const { return m_audio != nullptr; }
    QString soundFont() const { return m_soundFont; }
    // Why the soundfont could not be loaded, empty when it was (or was not tried).
    QString soundFontError() const { return m_fontError; }
    // The FluidSynth audio driver in use ("pipewire", "pulseaudio", "alsa"), empty when silent.
    QString audioDriver() const { return m_driver; }
    // The audio drivers tried, in order; the first that opens a device is used.
    static QStringList audioDriverOrder();

    // The first General MIDI soundfont installed, empty when there is none.
    static QString defaultSoundFont();

    // Renders a MIDI file to a WAV file as fast as the machine can, with no sound device.
    static Status renderToWav(const QString& midiFile, const QString& wavFile, const QString& soundFont = {});

private:
    // The rendering itself, into `wavFile`; messages name `shownName`.
    static Status renderWavFile(const QString& midiFile, const QString& wavFile, const QString& shownName,
                                const QString& soundFont);
    struct Fluid;
    void say(const QString& text);
    void startPlayer(qint64 fromMs);
    qint64 clockPosition() const;
    qint64 elapsed() const { return m_now() - m_startedAt; }

    std::unique_ptr<Fluid> m_fluid;
    void* m_audio = nullptr; // the FluidSynth audio driver, when there is a sound device
    std::unique_ptr<MidiTiming> m_timing;
    std::function<void(const QString&)> m_status;
    QString m_soundFont;
    QString m_fontError;
    QString m_file;
    bool m_said = false;

    // The clock that keeps time (always used without audio output).
    Clock m_now;
    qint64 m_startedAt = 0;
    QString m_driver;
    qint64 m_base = 0;       // position when the clock was started or stopped
    bool m_running = false;  // the clock runs (playing)
    bool m_paused = false;
    bool m_open = false;
};

} // namespace kantorel::playback
