#include "commands/PitchSpeller.h"

namespace kantorel::commands {

namespace {

// The octave or combined octave-and-duration mark for octave 3 … 7 (pitch / 12)
// and a length of 8, 4, 2 or 1; empty for a length outside these.
QString octaveMark(int octave, int length)
{
    static const char* const Marks[5][4] = {
        {"(", "m", ",", "."},
        {"*", "v", "b", "n"},
        {"", "z", "x", "c"},
        {"8", "8z", "8x", "8c"},
        {"9", "9z", "9x", "9c"},
    };
    int column = -1;
    switch (length) {
    case 8: column = 0; break;
    case 4: column = 1; break;
    case 2: column = 2; break;
    case 1: column = 3; break;
    default: return {};
    }
    return QString::fromLatin1(Marks[octave - 3][column]);
}

} // namespace

QString beamLetter(int length)
{
    switch (length) {
    case 4: return QStringLiteral("z");
    case 2: return QStringLiteral("x");
    case 1: return QStringLiteral("c");
    default: return {};
    }
}

QString NoteSpeller::PitchToCode(int pitch, int length, const QString& accidental, const QString& prefix)
{
    if (pitch == -1)
        return beamLetter(length) + QLatin1Char('0');

    QString choice = accidental;
    if (choice.isEmpty())
        choice = m_preference == Spelling::Flats ? QStringLiteral(">") : QStringLiteral("<");
    const bool flat = choice == QLatin1String(">");

    // Integer division truncating towards zero, as the octave is taken.
    const int octave = pitch / 12;
    if (octave < 3 || octave > 7) {
        // No octave mark reaches it: a pitchless sign keeps the note's place and length.
        return octaveMark(5, length) + prefix + QLatin1Char('o');
    }
    const QString mark = octaveMark(octave, length);

    // One table per spelling, chosen by index: a conditional between two arrays
    // is an array lvalue, which some compilers' bounds checks get wrong.
    static const char* const Degrees[2][12] = {
        {"1", "<1", "2", "<2", "3", "4", "<4", "5", "<5", "6", "<6", "7"},
        {"1", ">2", "2", ">3", "3", "4", ">5", "5", ">6", "6", ">7", "7"},
    };
    const QString degree = QString::fromLatin1(Degrees[flat ? 1 : 0][pitch % 12]);

    QString result;
    if (degree.size() == 2) {
        // The accidental holds for its degree until the bar line: write it once.
        const int natural = flat ? pitch + 1 : pitch - 1;
        if (m_output.at(natural) == 0) {
            m_output.set(natural, 1);
            result += degree.at(0);
        }
        result += mark + prefix + degree.at(1);
    } else {
        if (m_output.at(pitch) != 0) {
            // An earlier accidental on this degree still holds: cancel it.
            m_output.set(pitch, 0);
            result += QLatin1Char('|');
        }
        result += mark + prefix + degree;
    }
    return result;
}

} // namespace kantorel::commands
