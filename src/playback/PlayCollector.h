#pragma once

// Collecting the timed notes of note records (MIDIplay). Every line of a record is
// grouped into tokens exactly as the line layout groups it, each token's cell is
// placed at the time slot where it starts, and the record is walked slot by slot:
// a new pitch closes the sounding entry of its voice, a dash lets it go on, a rest
// or a sign without pitch stops it. All lines of a record start together; records
// play one after another, the next starting at the slot where the last one ends. A
// tie (or a slur over equal pitches) belongs to its voice and holds its note on
// into the next record.

#include "notation/code/Pitch.h"
#include "playback/PlayKey.h"
#include "playback/VoiceLists.h"

#include <QString>

#include <array>
#include <vector>

namespace kantorel {
struct Record;
}

namespace kantorel::playback {

class PlayCursorLayout;
class PlayPositionWriter;

// The last slot a line may use and the lines a record may play.
inline constexpr int MaxSlot = 10000;
inline constexpr int MaxPlayedLines = VoiceCount;

struct RecordOutcome {
    bool played = false;    // a note record that took part
    bool abandoned = false; // an error ended its reading; what was collected before stays
    QString reason;
    int length = 0;         // L: the record takes L + 1 slots
};

class PlayCollector {
public:
    PlayCollector() = default;

    void setPlayKey(const PlayKey& key) { m_key = key; }
    const PlayKey& playKey() const { return m_key; }

    // ResetVoiceLists (and the clocks) before a run.
    void reset()
    {
        m_voices.reset();
        m_sounding.fill(0);
        m_tie.fill(0);
        m_held.fill(false);
    }
    // Closes the notes still held by a tie at the end of the last record collected.
    void finish();
    // The accidentals of every voice: cleared at the start of each page of a run.
    void clearAccidentals();

    // MIDIplay: collects one record. Only note records other than the bar-count
    // record take part. With a position writer, one play position per slot is
    // written, the cursor x taken from `cursor`.
    RecordOutcome MIDIplay(const Record& record, PlayPositionWriter* positions = nullptr,
                           const PlayCursorLayout* cursor = nullptr);

    const VoiceLists& voices() const { return m_voices; }

private:
    PlayKey m_key;
    VoiceLists m_voices;
    std::array<notation::AccidentalState, VoiceCount> m_accidentals{};
    std::vector<double> m_slotX; // the cursor places of the record being collected
    // Per voice, kept from one record to the next: the sounding pitch, the tie zone,
    // and whether the sounding note is held on into the next record by a tie.
    std::array<int, VoiceCount> m_sounding{};
    std::array<int, VoiceCount> m_tie{};
    std::array<bool, VoiceCount> m_held{};
};

} // namespace kantorel::playback
