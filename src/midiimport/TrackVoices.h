#pragma once

// A track whose notes overlap (a melody over held notes, two voices played on one
// channel) cannot be one line of notation code: read as one line, each new note
// would cut the sounding one short. Such a track is parted into voices, each a
// track of its own whose notes follow one another, with notes struck and released
// together kept together as chords; the voices are then read like any track.

#include <QByteArray>

#include <vector>

namespace kantorel::midiimport {

// The most voices a track is parted into; notes that would need more go to the
// last voice, as one line would have them.
inline constexpr int MaxTrackVoices = 4;

struct TimedNote {
    qint64 on = 0, off = 0; // ticks
    int pitch = 0;
    int velocity = 0;
};

// The notes of a track's event bytes (from its first delta time to its end), each
// note-on paired with the first release of its pitch after it; a note never
// released ends with the track.
std::vector<TimedNote> trackNotes(const QByteArray& file, qsizetype start, qsizetype end);

// The notes parted into voices, the highest voice first; one voice when no note
// starts while another, not struck and released with it, still sounds. A note
// released at most `legato` ticks after the next one starts is played legato, not
// held under it.
std::vector<std::vector<TimedNote>> splitVoices(std::vector<TimedNote> notes, qint64 legato);

// One voice as the event bytes of a track: note-ons and note-offs with delta times,
// releases before strikes at the same tick, ended by an end-of-track event.
QByteArray voiceTrackBytes(const std::vector<TimedNote>& voice);

} // namespace kantorel::midiimport
