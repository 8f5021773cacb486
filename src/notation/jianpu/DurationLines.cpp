#include "notation/jianpu/DurationLines.h"

#include "notation/jianpu/NotePaint.h"
#include "notation/draw/Primitives.h"
#include "store/DocumentSettings.h"

#include <algorithm>

namespace kantorel::notation {

void JianShiXian(NotePaintContext& ctx, const LinePaintState& st, int level, double fromX, double toX)
{
    const DocumentSettings& s = ctx.settings;
    const double first = st.y0 + (s.timeLineToNote - 2) * ctx.tppy * st.m.r + st.m.B * ctx.tppy;
    const double step = durationLineStep(ctx, st);
    const double offsets[3] = {0, step, 2 * step};
    const double saved = ctx.primitives.drawWidth;
    ctx.primitives.drawWidth = 1;
    for (int k = 0; k < std::clamp(level, 0, 3); ++k)
        ctx.primitives.line(fromX, first + offsets[k], toX, first + offsets[k], ctx.colour);
    ctx.primitives.drawWidth = saved;
}

double durationLineStep(const NotePaintContext& ctx, const LinePaintState& st)
{
    // Lines are a pixel thick at every size: below size 16 the scaled gap would
    // let them run together, so they stay at least two pixels apart.
    return std::max(ctx.settings.timeLineToTimeLine * st.m.r, 2.0) * ctx.tppy;
}

void noteDurationLines(NotePaintContext& ctx, LinePaintState& st, int level)
{
    const DocumentSettings& s = ctx.settings;
    const double x = st.currentX;
    double from = x + s.timeLineLeftCut * st.m.u;
    from += clearOfBarLine(ctx, st, from);
    if (st.joinX != 0) {
        // Beamed to the previous note: the connector has the lines both notes share.
        JianShiXian(ctx, st, std::min(st.joinLevel, level), st.joinX, x);
        from = x;
    }
    const double to = x + (1 - s.timeLineRightCut) * st.m.u;
    JianShiXian(ctx, st, level, from, to);
    st.joinLevel = level;
    st.joinX = to;
    st.cellDrewLines = true;
    st.cellLineLevel = level;
}

} // namespace kantorel::notation

