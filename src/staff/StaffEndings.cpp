// Ending brackets over a staff: the bracket and its label ("1.", "2.") stand
// over the notes under them, clear of every head, stem and beam, and no higher
// than a numbered line would draw them when the notes leave room.

#include "notation/draw/Primitives.h"
#include "notation/jianpu/JianPuParts.h"
#include "staff/StaffWalk.h"
#include "staff/WuXianPuShow.h"

#include <algorithm>

namespace kantorel::staff::walk {

using notation::LinePaintState;
using notation::NotePaintContext;

namespace {

// White between the bracket (hooks and label) and the ink under it, in staff spaces.
constexpr double EndingGapSpaces = 0.6;

// The y an ending from left to right is drawn from: the line's top, or higher
// when the hooks or the label would come nearer the ink under it than the gap.
double endingTop(const LinePaintState& st, const StaffState& s, double left, double right)
{
    const double S = s.metrics.S, h = st.m.textHeight;
    const double staffTop = st.y0 + 3 * S;
    const double under = s.skyline.top(left, right, staffTop);
    // The hooks reach a tenth and a seventh of the text height below the top
    // y; the label glyph, set in the bracket's corner, about as deep.
    const double depth = std::max(h / 10 + h / 7, EndingLabelDepth * h);
    return std::min(st.y0, std::min(under, staffTop) - EndingGapSpaces * S - depth);
}

void drawLabel(NotePaintContext& ctx, const LinePaintState& st, StaffState& s, double top)
{
    if (!s.endingLabel.isEmpty())
        ctx.primitives.text(s.endingLabel, s.endingLabelX, top, 1, 1, ctx.fontName, st.m.drawSize, ctx.colour);
    s.endingLabel.clear();
}

} // namespace

void startEnding(NotePaintContext& ctx, LinePaintState& st, StaffState& s)
{
    // An ending still open is drawn open to the right, over its own notes.
    if (st.ending.start >= 0) {
        ProcWXJsxStr(ctx, s);
        const double right = st.ending.end >= 0 ? st.ending.end : st.currentX;
        const double top = endingTop(st, s, st.ending.start, right);
        const double savedEnd = st.ending.end;
        st.ending.end = right;
        notation::jianpu::finishEnding(ctx, st, top);
        st.ending.end = savedEnd;
        drawLabel(ctx, st, s, top);
    }
    notation::jianpu::startEnding(ctx, st);
    s.endingLabel.clear();
    s.endingLabelNext = true;
}

bool takeEndingLabel(StaffState& s, const LinePaintState& st, QChar c)
{
    if (!s.endingLabelNext)
        return false;
    s.endingLabelNext = false;
    if (c != u'`' && c != u'~')
        return false;
    s.endingLabel = QString(c);
    s.endingLabelX = st.currentX;
    return true;
}

void closeEnding(NotePaintContext& ctx, LinePaintState& st, StaffState& s, QChar next)
{
    s.endingLabelNext = false;
    // The notes of the last group are drawn first, so that the bracket clears them too.
    ProcWXJsxStr(ctx, s);
    const double left = st.ending.start >= 0 ? st.ending.start : st.lineStartX;
    const double top = endingTop(st, s, left, st.currentX);
    notation::jianpu::closeEnding(ctx, st, next, top);
    drawLabel(ctx, st, s, top);
}

void finishEnding(NotePaintContext& ctx, LinePaintState& st, StaffState& s)
{
    if (st.ending.start < 0)
        return;
    const double top = endingTop(st, s, st.ending.start, std::max(st.ending.end, st.currentX));
    notation::jianpu::finishEnding(ctx, st, top);
    drawLabel(ctx, st, s, top);
}

} // namespace kantorel::staff::walk
