/*
 * Draws one note's octave dots as filled circles or a "%" glyph, depending on the document
 * settings, and returns how far they reach beyond the note. Negative counts stack upward above the
 * note, positive counts downward below it. Inside a chord the chord's metrics and x are used.
 */
#include "notation/OctaveDots.h"

#include "notation/NotePaint.h"
#include "notation/Primitives.h"
#include "store/DocumentSettings.h"

#include <cmath>

namespace kantorel::notation {

double YinGaoYuanDian(NotePaintContext& ctx, LinePaintState& st, int dots, QChar note)
{
    if (dots == 0)
        return 0;
    const DocumentSettings& s = ctx.settings;
    const bool inChord = st.chord.state == 1 || st.chord.state == 2;
    // Inside a chord the dots follow the chord's own size.
    const LineMetrics& m = inChord ? st.chord.metrics : st.m;
    const double px = ctx.tppx, py = ctx.tppy;
    const double x = (inChord ? st.chord.x : st.canvasX) / px;
    const double y = st.canvasY / py;
    // The dot diameter is a percentage of W, scaled by m.r; for example, W 20, radius 15 and r 1
    // give 3.
    const double d = m.W * s.octaveDotRadius * 0.01 * m.r;
    double dotX = x + (m.W - d) / 2;
    const double step = s.octaveDotSpacing * m.r + d;
    // Any count beyond ±1 draws two dots, so -3 draws two.
    const int count = std::abs(dots) > 1 ? 2 : 1;

    auto draw = [&](double left, double top) {
        if (s.octaveDotType == 1)
            ctx.primitives.filledEllipse(left * px, top * py, d, d, ctx.colour);
        else
            ctx.primitives.text(QStringLiteral("%"), x * px, top * py - 1.5 * m.H * py, 1, 1, ctx.fontName,
                                m.drawSize, ctx.colour);
    };

    if (dots < 0) {
        if (s.octaveDotType == 1 && note == u'4')
            dotX += 0.04 * m.W; // the 4's upright stands right of the unit's middle
        else if (s.octaveDotType != 1)
            dotX -= 0.02 * m.W;
        double top = y - s.octaveDotToNote * m.r - d + m.H;
        for (int k = 0; k < count; ++k) {
            draw(dotX, top);
            if (k + 1 < count)
                top -= step;
        }
        // The result is negative: the distance from y + H up to the top of the highest dot.
        return top - (y + m.H);
    }

    // Below the note, dots clear the duration lines already drawn in this cell (at least one
    // level), unless inside a chord. Otherwise they use the lower-dot distance; either gap is
    // rounded to whole units.
    const bool underLines = st.cellDrewLines && !inChord;
    const double gap = underLines ? std::round((s.timeLineToNote + s.timeLineToDot
                                                + s.timeLineToTimeLine * (std::max(st.cellLineLevel, 1) - 1))
                                               * m.r)
                                  : std::round((s.lowerDotToNote - 1) * m.r);
    double top = y + gap + m.B - 2;
    for (int k = 0; k < count; ++k) {
        draw(dotX, top);
        if (k + 1 < count)
            top += step;
    }
    // How far the bottom of the lowest dot lies below y + B.
    return top + d - (y + m.B);
}

} // namespace kantorel::notation
