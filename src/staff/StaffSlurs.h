#pragma once

// Slurs and tuplet numbers over the notes of a staff line's slur string.

#include "staff/StaffGroups.h"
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
    int stemsUp = 0;     // notes under the slur drawn with stems up
    int stemsDown = 0;   // … with stems down
    DrawnBeam beam;      // the beam of the group holding a numbered line's notes, when drawn
};

// Counts the notes of a group string that stand under a slur (the same step at
// the same x in the slur string) into stemsUp or stemsDown by the group's stem side.
void countSlurStems(const QString& group, const QString& slurString, int& stemsUp, int& stemsDown);

// `ProcWXLyxStr`: the slur from the first to the last note of the slur string,
// under the heads when all its notes have their stems up, over them otherwise,
// its ends beside the heads and its arch clear of the heads between (and, over
// notes with stems up, of their stems); or, for a numbered
// line, its number on the beam side, with a bracket when the tuplet begins or
// ends with a rest. Fewer than two entries draw nothing.
void ProcWXLyxStr(const StaffPen& pen, const QString& slurString, const SlurSides& sides);

} // namespace kantorel::staff
