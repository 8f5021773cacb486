#pragma once

// The start of a staff line shown in the score's key: the clef, the key
// signature and, on the first system, the time signature; and a time signature
// written inside a line. The line layout leaves the room the heading takes
// before the first column, on every line of the system, so that staff and
// numbered lines keep one time grid.

#include "staff/StaffKey.h"
#include "staff/StaffPen.h"

#include <optional>

namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::staff {

struct StaffHeading {
    Clef clef = Clef::Treble;
    StaffKey key;
    std::optional<Metre> metre; // drawn only when drawable()
};

// Where the parts of a heading stand from the line's start x, and where it ends
// (the room it takes, the gap before the first note included).
struct HeadingPlaces {
    double clefX = 0;
    double keyX = 0;
    double metreX = 0;
    double end = 0;
};
HeadingPlaces headingPlaces(const notation::TextMeasurer& m, const StaffMetrics& sm, const StaffHeading& h,
                            double x = 0);

// Draws the heading of a staff whose line top is y0, from the line's start x.
void drawHeading(const StaffPen& pen, double x, double y0, const StaffHeading& h);

// The width of a time signature: its wider number.
double metreWidth(const StaffMetrics& sm, const Metre& m);
// A time signature at x: the beats in the staff's upper half, the unit in its
// lower half, the narrower number centred on the wider. Nothing for a metre
// that is not drawable.
void drawMetre(const StaffPen& pen, double x, double y0, const Metre& m);

} // namespace kantorel::staff
