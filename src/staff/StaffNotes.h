#pragma once

// Single notes and rests on a staff, and the heads of a group.

#include "staff/GroupString.h"
#include "staff/StaffPen.h"

namespace kantorel::staff {

// VB's CLng: rounds to the nearest whole number, halves to even.
double clng(double v);

// The dot of a dotted note as a pixel count: Int(S / TPPX × 0.5).
int dotPixels(const StaffPen& pen);

// The centre height of an augmentation dot beside a head centred at headCentre
// on step np: a head in a space has its dot in that space, a head on a line in
// the space above, so that the dot never touches a staff or ledger line.
double dotCentreY(double headCentre, int np, double S);
// The centre height of a rest's dot: the space above the middle line.
double restDotCentreY(double y0, double S);
// An augmentation dot with its left edge at x, centred at centreY.
void augmentationDotAt(const StaffPen& pen, double x, double centreY);

// Where an accidental is drawn in front of a head drawn at x: its own width
// and a gap left of the head, so that it touches neither the head nor a stem
// down at the head's left edge.
double accidentalX(const StaffPen& pen, double headX);
// The gap between an accidental's ink and its head, in staff spaces.
inline constexpr double AccidentalGapSpaces = 0.2;

// The middle line of a staff whose line top is y0.
inline double middleLineY(double y0, double S) { return y0 + 5 * S; }

// `DrawOneNote`: one staff glyph at (x, y) at the pen's size, then the ledger
// lines that step np needs (from 0.3 glyph widths left of x to 1.3 right of it).
void DrawOneNote(const StaffPen& pen, double x, double y, const QString& glyph, int np);

// `ShowWXNote`: one head of a group (no stem): an open head for halves, a whole
// note, or a filled head, with its ledger lines and accidentals A to its left.
void ShowWXNote(const StaffPen& pen, double x, double y, const QString& type, int np, const QString& accidentals);

// One entry drawn as a complete note (glyph with stem and flags chosen by type
// and stem side, dotted-half dot, accidentals) or rest.
void drawSingleEntry(const StaffPen& pen, const StaffEntry& e);

// The glyph of a single note of a type: stem down when np > 6. Empty for a
// type that has none.
QString singleNoteGlyph(const QString& type, int np);
// The glyph of a rest of a type and how far it is moved down, in staff spaces.
struct RestGlyph {
    QString glyph;
    double shift = 0;
};
RestGlyph restGlyph(const QString& type);

} // namespace kantorel::staff
