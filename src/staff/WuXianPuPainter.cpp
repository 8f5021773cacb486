/*
 * Paints a line of the score as a staff. Each line starts from a fresh StaffState, with five staff
 * lines and, in key mode, a heading. Every cell then goes through WuXianPuShow, which updates that
 * state. At the line's end the state is handed to ProcWXJsxStr, a slur still waiting for its notes
 * is drawn, and any open ending is finished.
 */
#include "notation/draw/Primitives.h"
#include "notation/layout/NoteRenderer.h"
#include "staff/StaffHeading.h"
#include "staff/StaffSlurs.h"
#include "staff/StaffWalk.h"
#include "staff/WuXianPuShow.h"
#include "store/DocumentSettings.h"

namespace kantorel::staff {

using namespace notation;

void WuXianPuPainter::beginLine(NotePaintContext& ctx, LinePaintState& st)
{
    // The state is reset for each line so that groups, slurs and bar accidentals never carry over
    // from the previous line.
    m_state = StaffState();
    m_state.metrics = staffMetrics(st.m.size, st.m.drawSize, ctx.tppx, ctx.tppy);
    const double S = m_state.metrics.S;
    Primitives& p = ctx.primitives;
    const double savedWidth = p.drawWidth;
    p.drawWidth = 1;
    // The five lines lie at y0 + 3S through y0 + 7S, one pixel wide, and run from the line's start
    // to the layout's right edge.
    for (int k = 7; k >= 3; --k)
        p.line(st.lineStartX, st.y0 + k * S, ctx.layout.rightEdge, st.y0 + k * S, ctx.colour);
    p.drawWidth = savedWidth;
    if (ctx.settings.staffInKey)
        beginLineInKey(ctx, st);
}

void WuXianPuPainter::beginLineInKey(NotePaintContext& ctx, LinePaintState& st)
{
    StaffState& s = m_state;
    s.inKey = true;
    s.key = keyOfText(ctx.settings.keyText);
    const LineLayout& line = ctx.layout.lines[size_t(st.line)];
    if (line.clef == u"G") {
        s.clef = Clef::Treble;
    } else if (line.clef == u"F") {
        s.clef = Clef::Bass;
    } else {
        // Without a G or F clef letter, the clef is chosen from the summed steps and their count
        // over every cell of the line.
        StepRange steps;
        for (const LayoutCell& cell : line.cells) {
            const StepRange r = lineSteps(s.key, cell.text);
            steps.sum += r.sum;
            steps.count += r.count;
        }
        s.clef = clefForSteps(steps.sum, steps.count);
    }
    StaffHeading heading;
    heading.clef = s.clef;
    heading.key = s.key;
    // The metre is shown only on the first system.
    if (isFirstSystem(ctx.firstBarNumber))
        heading.metre = Metre{ctx.settings.metreBeats, ctx.settings.metreUnit};
    drawHeading(staffPen(ctx, s), st.lineStartX, st.y0, heading);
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
        sides.stemsUp = m_state.slurStemsUp;
        sides.stemsDown = m_state.slurStemsDown;
        ProcWXLyxStr(staffPen(ctx, m_state), m_state.slurString, sides);
    }
    m_state.group.clear();
    m_state.slurString.clear();
    // An ending still open stands over this line's notes, not at the numbered height.
    walk::finishEnding(ctx, line, m_state);
}

} // namespace kantorel::staff
