#pragma once

// Tuplets: a numbered line "T" … "V" (kind 1) or "θ" … "R" (kind 2) makes its
// notes a tuplet of n notes in the time of p.

#include <QChar>
#include <QString>

namespace kantorel::notation {

// The tuplet number n of the numbered line whose opener stands at pos in text,
// closed by closer ("V" or "R"). The notes and dots from just after the note (or
// chord end "w") before the opener up to and including the note after the closer
// are summed in units; n is the smallest number 2 … 50 with sum = n × 2^k,
// k from 0 to a bound set by the largest value counted. 0 when none fits.
// Reading stops at a line break, so a whole record text may be passed.
int jsuandly(qsizetype pos, const QString& text, QChar closer);

// The number p for a tuplet of n notes without a written ratio: 3 for 2, 3 for 4,
// 6 for 8, otherwise the largest power of two not above n (0 for n < 1).
int defaultTupletP(int n);

// The factor p / n a tuplet applies to each of its notes, and the column multiple
// the line is raised to after its last note.
struct TupletScale {
    int num = 1;        // factor numerator (p)
    int den = 1;        // factor denominator (n)
    int snapColumns = 0; // 10 × p; 0 when the line's column is not snapped
};

// writtenRatio is the number written with "i" and tuplet digits, 0 when none.
// A written ratio with n = 2 gives the factor 2/3 and snaps to multiples of 60.
// n = 0 (no fit) keeps the durations and snaps nothing.
TupletScale tupletScale(int n, int writtenRatio);

} // namespace kantorel::notation
