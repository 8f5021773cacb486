#include "notation/draw/Primitives.h"
#include "staff/StaffSlurs.h"
#include "staff/WuXianPuShow.h"

namespace kantorel::staff {

using namespace notation;

void WuXianPuPainter::beginLine(NotePaintContext& ctx, LinePaintState& st)
{
    m_state = StaffState();
    m_state.metrics = staffMetrics(st.m.size, st.m.drawSize, ctx.tppx, ctx.tppy);
    const double S = m_state.metrics.S;
    Primitives& p = ctx.primitives;
    const double savedWidth = p.drawWidth;
    p.drawWidth = 1;
    for (int k = 7; k >= 3; --k)
        p.line(st.lineStartX, st.y0 + k * S, ctx.layout.rightEdge, st.y0 + k * S, ctx.colour);
    p.drawWidth = savedWidth;
}

void WuXianPuPainter::paintCell(NotePaintContext& ctx, LinePaintState& line, const QString& cell)
{
    WuXianPuShow(ctx, line, m_state, cell);
}

void WuXianPuPainter::endLine(NotePaintContext& ctx, LinePaintState& line)
{
    ProcWXJsxStr(ctx, m_state);
    // A slur closed after the line's last note still has its notes to join.
    if (m_state.slurClosing) {
        SlurSides sides;
        sides.side = m_state.slurSide;
        sides.drawingSwitch = line.drawingSwitch;
        ProcWXLyxStr(staffPen(ctx, m_state), m_state.slurString, sides);
    }
    m_state.group.clear();
    m_state.slurString.clear();
}

} // namespace kantorel::staff
