/*
 * Decodes a chord setting into a scale or its own font size, and encodes either back. Non-finite
 * or non-positive settings give the default look.
 */
#include "notation/code/ChordSetting.h"

#include <algorithm>
#include <cmath>

namespace kantorel::notation {

ChordLook chordLook(double setting)
{
    ChordLook look;
    if (!std::isfinite(setting) || setting <= 0)
        return look;
    if (setting < 10) {
        look.scale = setting;
        return look;
    }
    look.ownSize = true;
    // For example, 11.2 gives 112, and 112 mod 100 = 12.
    look.fontSize = int(std::llround(std::min(setting, 1e9) * 10) % 100);
    return look;
}

double chordSettingForScale(double scale) { return std::clamp(scale, 0.5, 1.0); }

double chordSettingForFontSize(int size) { return (std::clamp(size, 6, 60) + 100) / 10.0; }

} // namespace kantorel::notation
