#include "midiimport/ImportSettings.h"

#include <algorithm>
#include <cmath>

namespace kantorel::midiimport {

int ImportSettings::barLength() const
{
    if (denominator <= 0 || numerator <= 0)
        return 32;
    const double length = std::nearbyint(32.0 / denominator * numerator);
    // A bar shorter than a thirty-second could never be filled.
    return int(std::clamp(length, 1.0, 32.0 * 64));
}

} // namespace kantorel::midiimport
