#pragma once

#include <QChar>

namespace kantorel::notation {

struct NotePaintContext;
struct LinePaintState;
struct LineMetrics;
} // namespace kantorel::notation

namespace kantorel {
struct DocumentSettings;
}

namespace kantorel::notation {

// The foot of a degree's ink below the line top, in em: the notation faces
// draw a degree from 1.4547 em to 1.865 em (fonts/README.md).
inline constexpr double DegreeFootPerEm = 1.865;

// The diameter of an octave dot in pixels: "PPRadius" percent of the unit width.
double octaveDotDiameter(const DocumentSettings& s, const LineMetrics& m);

// `YinGaoYuanDian`: the octave dots of the note just drawn at the canvas position:
// dots < 0 above it (one or two), dots > 0 below it, under its duration lines
// when the cell drew any. Returns how far the dots reach in pixels from the
// glyph's top (above, negative) or foot (below, positive).
double YinGaoYuanDian(NotePaintContext& ctx, LinePaintState& st, int dots, QChar note);

} // namespace kantorel::notation
