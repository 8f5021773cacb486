/*
 * Generates in memory the MIDI file that the MIDI read and import benchmarks share, by filling
 * four voices and passing them to the playback writer.
 */
#pragma once

#include "playback/MidiFileWriter.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kantorel::bench {

inline constexpr int kNotes = 10'000;
inline constexpr int kVoices = 4;

// A format 1 file of 10,000 notes on 4 tracks: melodies of quarters and eighths.
inline QByteArray tenThousandNotes()
{
    std::array<std::vector<playback::VoiceEntry>, kVoices> voices;
    for (int v = 0; v < kVoices; ++v) {
        for (int i = 0; i < kNotes / kVoices; ++i) {
            // Each voice gets 2,500 entries, and pitch steps by 5 modulo 17 above a base that
            // rises by 7 per voice: voice 1 at i=4 gives 48+7+3=58, so every pitch stays within
            // 48..85.
            const int pitch = 48 + v * 7 + (i * 5) % 17;
            voices[size_t(v)].push_back({pitch, (i % 3 == 0) ? 40 : 80});
        }
    }
    playback::VoiceTracks tracks{};
    for (int v = 0; v < kVoices; ++v)
        tracks[size_t(v)] = &voices[size_t(v)];
    return playback::midiFileBytes(tracks, playback::ProgramTable{}, 120);
}


} // namespace kantorel::bench
