#pragma once

#include <QChar>

namespace kantorel::notation {

struct NotePaintContext;
struct LinePaintState;

// `YinGaoYuanDian`: the octave dots of the note just drawn at the canvas position:
// dots < 0 above it (one or two), dots > 0 below it, under its duration lines
// when the cell drew any. Returns how far the dots reach in pixels from the
// glyph's top (above, negative) or foot (below, positive).
double YinGaoYuanDian(NotePaintContext& ctx, LinePaintState& st, int dots, QChar note);

} // namespace kantorel::notation
