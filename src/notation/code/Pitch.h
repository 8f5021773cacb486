#pragma once

// Pitches of notation code: movable-do degrees over the document's key, with
// accidentals that hold for their degree and octave until the next bar character.

#include <QChar>
#include <QList>
#include <QStringView>

#include <array>

namespace kantorel::notation {

struct Token;
struct NotationLine;

// Pitch codes besides MIDI note numbers.
inline constexpr int PitchRest = 0;      // silence
inline constexpr int PitchContinue = -1; // ":" the sounding note goes on
inline constexpr int PitchNone = -2;     // nothing to sound: stops the sounding note

// The accidentals in force on one line (one voice), indexed by octave base plus
// degree step; +1 sharp, -1 flat, 0 none. Bar characters clear it.
class AccidentalState {
public:
    static constexpr int Size = 251;
    void clear() { m_values.fill(0); }
    int at(int index) const { return index >= 0 && index < Size ? m_values[size_t(index)] : 0; }
    void set(int index, int value)
    {
        if (index >= 0 && index < Size)
            m_values[size_t(index)] = qint8(value);
    }

private:
    std::array<qint8, Size> m_values{};
};

struct PitchResult {
    int code = PitchNone;  // a MIDI note number, or PitchRest, PitchContinue, PitchNone
    QList<int> companions; // the pitches of a chord's other degrees, in the order written
    int tie = 0;           // 1 when "Z" or "Q" opened a tie zone, 3 when "V" or "R" closes one
};

// The semitone step above degree "1" of its octave, plus one: 1, 3, 5, 6, 8, 10, 12
// for "1" … "7"; 0 for anything else.
int degreeOffset(QChar degree);

// The key offset in semitones of the document key index 0 … 16
// (C, #C, bD, D, #D, bE, E, F, #F, bG, G, #G, bA, A, #A, bB, B); 0 outside.
int keyOffsetForDiao(int diao);

// The pitch of one token or cell. Reads at most the first 256 characters; skips
// grace groups, the tuplet number between "T"/"θ" and "Y" and the chord parameters
// after "qY". Octave marks set the base of the next degree; "<", ">", "|" are stored
// in accidentals for that exact degree and octave; bar characters clear accidentals.
PitchResult GetDiao(QStringView cell, int keyOffset, AccidentalState& accidentals);

// GetDiao over the cells of one grouped line, in order, with a fresh accidental
// state (the closing cell included, last, when the line has one).
QList<PitchResult> linePitches(const NotationLine& line, int keyOffset);

} // namespace kantorel::notation
