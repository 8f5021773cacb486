#include "staff/StaffSpacing.h"

#include <algorithm>
#include <cmath>

namespace kantorel::staff {

namespace {

// White between a head (or its last dot) and what follows, in staff spaces.
constexpr double WhiteSpaces = 0.35;
// A head is 1.1 accidental offsets wide.
constexpr double HeadWidthA = 1.1;

} // namespace

double accidentalRoom(const StaffMetrics& sm)
{
    // The accidental stands A and a fifth of a space left of the head, and its
    // ink reaches a quarter of A further left (the sharp's left edge).
    return 1.25 * sm.A + 0.2 * sm.S + WhiteSpaces * sm.S;
}

double noteRoom(const StaffMetrics& sm, double one, double dotAdvance, int dots, double tppx)
{
    const double head = HeadWidthA * sm.A + WhiteSpaces * sm.S;
    if (dots <= 0)
        return head;
    const double dotWidth = std::floor(sm.S / tppx * 0.5) * tppx;
    const double lastDot = one + (dots - 1) * dotAdvance + 0.5 * sm.A + dotWidth;
    return std::max(head, lastDot + WhiteSpaces * sm.S);
}

double spacingShare(double units)
{
    return units > 0 ? std::sqrt(units / 8.0) : 0;
}

} // namespace kantorel::staff
