// Bar lines on a staff: the group before the bar line is drawn first, the number
// of the next bar over the first line that reaches it, then the bar line from the
// top staff line to the bottom one, joined to the same bar line of the line above
// when the document joins bar lines.

#include "notation/jianpu/BarLines.h"
#include "notation/jianpu/BarNumbers.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "staff/StaffWalk.h"
#include "staff/WuXianPuShow.h"
#include "store/DocumentSettings.h"

namespace kantorel::staff::walk {

using notation::BarLineSettings;
using notation::BarSpan;
using notation::LinePaintState;
using notation::NotePaintContext;

void staffBarLine(NotePaintContext& ctx, LinePaintState& st, StaffState& s, QChar b)
{
    ProcWXJsxStr(ctx, s);

    const DocumentSettings& set = ctx.settings;
    const notation::LineLayout& line = ctx.layout.lines[size_t(st.line)];
    int extra = 0;
    const double w = notation::GetBarWidth(b, extra) * ctx.tppx;
    const int barNumber = st.barCount;

    // The number of the bar that starts here, once per system, never at the bar
    // line that ends the line.
    if (notation::barNumberDue(ctx, st))
        notation::PrintText(ctx, st.currentX + w / 2, ctx.layout.recordY, st.barCount + 1, true);

    s.barNotes = 0;
    // Bar lines end the accidentals of their bar.
    s.barAccidentals.clear();
    const double x = st.currentX + (ctx.layout.at(st.column).barWidth - w) / 2;
    if (line.breakBarLines)
        ctx.joinedBarBottoms.erase(barNumber);
    if (!st.preBarText.isEmpty()) {
        const double pw = ctx.measurer.width(st.preBarText, st.m.drawSize);
        ctx.primitives.text(st.preBarText, x - pw, st.y0, 1, 1, ctx.fontName, st.m.drawSize, ctx.colour);
    }

    const double S = s.metrics.S;
    const double staffTop = st.y0 + 3 * S;
    const BarLineSettings geometry{double(set.barLineTop), double(set.barLineBottom), ctx.tppx, ctx.tppy};
    if (set.barLineOne == 1) {
        // Joined down to the top staff line, so that the two bar lines meet.
        const auto joined = ctx.joinedBarBottoms.find(barNumber);
        if (joined != ctx.joinedBarBottoms.end() && joined->second > 0 && joined->second < staffTop)
            notation::barline(ctx.primitives, x + w, joined->second, staffTop - joined->second, b, BarSpan::Full,
                              geometry, ctx.colour);
    }
    if (!notation::barline(ctx.primitives, x + w, staffTop, 4 * S, b, BarSpan::FullWithDots, geometry, ctx.colour)
             .isNull()) {
        // A bar character the painter has no shape for ("€") is a thin line on a staff.
        ctx.primitives.line(x, staffTop, x, staffTop + 4 * S, ctx.colour);
    }
    ctx.joinedBarBottoms[barNumber] =
        st.drawingSwitch == 1 ? st.y0 + st.m.textHeight * set.barLineBottom / 100 : 0;

    st.lastBarCentre = x + w / 2;
    if (st.noteSinceBar)
        ++st.barCount;
    if (st.ending.start >= 0 && st.ending.end < 0)
        st.ending.start = x + w / 2;
    st.barWidthSum = 0;
    if (!st.marksAbove.isEmpty()) {
        st.currentX = x + extra * ctx.tppx / 2 - st.m.one / 2;
        st.canvasY = st.y0;
        notation::jianpu::drawMarksAbove(
            ctx, st, -2 * (st.m.W * set.octaveDotRadius * 0.01 + set.octaveDotSpacing * st.m.r));
    }
    st.previousEnd = x + w;
    st.currentX = x + w;
    st.noteSinceBar = false;
}

} // namespace kantorel::staff::walk
