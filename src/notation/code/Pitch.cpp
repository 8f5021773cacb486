/*
 * Turns the characters of a cell into a pitch code by reading them once from left to right. It
 * keeps an octave base that each degree resets, and it updates an accidental state that the caller
 * owns. linePitches passes one state through all the cells of a line, so an accidental still
 * applies in later cells until a bar character clears it. Grace groups, tuplet labels and chord
 * parameters are skipped so that their digits are not read as degrees.
 */
#include "notation/code/Pitch.h"

#include "notation/code/NotationCode.h"
#include "notation/code/Token.h"

#include <algorithm>
#include <iterator>

namespace kantorel::notation {

namespace {

constexpr int DefaultBase = 60;
constexpr qsizetype MaxReadChars = 256;
constexpr int ChordParameterDigits = 21;

// A zero return means the character is not an octave mark; GetDiao tests the result for truth.
int octaveBaseOf(QChar c)
{
    switch (c.unicode()) {
    case u'8':
        return 72;
    case u'9':
        return 84;
    case u'*':
    case u'%':
    case u'&':
    case u'+':
    case u'v':
    case u'b':
    case u'n':
        return 48;
    case u'(':
    case u'^':
    case u')':
    case u'=':
    case u'm':
    case u',':
    case u'.':
        return 36;
    default:
        return 0;
    }
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The index just past a tuplet label's digits and "Y", or i when there is no label
// (a raw "T1" keeps its degree).
qsizetype skipTupletLabel(QStringView text, qsizetype i)
{
    qsizetype k = i;
    while (k < text.size() && isDigit(text.at(k)))
        ++k;
    // The label counts only when at least one digit is followed by 'Y'. For "T12Y5" reading
    // resumes at '5', while for "T1" it resumes at '1', which is then read as a degree.
    return (k > i && k < text.size() && text.at(k) == u'Y') ? k + 1 : i;
}

} // namespace

int degreeOffset(QChar degree)
{
    static constexpr int Offsets[] = {1, 3, 5, 6, 8, 10, 12};
    if (degree < u'1' || degree > u'7')
        return 0;
    return Offsets[degree.unicode() - u'1'];
}

int keyOffsetForDiao(int diao)
{
    static constexpr int Semitones[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    if (diao < 0 || diao >= int(std::size(Semitones)))
        return 0;
    return Semitones[diao];
}

PitchResult GetDiao(QStringView cell, int keyOffset, AccidentalState& accidentals)
{
    PitchResult result;
    const QStringView text = cell.left(MaxReadChars);
    int base = DefaultBase;
    bool accidentalPending = false;
    int pendingValue = 0;
    bool degreeSeen = false;

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'!' || c == u'#') {
            // A group with no closing character ends the reading of the whole cell and keeps
            // whatever pitch was found before it.
            const qsizetype close = text.indexOf(c == u'!' ? u'@' : u'$', i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (c == u'T' || c == NumberedLine2Opener) {
            i = skipTupletLabel(text, i + 1) - 1;
            continue;
        }
        if (c == u'q') {
            if (i + 1 < text.size() && text.at(i + 1) == u'Y') {
                qsizetype k = i + 2;
                const qsizetype end = std::min(k + ChordParameterDigits, text.size());
                while (k < end && isDigit(text.at(k)))
                    ++k;
                i = k - 1;
            }
            continue;
        }
        if (const int octave = octaveBaseOf(c)) {
            base = octave;
            continue;
        }
        if (inSet(c, AccidentalSet)) {
            accidentalPending = true;
            // '|' stores 0, so a natural cancels an earlier sharp or flat at the same index.
            pendingValue = c == u'<' ? 1 : (c == u'>' ? -1 : 0);
            continue;
        }
        if (isBarChar(c)) {
            accidentals.clear();
            continue;
        }
        if (const int step = degreeOffset(c)) {
            const int index = base + step;
            if (accidentalPending) {
                accidentals.set(index, pendingValue);
                accidentalPending = false;
            }
            // A second degree makes a chord: the earlier code moves into companions and the latest
            // degree becomes the main code.
            if (result.code > 0)
                result.companions.append(result.code);
            // With base 60 and key offset 0, '1' gives index 61 and code 60. After '<' it gives
            // code 61, and a later '1' in the same octave keeps 61 until a bar clears the state.
            // After '8', '1' gives index 73 and code 72.
            result.code = index + keyOffset + accidentals.at(index) - 1;
            degreeSeen = true;
            // Resetting the base here makes an octave mark apply only to the degree right after
            // it.
            base = DefaultBase;
            continue;
        }
        switch (c.unicode()) {
        case u'0':
            if (result.code > 0)
                result.companions.append(result.code);
            result.code = PitchRest;
            base = DefaultBase;
            break;
        case u'o':
        case u'l':
        case u'\u2190':
        case u'\u2191':
        case u'\u2192':
            // These characters give a rest only when no degree has been read yet, so an earlier
            // degree's pitch stays in place.
            if (!degreeSeen)
                result.code = PitchRest;
            break;
        case u':':
            result.code = PitchContinue;
            return result;
        case u'Z':
        case u'Q':
            result.tie = 1;
            break;
        case u'V':
        case u'R':
            result.tie = 3;
            break;
        default:
            break;
        }
    }
    return result;
}

QList<PitchResult> linePitches(const NotationLine& line, int keyOffset)
{
    QList<PitchResult> pitches;
    AccidentalState accidentals;
    // One accidental state spans every cell, so the closing cell also sees accidentals set earlier
    // in the line.
    for (const Token& token : line.tokens)
        pitches.append(GetDiao(token.cellText, keyOffset, accidentals));
    if (line.closing)
        pitches.append(GetDiao(line.closing->cellText, keyOffset, accidentals));
    return pitches;
}

} // namespace kantorel::notation
