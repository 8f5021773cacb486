#pragma once

// Spelling MIDI pitches as notation code. Transposition re-spells every note it
// moves, and MIDI import writes every note it reads, through the same speller, so
// that both write a pitch the same way and share the bar-scoped accidental rules.

#include <QString>

#include <array>

namespace kantorel::commands {

// Which way black keys are written: "<1" (sharp of the degree below) or ">2"
// (flat of the degree above). A program-wide preference toggled by the user.
enum class Spelling { Sharps, Flats };

// Accidentals remembered within one bar, indexed by pitch number (0 … 250).
class AccidentalMemory {
public:
    static constexpr int Size = 251;
    void clear() { m_values.fill(0); }
    int at(int pitch) const { return pitch >= 0 && pitch < Size ? m_values[size_t(pitch)] : 0; }
    void set(int pitch, int value)
    {
        if (pitch >= 0 && pitch < Size)
            m_values[size_t(pitch)] = qint8(value);
    }

private:
    std::array<qint8, Size> m_values{};
};

// The lowest and highest pitch notation code can write with its octave marks.
inline constexpr int LowestWritablePitch = 36;
inline constexpr int HighestWritablePitch = 95;

// The duration letter of a length in thirty-seconds: "" for 8, "z" 4, "x" 2, "c" 1;
// nothing for any other length.
QString beamLetter(int length);

class NoteSpeller {
public:
    explicit NoteSpeller(Spelling preference = Spelling::Sharps) : m_preference(preference) {}

    Spelling preference() const { return m_preference; }
    void setPreference(Spelling s) { m_preference = s; }

    // Both memories are cleared at the start of every command and at every bar line.
    void clearMemories()
    {
        m_input.clear();
        m_output.clear();
    }
    // Written accidentals read so far in the bar: +1 sharp, -1 flat, 0 none, by written pitch.
    AccidentalMemory& inputMemory() { return m_input; }
    // 1 for each natural pitch whose degree already carries an accidental in the bar.
    AccidentalMemory& outputMemory() { return m_output; }

    // Spells one note (pitch -1: a rest) of length 8, 4, 2 or 1 thirty-seconds.
    // accidental: "<" or ">" to force a spelling, empty for the preference. The
    // prefix (slur and tuplet marks) goes between the octave mark and the degree.
    // An accidental already written on that degree in this bar is not repeated; a
    // natural note on a degree that carries one gets "|".
    QString PitchToCode(int pitch, int length, const QString& accidental = {}, const QString& prefix = {});

private:
    Spelling m_preference;
    AccidentalMemory m_input;
    AccidentalMemory m_output;
};

} // namespace kantorel::commands
