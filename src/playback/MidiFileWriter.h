#pragma once

// WriteMidiFile: the collected voices as a Standard MIDI File of format 1 with 16
// tracks at 480 ticks per quarter note. Track k holds voice k on channel k; every
// track starts with the tempo and its program, notes are struck at velocity 127
// (dynamics are not played) and every event carries its status byte.

#include "playback/PlayKey.h"
#include "playback/VoiceLists.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace kantorel::playback {

inline constexpr int MidiTrackCount = 16;
inline constexpr int TicksPerQuarter = 480;
// One time slot (1/80 of a quarter) in ticks.
inline constexpr int TicksPerSlot = 6;

// The standard's variable-length quantity: seven bits a byte, most significant
// first, the top bit set on every byte but the last. Values above 0x0FFFFFFF (more
// than four bytes) are held at 0x0FFFFFFF.
QByteArray WriteVarLen(quint32 value);

// Microseconds per quarter note for a tempo in quarters per minute, rounded halves
// to even and held to what three bytes can say.
quint32 microsecondsPerQuarter(int tempo);

using VoiceTracks = std::array<const std::vector<VoiceEntry>*, MidiTrackCount>;

// The file's bytes. A null or empty voice gives a track with only the tempo, the
// program change and the end of track.
QByteArray midiFileBytes(const VoiceTracks& voices, const ProgramTable& programs, int tempo);
QByteArray midiFileBytes(const VoiceLists& voices, const ProgramTable& programs, int tempo);

struct MidiWriteResult {
    bool ok = true;
    QString error; // why the file could not be written ("Err_MIDFileIsOpened" for the user)
};

// How a written file takes its name. Either way it replaces the old file in one
// step, so a reader sees the old or the new file, never a part.
enum class FileKeeping {
    Durable, // a user's file: on the disk before it takes the name
    Scratch, // the play data file of the work folder, written again at every play
};

// Writes the file, replacing one of that name. A file that cannot be written is
// left as it was.
MidiWriteResult WriteMidiFile(const QString& path, const VoiceLists& voices, const ProgramTable& programs, int tempo,
                              FileKeeping keeping = FileKeeping::Durable);

} // namespace kantorel::playback
