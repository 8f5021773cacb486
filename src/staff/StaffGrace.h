#pragma once

// Grace notes on a staff.

#include "staff/StaffKey.h"
#include "staff/StaffPen.h"

#include <QString>

namespace kantorel::staff {

enum class GraceKind { Before = 1, After = 2 };

// `WXYY`: draws a grace group ("!" … "@" before a note, "#" … "$" after it) at
// 60 % of the size with stems up whatever their pitch, their own short ledger
// lines, and a curve joining them to the main note. x is where the group is
// drawn, y the line's top. Returns the room the group took left of the main note
// (0 when it holds no note).
// On a staff in the score's key (`inKey` given) grace notes stand at their
// concert pitch with the accidentals the key signature does not give them.
struct GraceKey {
    StaffKey key;
    Clef clef = Clef::Treble;
};
double WXYY(const StaffPen& pen, const QString& grace, double x, double y, GraceKind kind,
            const GraceKey* inKey = nullptr);

} // namespace kantorel::staff
