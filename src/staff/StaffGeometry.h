#pragma once

// The geometry of a five-line staff drawn over a note line. Everything vertical
// is counted in staff spaces S from the line's top Y0: the staff lines lie at
// Y0 + k × S for k = 3 (top line) … 7 (bottom line). Notes stand on staff steps:
// step 1 is middle C on the first ledger line below, odd steps lie on lines,
// even steps in spaces; degree "1" without an octave mark is always step 1,
// whatever key the score is written in.

#include <QChar>

namespace kantorel::staff {

// Size-dependent lengths of one staff line, in twips.
struct StaffMetrics {
    int fs = 16;            // the line's whole font size (indexes the metric and offset tables)
    double size = 16;       // the size the staff glyphs are drawn and measured at
    double S = 0;           // staff space: H(fs) × TPPY × 0.24
    double stemLength = 0;  // 3.3 × S
    double A = 0;           // accidental offset: W(fs) × TPPX × 0.83
};

StaffMetrics staffMetrics(int fs, double drawSize, double tppx, double tppy);

// The octave code of an octave mark: "8" −1, "9" −2, "*" +1, "(" +2; 0 otherwise.
int octaveCodeOf(QChar mark);

// The staff step of a degree digit under an octave code: digit − 7 × code.
// A rest ("0") gets 0 − 7 × code.
int staffStep(int digit, int octaveCode);

// The y at which a note glyph is drawn: its head's centre lies 3.5 S below it.
double noteGlyphY(double y0, int np, double S);
// The y at which a rest glyph is drawn.
double restGlyphY(double y0, double S);

// VB's Int: rounds down, also for negative values.
int floorHalf(int np);

// The ledger lines a note on step np needs, as staff-line indices k (counted
// like the staff lines: y = staff top + k × S), from `from` down to `to`;
// empty when from < to. Above the staff k runs 2, 1, 0 …; below 8, 9, 10 ….
struct LedgerRange {
    int from = 0;
    int to = 1;
    bool empty() const { return from < to; }
    int count() const { return empty() ? 0 : from - to + 1; }
};
LedgerRange ledgerLines(int np);

} // namespace kantorel::staff
