#pragma once

// What a MIDI file says about the music as a whole: its first time signature, key
// signature and tempo, from whichever track holds them (usually the first, the
// conductor track). An import takes them as its metre and key when the user gave
// none, and writes them to the new document's header.

#include "store/Database.h"

#include <QByteArray>

namespace kantorel {
class TableCursor;
}

namespace kantorel::midiimport {

struct MidiMeta {
    bool hasMetre = false;
    int numerator = 4, denominator = 4;
    bool hasKey = false;
    int fifths = 0;   // -7 … 7 (major keys; a minor key is read as its relative major)
    bool hasTempo = false;
    int tempo = 120;  // quarters per minute, rounded
};

// Scans every track of a format 1 file; what is missing or not a metre the code can
// write (1 … 12 over 2, 4, 8 or 16) stays unset.
MidiMeta readMidiMeta(const QByteArray& file);

// The header's key index (C, #C, bD, D, … B) of a key signature of so many fifths,
// and its tonic in semitones above C.
int keyIndexOfFifths(int fifths);
int tonicSemitones(int fifths);

// Writes what the file says to the bound document's header: key, metre and tempo.
Status writeMidiHeader(TableCursor& cursor, const MidiMeta& meta);

} // namespace kantorel::midiimport
