#pragma once

// The choices of the MIDI import dialog. They stay as last used while the program
// runs, and reading a file applies the ones in force.

#include "commands/PitchSpeller.h"

namespace kantorel::midiimport {

struct ImportSettings {
    int numerator = 4;      // beats per bar, 1 … 12
    int denominator = 4;    // beat unit: 2, 4, 8 or 16
    int transposition = 0;  // semitones added to every note
    int barsPerLine = -1;   // fixed bars per record; -1 fits the bars to the line width
    bool ignoreChords = false; // notes struck together: the last one is written alone
    bool ignoreRests = false;  // a note lasts until the next one starts
    bool ties = true;          // notes split at bar or beat boundaries are joined by a tie
    commands::Spelling spelling = commands::Spelling::Sharps;

    // Thirty-seconds per bar.
    int barLength() const;
    // Thirty-seconds per beat group: where spaces go and long notes are split.
    int beatGroup() const { return denominator == 8 ? 12 : 8; }
};

} // namespace kantorel::midiimport
