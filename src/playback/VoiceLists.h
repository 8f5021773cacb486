#pragma once

// The timed notes a play run collects: one list per voice (line of a note record).
// Each entry is a pitch (1 … 127 a note, 0 a rest) and a length in time slots
// (1/80 of a quarter note); a length of 0 marks a chord companion that sounds with
// the entry after it. A voice's clock counts the slots since its last entry was
// closed, so the next entry closed gets exactly the time that passed.

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace kantorel::playback {

inline constexpr int VoiceCount = 21;

struct VoiceEntry {
    int pitch = 0;
    int length = 0;
    bool operator==(const VoiceEntry&) const = default;
};

class VoiceLists {
public:
    // ResetVoiceLists: empties every list and pending companions and zeroes the clocks.
    void reset();
    void zeroClocks();

    // CloseVoiceEntry: when the voice's clock is above 0, appends the pending
    // companions and then (pitch, clock), and zeroes the clock. A negative pitch
    // means nothing is sounding: nothing is closed.
    void closeEntry(int voice, int pitch);
    // TickVoiceClocks: one more slot for every voice.
    void tick() { ++m_now; }

    void setPending(int voice, const QList<int>& companions);
    void clearPending(int voice);

    int clock(int voice) const;
    const std::vector<VoiceEntry>& entries(int voice) const { return m_entries[size_t(voice)]; }
    // The list as text: "pitch,length;" for each entry.
    QString text(int voice) const;

private:
    std::array<std::vector<VoiceEntry>, VoiceCount> m_entries;
    std::array<QList<int>, VoiceCount> m_pending;
    // A clock is kept as the slot it was last zeroed at, so that one tick is one
    // addition for all voices: a run ticks once for every slot of the score.
    qint64 m_now = 0;
    std::array<qint64, VoiceCount> m_zeroedAt{};
};

} // namespace kantorel::playback
