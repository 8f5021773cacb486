#pragma once

// Groups on a staff: beamed notes and chords drawn with their stems, beams,
// flags and displaced heads; and the splitting of a finished group string into
// the rests drawn alone and the notes drawn together.

#include "staff/GroupString.h"
#include "staff/StaffPen.h"

#include <vector>

namespace kantorel::staff {

// The line through the first entry towards the last that beams follow: slope
// (last.y − first.y) / (last.x − first.x), 0 for entries one above the other,
// never steeper than 0.2 either way.
struct ReferenceLine {
    double x0 = 0;
    double y0 = 0;
    double k = 0;
    double at(double x) const { return k * (x - x0) + y0; }
};
ReferenceLine referenceLine(double firstX, double firstY, double lastX, double lastY);

// Whether a group's stems go down: when fewer of its entries lie on or below the
// middle line (step below 7) than above it.
bool stemsGoDown(const std::vector<StaffEntry>& entries);

// The stem side of the notes of a group string as drawGroupString draws them:
// a single note stem down above the middle line, several by stemsGoDown.
bool groupStemsDown(const std::vector<StaffEntry>& entries);

// Where a drawn group's beams lie, for what must stand clear of them (a tuplet
// number): from x1 to x2 the beams' outer edge (away from the heads) is at
// outer(x), and `below` tells whether they lie under the heads.
struct DrawnBeam {
    bool valid = false;
    bool below = false;
    double x1 = 0, x2 = 0;
    ReferenceLine line;
    double offset = 0;
    double outer(double x) const { return line.at(x) + offset; }
};

// `ProcWXJsxStr_f`: one entry is drawn as a complete note or rest; two or more
// as a group with stems, main beam (or a chord's flag), heads and secondary beams.
DrawnBeam ProcWXJsxStr_f(const StaffPen& pen, const std::vector<StaffEntry>& entries);
void ProcWXJsxStr_f(const StaffPen& pen, const QString& entries);

// `ProcWXJsxStr` without the bookkeeping of the line: draws a group string —
// the rests before its first note and after its last note alone, the part from
// the first to the last note as one group — and empties it. Returns the group's
// beam (not valid when it drew none).
DrawnBeam drawGroupString(const StaffPen& pen, QString& group);

} // namespace kantorel::staff
