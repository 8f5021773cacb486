#pragma once

// The rules of the MIDI import dialog that do not depend on its widgets: the text
// of each track's list item, the track selected at first, and the semitones of a key.

#include "midiimport/MidiFileReader.h"

#include <functional>

namespace kantorel::midiimport {

// "Msg_MIDIOpenTxt" with "[V1]" the track number (from 1), "[V2]" the first 15
// characters of its name and "[V3]" the length of its notation text.
QString trackListText(const QString& pattern, int index, const MidiTrack& track);

// The last track whose name contains "melody" in any letter case, else the first
// (0); -1 when there is no track.
int initialTrack(const std::vector<MidiTrack>& tracks);

// The transposition the dialog applies: the key's semitones (C 0 … B 11), added
// with "InsPitch", subtracted otherwise.
int importTransposition(int semitones, bool raise);

} // namespace kantorel::midiimport
