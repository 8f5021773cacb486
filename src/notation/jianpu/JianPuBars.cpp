// Bar lines in a numbered line: the bar number over the first line that reaches
// the bar, the line joining it to the same bar on the line above, the shape, and
// what a bar line ends (the bar, a waiting ending's start, marks above).

#include "notation/jianpu/BarLines.h"
#include "notation/jianpu/BarNumbers.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

namespace kantorel::notation::jianpu {

void drawBarLine(NotePaintContext& ctx, LinePaintState& st, QChar b)
{
    const DocumentSettings& s = ctx.settings;
    const LineLayout& line = ctx.layout.lines[size_t(st.line)];
    int extra = 0;
    const double w = GetBarWidth(b, extra) * ctx.tppx;
    const double x = st.currentX + (ctx.layout.at(st.column).barWidth - w) / 2;
    const double centre = x + w / 2;
    const int barNumber = st.barCount;

    // The number of the bar that starts here, once per system.
    if (barNumberDue(ctx, st))
        PrintText(ctx, centre, ctx.layout.recordY, st.barCount + 1, true);

    if (line.breakBarLines)
        ctx.joinedBarBottoms.erase(barNumber);

    if (!st.preBarText.isEmpty()) {
        const double pw = glyphWidth(ctx, st, st.preBarText);
        glyph(ctx, st, st.preBarText, x - pw, st.y0);
    }

    const BarLineSettings geometry{double(s.barLineTop), double(s.barLineBottom), ctx.tppx, ctx.tppy};
    const double th = st.m.textHeight;
    const double barTop = st.y0 + th * s.barLineTop / 100;
    if (s.barLineOne == 1) {
        const auto joined = ctx.joinedBarBottoms.find(barNumber);
        if (joined != ctx.joinedBarBottoms.end() && joined->second > 0 && joined->second < barTop)
            barline(ctx.primitives, x + w, joined->second, barTop - joined->second, b, BarSpan::Full, geometry,
                    ctx.colour);
    }
    barline(ctx.primitives, x + w, st.y0, th, b, BarSpan::BarLineBand, geometry, ctx.colour);
    ctx.joinedBarBottoms[barNumber] = st.drawingSwitch == 1 ? st.y0 + th * s.barLineBottom / 100 : 0;

    st.canvasX = x + extra * ctx.tppx / 2 - st.m.one / 2;
    st.lastBarCentre = centre;
    if (st.noteSinceBar)
        ++st.barCount;
    if (st.ending.start >= 0 && st.ending.end < 0)
        st.ending.start = centre;
    st.barWidthSum = 0;
    if (!st.marksAbove.isEmpty()) {
        const double saved = st.currentX;
        st.currentX = st.canvasX;
        drawMarksAbove(ctx, st, -2 * (st.m.W * s.octaveDotRadius * 0.01 + s.octaveDotSpacing * st.m.r));
        st.currentX = saved;
    }
    st.previousEnd = x + w;
    st.currentX = x + w;
    st.noteSinceBar = false;
    st.barRight = x + w; // every bar shape ends at or left of x + w
    st.barInkRight = x + w - barInkInset(b) * ctx.tppx;

}

} // namespace kantorel::notation::jianpu
