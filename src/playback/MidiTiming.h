#pragma once

// The time line of a Standard MIDI File: the tempo changes of all its tracks and
// the tick of its last event, to turn ticks into milliseconds and back. The
// sequencer reports its position and length in milliseconds.

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace kantorel::playback {

class MidiTiming {
public:
    // Reads the header and every track's events; nothing for a file that is not a
    // Standard MIDI File. Damaged tracks are read as far as they go.
    static std::optional<MidiTiming> read(const QByteArray& file);

    qint64 lengthTicks() const { return m_endTick; }
    qint64 lengthMs() const { return tickToMs(m_endTick); }
    qint64 tickToMs(qint64 tick) const;
    qint64 msToTick(qint64 ms) const;

private:
    double tickToMicros(qint64 tick) const;

    int m_division = 480;         // ticks per quarter note
    double m_ticksPerSecond = 0;  // a time-code division: fixed ticks per second instead
    std::vector<std::pair<qint64, quint32>> m_tempos; // tick, microseconds per quarter, ascending
    qint64 m_endTick = 0;
};

} // namespace kantorel::playback
