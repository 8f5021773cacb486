#pragma once

// The staff painter: draws the cells of a note line whose style is "WuXianPu"
// as a five-line staff. The line layout gives it the same columns and x
// positions as a numbered line, so staff and numbered lines of one record stand
// on one time grid; only the vertical placement and the glyphs differ.

#include "notation/jianpu/NotePaint.h"
#include "staff/StaffPen.h"
#include "staff/StaffState.h"

namespace kantorel::staff {

// The pen of a staff line at its size.
StaffPen staffPen(const notation::NotePaintContext& ctx, StaffState& s);

// `WuXianPuShow`: the walk over one cell of a staff line. The caller has set the
// line's current x to the column's x.
void WuXianPuShow(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s,
                  const QString& cell);

// `ProcWXJsxStr` with `Proc_WX_JSX_Clear`: draws what the group string holds,
// empties it, lets the group fix the side of a slur that opened before it, and
// restarts the stem counters.
void ProcWXJsxStr(notation::NotePaintContext& ctx, StaffState& s);

class WuXianPuPainter : public notation::CellPainter {
public:
    // Draws the five staff lines and resets the staff state.
    void beginLine(notation::NotePaintContext& ctx, notation::LinePaintState& line) override;
    void paintCell(notation::NotePaintContext& ctx, notation::LinePaintState& line, const QString& cell) override;
    // Draws the notes still waiting in the group string.
    void endLine(notation::NotePaintContext& ctx, notation::LinePaintState& line) override;

private:
    // The clef, key signature and time signature of a staff in the score's key.
    void beginLineInKey(notation::NotePaintContext& ctx, notation::LinePaintState& line);

    StaffState m_state;
};

} // namespace kantorel::staff
