#pragma once

// The numbered-notation cell painter: draws one cell of a numbered line (note
// glyphs of the record's font, octave dots and duration lines as shapes, marks
// above and between notes, bar lines with their numbers) and opens and closes
// the slurs, numbered lines, endings and chords of the line as it goes.

#include "notation/jianpu/NotePaint.h"

namespace kantorel::notation {

// `JianPuShow`: the cell walk over one cell text. The caller has set the line's
// current x to the column's x and the canvas position to (column x, line top).
void JianPuShow(NotePaintContext& ctx, LinePaintState& st, const QString& cell);

class NumberedCellPainter : public CellPainter {
public:
    void paintCell(NotePaintContext& ctx, LinePaintState& line, const QString& cell) override
    {
        JianPuShow(ctx, line, cell);
    }
};

} // namespace kantorel::notation
