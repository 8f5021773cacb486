#pragma once

// The shapes of bar lines and of the multi-bar rest.

#include <QChar>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

// How much of the given height a bar line covers, and whether repeat dots are drawn.
enum class BarSpan {
    Full = 0,        // the whole height, no dots (the connector between two lines)
    BarLineBand = 1, // from "BarLineTop" % to "BarLineBottom" % of the height, with dots
    FullWithDots = 2 // the whole height, with dots
};

struct BarLineSettings {
    double topPercent = 35;    // "BarLineTop"
    double bottomPercent = 80; // "BarLineBottom"
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// `barline`: draws bar character b ending at x (its shapes stand the given
// numbers of pixels to the left of x), from top over height as span says. Returns
// b when it is not a drawn bar line (the caller draws it as a glyph), else a null QChar.
QChar barline(Primitives& p, double x, double top, double height, QChar b, BarSpan span,
              const BarLineSettings& s, int colour);

// How many pixels left of x the ink of bar character b, drawn with its dots,
// ends: the double thin line and the double repeat sign reach x itself, the
// other shapes stop a pixel short of it.
double barInkInset(QChar b);

// `duoxiaojiexiuzhifu`: the multi-bar rest, a line from left to right at
// y + height with short upright ends from y + 0.8 × height to y + 1.2 × height.
void duoxiaojiexiuzhifu(Primitives& p, double left, double y, double right, double height, int colour);

} // namespace kantorel::notation
