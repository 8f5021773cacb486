/*
 * Decides where keyboard entry puts a space that closes a beat group. beatEndsAt scans back to the
 * bar line, groups the notes since then and checks whether their rounded end is a multiple of the
 * group length, which comes from metreAt and beatGroupUnits.
 */
#include "view/BeatGrouping.h"

#include "notation/code/NotationCode.h"
#include "notation/code/Token.h"
#include "staff/StaffKey.h"

namespace kantorel::view {

int beatGroupUnits(const Metre& metre)
{
    // Any unit other than 2, 4, 8 or 16 counts as a quarter, so the division below never meets
    // zero or an odd unit.
    const int unit = metre.unit == 2 || metre.unit == 4 || metre.unit == 8 || metre.unit == 16 ? metre.unit : 4;
    // Units per beat: 32 / 8 = 4 for an eighth. In 6/8 the group is 3 * 4 = 12, a dotted quarter;
    // in 3/4 it stays 8.
    const int one = 32 / unit;
    // Six, nine or twelve eighths are sung in dotted quarters.
    if (unit >= 8 && metre.beats >= 6 && metre.beats % 3 == 0)
        return 3 * one;
    return one;
}

Metre metreAt(const QString& text, int position, const Metre& score)
{
    // Starts two characters before position so that a numerator and its denominator glyph both
    // stand before it. Scanning backwards returns the pair nearest the caret.
    for (int i = std::min(position, int(text.size())) - 2; i >= 0; --i) {
        const int beats = staff::metreNumerator(text.at(i));
        const int unit = staff::metreDenominator(text.at(i + 1));
        if (beats > 0 && unit > 0)
            return Metre{beats, unit};
    }
    return score;
}

bool beatEndsAt(const QString& text, int position, const Metre& score)
{
    if (position <= 0 || position > text.size())
        return false;
    const QChar before = text.at(position - 1);
    if (before == u' ' || notation::isBarChar(before))
        return false;
    if (position < text.size() && (text.at(position) == u' ' || notation::isBarChar(text.at(position))))
        return false;
    // The notes since the bar line, or since the start of the line.
    int from = position;
    while (from > 0 && !notation::isBarChar(text.at(from - 1)) && text.at(from - 1) != u'\n'
           && text.at(from - 1) != u'\r')
        --from;
    const notation::NotationLine line = notation::groupLine(text.mid(from, position - from));
    if (line.tokens.empty())
        return false;
    const notation::Token& last = line.tokens.back();
    // Quarters and longer stand alone: only beamed notes are grouped.
    if (last.markUnits >= 8)
        return false;
    // The test value is ten times the group length, 120 in 6/8 and 80 in 4/4. The notes' rounded
    // end must be a positive multiple of it.
    const int beat = beatGroupUnits(metreAt(text, position, score)) * 10;
    const int elapsed = line.roundedEnd();
    return elapsed > 0 && elapsed % beat == 0;
}

} // namespace kantorel::view
