#pragma once

// The document-wide values a play run needs: the key every pitch is moved by, the
// tempo, and the MIDI program of each of the 16 tracks. Key signatures written
// inside the score are not read: the whole document plays in its header key.

#include <QString>

#include <array>

namespace kantorel {
class TableCursor;
}

namespace kantorel::playback {

struct PlayKey {
    int keyOffset = 0; // semitones added to every played pitch
    int tempo = 120;   // quarter notes per minute
};

// The key offset of `diao` and the tempo: `speed` times the factor of the tempo
// unit symbol (the fourth line of `name`: "i" a half, "j" one, "k " two, "l " four,
// anything else one), rounded halves to even; a tempo of 0 or less plays at 120.
PlayKey playKeyFrom(int diao, int speed, const QString& name);

// loadPlayKey: reads the `header` row of the bound document. A document without a
// header row plays in C at 120.
PlayKey loadPlayKey(TableCursor& cursor);

// One MIDI program number per channel; channels without a `tract` row play 0.
using ProgramTable = std::array<quint8, 16>;

// Fills the program table from `tract` in ascending track order: row `t` is the
// channel, `q` the program. Rows outside the 16 channels are ignored and programs
// are held to 0 … 127.
ProgramTable readProgramTable(TableCursor& cursor);

} // namespace kantorel::playback
