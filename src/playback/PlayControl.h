#pragma once

// The play bar's rules: it drives the sequencer over the play data file and, at
// every status update, works out where the red cursor line stands, which page
// snapshot the canvas shows, where the slider's thumb is and what the time label
// reads. The play bar window only shows what this returns.

#include "playback/PlayPositions.h"
#include "store/Database.h"

#include <QByteArray>
#include <QString>

namespace kantorel::playback {

class Sequencer;

// What one status update asks the play bar to show.
struct PlayBarShow {
    bool playing = false;     // the cursor and the fields below are to be shown
    bool ended = false;       // the music has ended: rewind, hide the cursor, close the bar
    PlayPosition at;          // the play position record reached
    qint64 record = 0;        // its index in the position file, from 0
    bool pageChanged = false; // `at.page` differs from the page shown before (always so at first)
    double thumb = 0;         // the thumb's place on its track, 0 … 1
    QString time;             // "mm:ss/mm:ss", position and length
};

class PlayControl {
public:
    enum class Button { Play, Pause, Stop };
    static constexpr int UpdateIntervalMs = 200;

    // `positions` is the whole play position file as the run wrote it.
    PlayControl(Sequencer& sequencer, QByteArray positions);

    // Opens the play data file and starts playing. Fails, and plays nothing, when
    // the file cannot be read or holds no music to follow.
    Status open(const QString& playDataFile);
    // Stops and closes the sequencer.
    void close();

    // The status update of the 200 ms timer.
    PlayBarShow statusUpdate();

    // The buttons: play resumes (from the start after the end), pause holds,
    // stop stops (the next status update then ends the bar).
    void press(Button button);
    Button pressed() const { return m_pressed; }
    // The thumb let go at `fraction` (0 … 1) of its track: play from there.
    void seek(double fraction);

    qint64 positionEnd() const { return m_end; }
    qint64 recordCount() const { return (m_end - 1) / PlayPositionSize; }
    int shownPage() const { return m_shownPage; }

    // "mm:ss/mm:ss": whole minutes and the seconds left, rounded to the nearest second.
    static QString timeText(qint64 positionMs, qint64 lengthMs);

private:
    Sequencer& m_sequencer;
    QByteArray m_positions;
    qint64 m_end = 1;          // E: bytes of the position file plus one
    qint64 m_lastPosition = 0;
    qint64 m_extrapolation = 0;
    int m_shownPage = -1;      // none yet: the first update shows its page
    bool m_playingSeen = false;
    Button m_pressed = Button::Play;
};

} // namespace kantorel::playback
