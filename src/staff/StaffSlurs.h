#pragma once

// Slurs and tuplet numbers over the notes of a staff line's slur string.

#include "staff/StaffPen.h"

#include <QString>

namespace kantorel::staff {

// The face of tuplet numbers (italic, at half the line's size).
inline const QString TupletNumberFace = QStringLiteral("Times New Roman");

struct SlurSides {
    int side = -1;       // fixed by the first group after the slur opened: 1 below, 2 above; −1 not yet
    int groupHigh = 0;   // notes of the group being collected above the middle line
    int groupLow = 0;    // … on or below it
    int drawingSwitch = 1;
};

// `ProcWXLyxStr`: the slur through the first and last note of the slur string,
// below the notes when their stems go up, above otherwise; or, for a numbered
// line, its number on the beam side, with a bracket when the tuplet begins or
// ends with a rest. Fewer than two entries draw nothing.
void ProcWXLyxStr(const StaffPen& pen, const QString& slurString, const SlurSides& sides);

} // namespace kantorel::staff
